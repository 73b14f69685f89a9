// The first visit and the next version: a loading screen from the first paint whose bar follows the
// bytes of the game's files, and a new build announced and taken at the next level, not during one.
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const h = require("./harness.js");
const {start} = require("../server.js");

let env;
before(async () => { env = await h.launch(); });
after(async () => { if (env) await env.close(); });

test("the loading screen shows the logo and a bar that follows the downloaded bytes", async () => {
  const context = await env.browser.newContext(h.PHONE);
  try {
    // The game's code arrives slowly, so the bar can be watched on its way.
    await context.route((url) => /\.wasm$/.test(url.pathname), async (route) => {
      await new Promise((r) => setTimeout(r, 1500));
      await route.continue();
    });
    // Every value the bar shows, from the first: the game's small files may all be here before
    // the page could be asked anything.
    await context.addInitScript(() => {
      window.__seen = [];
      new MutationObserver((changes) => {
        for (const c of changes) window.__seen.push(Number(c.target.getAttribute("aria-valuenow")));
      }).observe(document, {subtree: true, attributes: true, attributeFilter: ["aria-valuenow"]});
    });
    const page = await context.newPage();
    await page.goto(env.url, {waitUntil: "domcontentloaded"});
    const first = await page.evaluate(() => ({
      shown: !document.getElementById("loading").hidden,
      logo: document.querySelector("#loading svg") !== null,
      percent: Number(document.getElementById("loading").getAttribute("aria-valuenow"))
    }));
    assert.ok(first.shown && first.logo, "shown from the first paint");
    assert.ok(first.percent < 100, `not full before the game's code came (${first.percent})`);
    await h.waitForFrames(page);
    const seen = await page.evaluate(() => window.__seen);
    assert.equal(await page.evaluate(() => document.getElementById("loading").hidden), true, "gone at the first frame");
    assert.equal(seen[seen.length - 1], 100, `ends full: ${seen.join(" ")}`);
    assert.ok(seen.length >= 2, `moves in steps: ${seen.join(" ")}`);
    for (let i = 1; i < seen.length; ++i) assert.ok(seen[i] >= seen[i - 1], `never goes back: ${seen.join(" ")}`);
  } finally {
    await context.close();
  }
});

test("a new version is announced and taken when the next level is set up", async () => {
  // A copy of the site, so the test can put the next build in its place.
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "brimful-site-"));
  fs.cpSync(h.SITE, root, {recursive: true});
  const {server, url} = await start({root, port: 0});
  const context = await env.browser.newContext(h.PHONE);
  try {
    await context.addInitScript(`if (!localStorage.getItem("HasEverPlayedBefore")) {
      localStorage.setItem("HasEverPlayedBefore", JSON.stringify("true"));
      localStorage.setItem("CurrentLevel", "3");
      localStorage.setItem("PieceIntroSeenGate", "1");
    }`);
    const page = await context.newPage();
    await page.goto(url);
    await h.waitForFrames(page);
    await h.waitFor(page, () => navigator.serviceWorker.controller !== null, null, 20000);
    // The player is in the level before the next build is announced.
    await h.waitFor(page, () => window.brimful.currentLevel !== null, null, 30000);

    // The next build: another service worker (the same files, a new worker script).
    const worker = path.join(root, "sw.js");
    fs.appendFileSync(worker, "\n// the next build\n");
    for (const copy of [".gz", ".br"]) fs.rmSync(worker + copy, {force: true});
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await h.waitFor(page, () => !document.getElementById("update").hidden, null, 20000);
    await page.evaluate(() => { window.__sameDocument = true; });
    await h.frames(page, 10);
    assert.equal(await page.evaluate(() => window.__sameDocument), true, "nothing happens during the level");

    // The player plays, then restarts: the next level set-up takes the new version.
    const finger = await h.openFinger(page);
    await finger.down(await finger.toPage([0, -2]));
    await h.waitClock(page, 0.3);
    await finger.up();
    await h.waitFor(page, () => window.brimful.buttonPosition("GameStateChangerUI.RestartLevel"));
    assert.equal(await page.evaluate(() => window.__sameDocument), true, "nothing happens during the level");
    const reloaded = page.waitForEvent("load", {timeout: 20000});
    await Promise.all([reloaded, finger.tapButton("GameStateChangerUI.RestartLevel").catch(() => {})]);
    await h.waitForFrames(page);
    assert.equal(await page.evaluate(() => window.__sameDocument), undefined, "the page was loaded again");
    assert.equal(await page.evaluate(() => document.getElementById("update").hidden), true);
    // A slow machine draws the boot scene's frames before the game scene has set up its level.
    await h.waitFor(page, () => window.brimful.currentLevel !== null, null, 30000);
    assert.equal(await page.evaluate(() => window.brimful.currentLevel), 3, "at the level the player was on");
  } finally {
    await context.close();
    await new Promise((done) => server.close(done));
    fs.rmSync(root, {recursive: true, force: true});
  }
});
