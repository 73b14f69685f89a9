// The web game on a phone-sized headless Chromium: boot, a level won by touch, the win panel,
// progress and settings kept in local storage across reloads, and the offline copy.
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

const FIRST_RUN = {CurrentLevel: 1, Coins: 10, Stars: 0, HapticsStatus: 1, SoundStatus: 1, TotalScore: 0, MaxScore: 0,
                   LeaderboardRank: 50000};
const LEVEL_SECONDS = 120; // wall time for a level to be decided, on a slow machine too

let env;
before(async () => { env = await h.launch(); });
after(async () => { if (env) await env.close(); });

async function stored(page) { return page.evaluate(() => window.brimful.stored); }
async function localItems(page, keys) {
  return page.evaluate((k) => Object.fromEntries(k.map((key) => [key, localStorage.getItem(key)])), keys);
}
async function reload(phone) {
  await phone.page.reload();
  await h.waitForFrames(phone.page);
}
async function waitForLevel(page, level) {
  await h.waitFor(page, (n) => window.brimful.currentLevel === n, level);
}
// Presses the playfield long enough to fire the cannons, then lets go.
async function fireBriefly(phone) {
  const at = await phone.finger.toPage([0, -2]);
  await phone.finger.down(at);
  await h.waitClock(phone.page, 0.7);
  await phone.finger.up();
}

