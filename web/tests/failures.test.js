// Everyday failures that must not strand the player: lost graphics, a download that fails, the game
// open in two tabs, and a button that is not drawn.
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let env;
before(async () => { env = await h.launch(); });
after(async () => { if (env) await env.close(); });

const noticeText = (page) => page.evaluate(() => {
  const notice = document.getElementById("notice");
  return notice.hidden ? null : document.getElementById("notice-text").textContent;
});
const noticeButton = (page) => page.evaluate(() => {
  const button = document.getElementById("notice-button");
  return document.getElementById("notice").hidden || button.hidden ? null : button.textContent;
});
async function waitForNotice(page, pattern) {
  await h.waitFor(page, () => !document.getElementById("notice").hidden);
  const text = await noticeText(page);
  assert.match(text, pattern);
  return text;
}
// Whether the canvas shows the game (pixels that are not one flat colour), from a screenshot.
async function drawsSomething(page) {
  const png = await page.locator("#canvas").screenshot();
  return page.evaluate(async (bytes) => {
    const image = await createImageBitmap(new Blob([new Uint8Array(bytes)], {type: "image/png"}));
    const c = new OffscreenCanvas(image.width, image.height);
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    const data = g.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let i = 0; i < data.length && colours.size < 16; i += 4 * 97) colours.add(data[i] << 16 | data[i + 1] << 8 | data[i + 2]);
    return colours.size >= 16;
  }, [...png]);
}

