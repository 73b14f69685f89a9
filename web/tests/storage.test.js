// Local storage that cannot be trusted: damaged values, a full quota, a storage that throws. The
// game plays on with what it could read, keeps this run's values in memory, and tells the player
// once that progress is not kept.
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

let env;
before(async () => { env = await h.launch(); });
after(async () => { if (env) await env.close(); });

// A device that has played before: the marker and some progress, with CurrentLevel as given.
function playedBefore(currentLevel) {
  return `localStorage.setItem("HasEverPlayedBefore", JSON.stringify("true"));
          localStorage.setItem("Coins", "300");
          localStorage.setItem("CurrentLevel", ${JSON.stringify(currentLevel)});`;
}

async function open(initScript) {
  const phone = await h.openPhone(env, {initScript});
  await h.waitFor(phone.page, () => window.brimful.currentLevel !== null);
  return phone;
}

test("a stored level that cannot be a level plays level 1", async (t) => {
  for (const damaged of ["abc", "0", "-5", "2.5", "99999999999", "1e1", " 3", ""]) {
    await t.test(JSON.stringify(damaged), async () => {
      const phone = await open(`if (!sessionStorage.getItem("seeded")) {
                                  sessionStorage.setItem("seeded", "1");
                                  ${playedBefore(damaged)}
                                }`);
      try {
        assert.equal(await phone.page.evaluate(() => window.brimful.currentLevel), 1);
        assert.equal((await phone.page.evaluate(() => window.brimful.stored)).Coins, 300, "the rest is kept");
        assert.deepEqual(phone.errors, []);
      } finally {
        await phone.context.close();
      }
    });
  }
});

test("a good stored level is played", async () => {
  const phone = await open(`if (!sessionStorage.getItem("seeded")) {
                              sessionStorage.setItem("seeded", "1");
                              ${playedBefore("4")}
                            }`);
  try {
    assert.equal(await phone.page.evaluate(() => window.brimful.currentLevel), 4);
  } finally {
    await phone.context.close();
  }
});

// From the moment it is installed, every write is refused as a full quota.
const FULL = `(() => {
  const refuse = function () { throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };
  Storage.prototype.setItem = refuse;
})();`;

test("a full storage: the progress it holds is played, and the player is told once", async () => {
  const phone = await open(`${playedBefore("5")} ${FULL}`);
  try {
    const page = phone.page;
    assert.equal(await page.evaluate(() => window.brimful.currentLevel), 5);
    assert.equal((await page.evaluate(() => window.brimful.stored)).Coins, 300);
    assert.equal(await page.evaluate(() => window.brimful.keepsProgress), false);
    await h.waitFor(page, () => window.brimful.saveNoticeShown);
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});

test("storage that fails in the middle of a run loses none of the values read or written", async () => {
  const phone = await open(`${playedBefore("3")}`);
  try {
    const page = phone.page;
    const before = await page.evaluate(() => window.brimful.stored);
    assert.equal(before.CurrentLevel, 3);
    assert.equal(await page.evaluate(() => window.brimful.keepsProgress), true);
    // Storage is turned off: writes are refused, and reads throw from now on.
    await page.evaluate(() => {
      Storage.prototype.setItem = () => { throw new DOMException("full", "QuotaExceededError"); };
      Storage.prototype.getItem = () => { throw new DOMException("turned off", "SecurityError"); };
    });
    // A write (the sound switch) that the storage refuses.
    await phone.finger.tapButton("SettingsUIPanel.InteractWithBar");
    await h.waitClock(page, 1);
    await phone.finger.tapButton("AudioManager.ChangeSoundStatus");
    await h.waitFor(page, () => window.brimful.stored.SoundStatus === 0);
    const after = await page.evaluate(() => window.brimful.stored);
    assert.deepEqual(after, {...before, SoundStatus: 0});
    assert.equal(await page.evaluate(() => window.brimful.keepsProgress), false);
    await h.waitFor(page, () => window.brimful.saveNoticeShown);
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});

test("a page that may not use storage at all plays from first-run values and tells the player", async () => {
  const phone = await open(`Object.defineProperty(window, "localStorage", {
                              get() { throw new DOMException("no storage here", "SecurityError"); }
                            });`);
  try {
    const stored = await phone.page.evaluate(() => window.brimful.stored);
    assert.equal(stored.CurrentLevel, 1);
    assert.equal(stored.Coins, 10);
    await h.waitFor(phone.page, () => window.brimful.saveNoticeShown);
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});

test("the game asks the browser to keep its storage", async () => {
  const phone = await open(`window.__persistAsked = 0;
                            if (navigator.storage) navigator.storage.persist = () => {
                              ++window.__persistAsked;
                              return Promise.resolve(false);
                            };`);
  try {
    assert.equal(await phone.page.evaluate(() => window.__persistAsked), 1);
  } finally {
    await phone.context.close();
  }
});
