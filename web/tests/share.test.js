// A shared win opened in the browser: a link holding a win's code plays it back with the score the
// simulator gives it, on a save of its own; a damaged code says why and plays nothing.
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const {execFileSync} = require("child_process");
const h = require("./harness.js");

const SIM = process.env.BRIMFUL_SIM || path.join(__dirname, "..", "..", "build", "ci", "src", "app", "sim", "brimful-sim");
const LEVEL_SECONDS = 120;

let env;
before(async () => { env = await h.launch(); });
after(async () => { if (env) await env.close(); });

async function openAt(address) {
  const context = await env.browser.newContext(h.PHONE);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(address);
  await h.waitForFrames(page);
  return {context, page, errors};
}
async function sharedWin(page, state) {
  await h.waitFor(page, (s) => window.Module && window.Module.brimfulSharedWin === s, state, LEVEL_SECONDS * 1000);
}

test("a damaged code shows why and plays nothing", async () => {
  const {context, page, errors} = await openAt(env.url + "?code=bf-AAAAAAAAAAAA");
  try {
    await sharedWin(page, "refused");
    const notice = await page.evaluate(() => ({
      shown: !document.getElementById("notice").hidden,
      text: document.getElementById("notice-text").textContent
    }));
    assert.ok(notice.shown);
    assert.match(notice.text, /This shared win cannot be played\.\nthis share code cannot be played: /);
    await h.waitClock(page, 2);
    assert.equal(await page.evaluate(() => window.brimful.lastResult), null);
    assert.equal(await page.evaluate(() => localStorage.getItem("CurrentLevel")), null);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("a shared win's link plays it back with its score, leaving the player's save alone", async (t) => {
  if (!fs.existsSync(SIM)) {
    t.skip(`no simulator at ${SIM} to make a code with`);
    return;
  }
  const solution = path.join(__dirname, "..", "..", "content", "solutions", "level-02.json");
  const code = execFileSync(SIM, ["share", "--level", "2", "--script", solution]).toString().trim();
  const played = JSON.parse(execFileSync(SIM, ["replay", "--code", code]).toString());
  const {context, page, errors} = await openAt(env.url + "index.html#code=" + code);
  try {
    await sharedWin(page, "played");
    const result = await page.evaluate(() => window.brimful.lastResult);
    assert.equal(result.result, "won");
    assert.equal(result.level, 2);
    assert.equal(result.score, played.score);
    assert.equal(result.stars, played.stars);
    assert.equal(await page.evaluate(() => localStorage.getItem("CurrentLevel")), null);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