test("graphics lost in the middle of a level come back and the level goes on", async () => {
  const phone = await h.openPhone(env);
  try {
    const page = phone.page;
    await h.waitFor(page, () => window.brimful.currentLevel !== null);
    const at = await phone.finger.toPage([0, -2]);
    await phone.finger.down(at);
    await h.waitClock(page, 0.6);
    await phone.finger.up();
    const level = await page.evaluate(() => window.brimful.currentLevel);
    const balls = await page.evaluate(() => window.brimful.ballsInCannons);
    await page.evaluate(() => {
      window.__lose = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
      window.__lose.loseContext();
    });
    await h.frames(page, 5); // the game plays on undrawn
    assert.equal(await page.evaluate(() => window.brimful.contextRestores), 0);
    await page.evaluate(() => window.__lose.restoreContext());
    await h.waitFor(page, () => window.brimful.contextRestores === 1);
    await h.frames(page, 5);
    assert.equal(await page.evaluate(() => window.brimful.currentLevel), level, "the same level");
    assert.equal(await page.evaluate(() => window.brimful.ballsInCannons), balls, "where the player was");
    assert.ok(await drawsSomething(page), "the game is drawn again");
    assert.equal(await noticeText(page), null, "no notice");
    assert.equal(await page.evaluate(() => window.brimful.error), null);
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});

test("graphics that do not come back: a notice with a Reload button that plays again", async () => {
  const context = await env.browser.newContext(h.PHONE);
  try {
    const page = await context.newPage();
    await page.goto(env.url + "?graphicsWait=300");
    await h.waitForFrames(page);
    await page.evaluate(() =>
      document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context").loseContext());
    await waitForNotice(page, /graphics were lost/);
    assert.equal(await noticeButton(page), "Reload");
    // The page that lost its graphics still counts as started: wait for the reloaded one.
    await Promise.all([page.waitForEvent("load"), page.click("#notice-button")]);
    await h.waitForFrames(page);
    await h.frames(page, 3);
    assert.equal(await noticeText(page), null);
  } finally {
    await context.close();
  }
});

test("a failed download names the file and Retry finishes loading", async (t) => {
  // An answer from the server is final; a connection that fails is asked again three times (after
  // short pauses here) before the page gives up.
  const failures = [["the game's code, not found", /\.wasm$/, (route) => route.fulfill({status: 404, body: "not found"}),
                     /brimful\.[0-9a-f]+\.wasm \(404 Not Found\)/, 1],
                    ["the game's data, connection reset", /\.data$/, (route) => route.abort("connectionreset"),
                     /brimful\.[0-9a-f]+\.data: the connection failed/, 4]];
  for (const [name, file, failure, message, fails] of failures) {
    await t.test(name, async () => {
      const context = await env.browser.newContext(h.PHONE);
      try {
        let requests = 0;
        await context.route((url) => file.test(url.pathname), (route) => {
          if (requests++ < fails) return failure(route);
          return route.continue();
        });
        const page = await context.newPage();
        await page.goto(env.url + "?retryPause=50");
        await waitForNotice(page, message);
        assert.equal(await noticeButton(page), "Retry");
        assert.equal(requests, fails, "asked again only after a failed connection");
        assert.equal(await page.evaluate(() => (window.brimful ? window.brimful.ready : false)), false,
                     "the game has not started");
        await page.click("#notice-button");
        await h.waitForFrames(page);
        assert.equal(requests, fails + 1, "Retry asks once more");
        assert.equal(await noticeText(page), null);
      } finally {
        await context.close();
      }
    });
  }
});

test("two tabs: only one plays, and the other can take over", async () => {
  const first = await h.openPhone(env);
  try {
    const second = await first.context.newPage();
    await second.goto(env.url);
    await waitForNotice(second, /open in another tab/);
    assert.equal(await noticeButton(second), "Play here instead");
    assert.equal(await second.evaluate(() => window.brimful), undefined, "the second tab runs no game");
    await h.frames(first.page, 3); // the first plays on

    await second.click("#notice-button");
    await h.waitForFrames(second);
    await waitForNotice(first.page, /playing in another tab/);
    assert.equal(await noticeButton(first.page), "Play here instead");
    const stopped = await first.page.evaluate(() => window.brimful.frames);
    await h.frames(second, 10);
    assert.equal(await first.page.evaluate(() => window.brimful.frames), stopped, "the first tab has stopped");
  } finally {
    await first.context.close();
  }
});

test("the settings bar's buttons take no touch while the bar is closed", async () => {
  // Past the tutorial levels, where the settings bar is offered.
  const phone = await h.openPhone(env, {initScript: `if (!localStorage.getItem("HasEverPlayedBefore")) {
    localStorage.setItem("HasEverPlayedBefore", JSON.stringify("true"));
    localStorage.setItem("CurrentLevel", "3");
    localStorage.setItem("HapticsStatus", "1");
  }`});
  try {
    const page = phone.page;
    await h.waitFor(page, () => window.brimful.currentLevel !== null);
    const haptics = () => page.evaluate(() => window.brimful.stored.HapticsStatus);
    const position = async () => (await h.waitFor(page, () =>
      window.brimful.buttonPosition("HapticsManager.ChangeHapticsStatus"))).jsonValue();
    const closed = await position();

    // Open, the button does its work; closed again, it is back where it is not drawn.
    await phone.finger.tapButton("SettingsUIPanel.InteractWithBar");
    await h.waitClock(page, 1);
    await phone.finger.tapButton("HapticsManager.ChangeHapticsStatus");
    await h.waitFor(page, () => window.brimful.stored.HapticsStatus === 0);
    await phone.finger.tapButton("HapticsManager.ChangeHapticsStatus");
    await h.waitFor(page, () => window.brimful.stored.HapticsStatus === 1);
    await phone.finger.tapButton("SettingsUIPanel.InteractWithBar");
    await h.waitClock(page, 1);
    assert.deepEqual(await position(), closed);

    // Shut, the button may lie above the screen's top edge: the finger goes as near as the page allows.
    assert.ok(closed.x > 0 && closed.x < h.PHONE.viewport.width && closed.y < h.PHONE.viewport.height,
              `the closed bar's haptics button lies over the page (${closed.x}, ${closed.y})`);
    const reach = {x: closed.x, y: Math.max(1, closed.y)};
    const under = await page.evaluate(([x, y]) => window.brimful.interfaceAt(x, y), [reach.x, reach.y]);
    assert.ok(!under.some((path) => path.includes("Haptics")), under.join(", "));
    await phone.finger.tap(reach);
    await h.waitClock(page, 0.3);
    assert.equal(await haptics(), 1, "haptics stay on");
  } finally {
    await phone.context.close();
  }
});