test("the boot screen reaches the game with first-run values kept in local storage", async () => {
  const phone = await h.openPhone(env);
  try {
    await waitForLevel(phone.page, 1);
    assert.deepEqual(await stored(phone.page), FIRST_RUN);
    // The same keys and values as the save file: integers as their digits.
    const items = await localItems(phone.page, Object.keys(FIRST_RUN));
    assert.deepEqual(items, Object.fromEntries(Object.entries(FIRST_RUN).map(([k, v]) => [k, String(v)])));
    const canvas = await phone.page.evaluate(() => {
      const c = document.getElementById("canvas");
      return {width: c.width, height: c.height};
    });
    assert.deepEqual(canvas, {width: h.PHONE.viewport.width * 3, height: h.PHONE.viewport.height * 3},
                     "the canvas draws at the device pixel ratio");
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});

test("level 1 played by touch, then the next level and a reload", async (t) => {
  const phone = await h.openPhone(env);
  try {
    await waitForLevel(phone.page, 1);

    await t.test("its solution script, played as touch gestures, wins it", async () => {
      await phone.finger.play(h.readSolution(1));
      await h.waitFor(phone.page, () => window.brimful.lastResult !== null, null, LEVEL_SECONDS * 1000);
      const result = await phone.page.evaluate(() => window.brimful.lastResult);
      assert.equal(result.result, "won", `level 1 was not won: ${JSON.stringify(result)}`);
      assert.equal(result.level, 1);
      assert.ok(result.stars >= 1 && result.stars <= 3, `stars ${result.stars}`);
      const values = await stored(phone.page);
      assert.equal(values.CurrentLevel, 2);
      assert.equal(values.TotalScore, result.score);
      assert.equal(values.Stars, result.stars);
    });

    await t.test("the win panel's continue button leads to level 2", async () => {
      const changes = await phone.page.evaluate(() => window.brimful.levelChanges);
      await h.waitFor(phone.page, () => window.brimful.buttonPosition("WinUIPanel.ContinueGame") !== null);
      await h.waitClock(phone.page, 1.5); // the panel fades in before it takes presses
      await phone.finger.tapButton("WinUIPanel.ContinueGame");
      await waitForLevel(phone.page, 2);
      assert.ok(await phone.page.evaluate(() => window.brimful.levelChanges) > changes);
    });

    await t.test("a reload keeps the progress", async () => {
      const before = await stored(phone.page);
      await reload(phone);
      await waitForLevel(phone.page, 2);
      assert.deepEqual(await stored(phone.page), before);
      assert.equal(await phone.page.evaluate(() => window.brimful.lastResult), null, "a new page has no outcome yet");
    });
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});

// Every vibration the game asks for is recorded instead of felt.
function recordVibrations() {
  window.vibrations = [];
  Object.defineProperty(Navigator.prototype, "vibrate", {configurable: true, value: (pattern) => {
    window.vibrations.push(pattern);
    return true;
  }});
}

test("the sound and haptics switches persist across a reload", async (t) => {
  const phone = await h.openPhone(env, {initScript: recordVibrations});
  const vibrations = () => phone.page.evaluate(() => window.vibrations.length);
  const switches = async () => {
    const values = await stored(phone.page);
    return {sound: values.SoundStatus, haptics: values.HapticsStatus,
            volume: (await phone.page.evaluate(() => window.brimful.audio)).masterVolume};
  };
  try {
    await waitForLevel(phone.page, 1);

    await t.test("switched on, firing is felt and heard at full volume", async () => {
      assert.deepEqual(await switches(), {sound: 1, haptics: 1, volume: 1});
      await fireBriefly(phone);
      await h.waitFor(phone.page, () => window.vibrations.length > 0, null, 5000);
    });

    await t.test("switched off by their buttons, they stay off after a reload", async () => {
      // A player who has reached level 3 finds the gear there before the first touch, and has met
      // its gate's card already, so a press there fires.
      await phone.page.evaluate(() => {
        localStorage.setItem("CurrentLevel", "3");
        localStorage.setItem("PieceIntroSeenGate", "1");
      });
      await reload(phone);
      await waitForLevel(phone.page, 3);
      const gear = await h.waitFor(phone.page, () => window.brimful.buttonPosition("SettingsUIPanel.InteractWithBar"),
                                   null, 5000);
      await phone.finger.tap(await gear.jsonValue());
      await h.waitClock(phone.page, 0.6); // the bar slides open
      await phone.finger.tapButton("AudioManager.ChangeSoundStatus");
      await phone.finger.tapButton("HapticsManager.ChangeHapticsStatus");
      assert.deepEqual(await switches(), {sound: 0, haptics: 0, volume: 0});
      await reload(phone);
      await waitForLevel(phone.page, 3);
      assert.deepEqual(await switches(), {sound: 0, haptics: 0, volume: 0});
    });

    await t.test("stored off, a new page starts silent and firing is not felt", async () => {
      await phone.page.evaluate(() => {
        localStorage.setItem("SoundStatus", "0");
        localStorage.setItem("HapticsStatus", "0");
      });
      await reload(phone);
      await waitForLevel(phone.page, 3);
      await h.waitFor(phone.page, () => window.brimful.audio.masterVolume === 0, null, 5000);
      assert.deepEqual(await switches(), {sound: 0, haptics: 0, volume: 0});
      const full = await phone.page.evaluate(() => window.brimful.ballsInCannons);
      await fireBriefly(phone);
      await h.waitClock(phone.page, 0.5);
      assert.ok(await phone.page.evaluate(() => window.brimful.ballsInCannons) < full, "the press fired");
      assert.equal(await vibrations(), 0);
    });
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});

test("a press the browser cancels stops the cannons", async () => {
  const phone = await h.openPhone(env);
  try {
    await waitForLevel(phone.page, 1);
    const inCannons = () => phone.page.evaluate(() => window.brimful.ballsInCannons);
    const full = await inCannons();
    await phone.finger.down(await phone.finger.toPage([0, -2]));
    await h.waitClock(phone.page, 0.8);
    await phone.finger.send("touchCancel", null);
    await h.frames(phone.page, 2);
    const atCancel = await inCannons();
    assert.ok(atCancel < full, `the press fired before it was cancelled (${full} then ${atCancel})`);
    await h.waitClock(phone.page, 1.0); // four shots' time
    assert.equal(await inCannons(), atCancel, "no ball is fired after the cancel");
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});

test("a stored item that is not a value of the game does not stop it", async () => {
  const phone = await h.openPhone(env);
  try {
    await waitForLevel(phone.page, 1);
    await phone.page.evaluate(() => localStorage.setItem("Coins", "{not a number"));
    await reload(phone);
    await waitForLevel(phone.page, 1);
    const values = await stored(phone.page);
    // An unreadable item reads as absent, and a missing value gets its first-run value back at boot.
    assert.equal(values.Coins, 10, "an unreadable item is repaired to its first-run value");
    assert.equal(values.CurrentLevel, 1);
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});

test("a win's writes that a closed page left half applied are finished at the next load", async () => {
  const phone = await h.openPhone(env);
  try {
    await waitForLevel(phone.page, 1);
    // As a page closed after recording a win's group and before applying all of it leaves it.
    await phone.page.evaluate(() => {
      localStorage.setItem("brimful.pendingGroup", JSON.stringify(
          [["Coins", "60"], ["Stars", "2"], ["CurrentLevel", "2"], ["TotalScore", "12"]]));
      localStorage.setItem("Coins", "60");
    });
    await reload(phone);
    await waitForLevel(phone.page, 2);
    const items = await localItems(phone.page, ["Coins", "Stars", "CurrentLevel", "TotalScore", "brimful.pendingGroup"]);
    assert.deepEqual(items, {Coins: "60", Stars: "2", CurrentLevel: "2", TotalScore: "12", "brimful.pendingGroup": null});
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});

test("after the first visit the game starts without a network", async () => {
  const phone = await h.openPhone(env);
  try {
    await waitForLevel(phone.page, 1);
    // The worker takes over the open page once it has cached the shell.
    await phone.page.evaluate(() => navigator.serviceWorker.ready);
    await h.waitFor(phone.page, () => navigator.serviceWorker.controller !== null, null, 10000);
    await phone.context.setOffline(true);
    await reload(phone);
    await waitForLevel(phone.page, 1);
    assert.ok(await phone.page.evaluate(() => navigator.serviceWorker.controller !== null),
              "the offline page is served by the service worker");
    // The page under its own name too, kept without a download of its own.
    await phone.page.goto(env.url + "index.html");
    await h.waitForFrames(phone.page);
    await waitForLevel(phone.page, 1);
  } finally {
    await phone.context.close();
  }
});
