// The web game's progress screens on a phone-sized headless Chromium: the level map, a solved level
// played again (its best kept, no coins paid, the level to play unchanged), and pause and resume
// by the pause button and by the page being hidden.
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

const LEVEL_SECONDS = 120; // wall time for a level to be decided, on a slow machine too

let env;
before(async () => { env = await h.launch(); });
after(async () => { if (env) await env.close(); });

const stored = (page) => page.evaluate(() => window.brimful.stored);
const item = (page, key) => page.evaluate((k) => localStorage.getItem(k), key);
const showing = (page, operation) => page.evaluate((op) => window.brimful.buttonPosition(op) !== null, operation);
async function waitForLevel(page, level) {
  await h.waitFor(page, (n) => window.brimful.currentLevel === n, level);
}
// Plays a level's solution; the outcome names the stored level number it was played under (during
// a replay, the level to play, not the level replayed), which tells this outcome from the last one.
async function winWithSolution(phone, level, storedLevel) {
  await phone.finger.play(h.readSolution(level));
  await h.waitFor(phone.page, (n) => window.brimful.lastResult !== null && window.brimful.lastResult.level === n,
                  storedLevel, LEVEL_SECONDS * 1000);
  const result = await phone.page.evaluate(() => window.brimful.lastResult);
  assert.equal(result.result, "won", `level ${level} was not won: ${JSON.stringify(result)}`);
  return result;
}
async function pressContinue(phone) {
  await h.waitFor(phone.page, () => window.brimful.buttonPosition("WinUIPanel.ContinueGame") !== null);
  await h.waitClock(phone.page, 1.5); // the panel fades in before it takes presses
  await phone.finger.tapButton("WinUIPanel.ContinueGame");
}

test("the level map replays a solved level, and play pauses and resumes", async (t) => {
  const phone = await h.openPhone(env);
  try {
    await waitForLevel(phone.page, 1);
    const first = await winWithSolution(phone, 1, 1);
    await pressContinue(phone);
    await waitForLevel(phone.page, 2);
    const coins = (await stored(phone.page)).Coins;

    await t.test("the map opens from the wallet's row and plays level 1 again", async () => {
      // Level 2 opens like every level, with the map in the HUD's row until play starts.
      await phone.finger.tapButton("LevelMapUI.Open");
      assert.equal(await item(phone.page, "LevelBestScore1"), String(first.score));
      const changes = await phone.page.evaluate(() => window.brimful.levelChanges);
      await phone.finger.tapButton("LevelTile.Press"); // the first tile: level 1, solved
      await h.waitFor(phone.page, (n) => window.brimful.levelChanges > n, changes);
      assert.equal(await showing(phone.page, "PauseUIPanel.Resume"), false, "picking a level leaves no pause");
    });

    await t.test("the replay is won, keeps its best, pays nothing and keeps the level to play", async () => {
      const again = await winWithSolution(phone, 1, 2);
      const values = await stored(phone.page);
      assert.equal(values.CurrentLevel, 2);
      assert.equal(values.Coins, coins);
      assert.equal(await item(phone.page, "LevelBestScore1"), String(Math.max(first.score, again.score)));
      await pressContinue(phone);
      await waitForLevel(phone.page, 2);
    });

    await t.test("the pause button pauses until resume is pressed", async () => {
      await phone.finger.tapButton("StartGameUIPanel.StartGame"); // back between levels: play starts anew
      await phone.finger.tapButton("PauseUIPanel.Pause");
      assert.equal(await showing(phone.page, "PauseUIPanel.Resume"), true);
      await h.waitClock(phone.page, 1);
      assert.equal(await showing(phone.page, "PauseUIPanel.Resume"), true, "still paused a second later");
      await phone.finger.tapButton("PauseUIPanel.Resume");
      assert.equal(await showing(phone.page, "PauseUIPanel.Resume"), false);
    });

    await t.test("a hidden page pauses play, which stays paused when the page shows again", async () => {
      const setHidden = (hidden) => phone.page.evaluate((value) => {
        Object.defineProperty(document, "hidden", {configurable: true, get: () => value});
        Object.defineProperty(document, "visibilityState", {configurable: true, get: () => (value ? "hidden" : "visible")});
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
      await setHidden(true);
      await h.waitFor(phone.page, () => window.brimful.buttonPosition("PauseUIPanel.Resume") !== null, null, 5000);
      await setHidden(false);
      await h.waitClock(phone.page, 0.5);
      assert.equal(await showing(phone.page, "PauseUIPanel.Resume"), true);
      await phone.finger.tapButton("PauseUIPanel.Resume");
      assert.equal(await showing(phone.page, "PauseUIPanel.Resume"), false);
    });
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});
