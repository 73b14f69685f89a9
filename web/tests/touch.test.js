// Touches on the page as the game sees them: where they land in the world, only the first finger,
// and the ways a touch ends (lifted, cancelled by the browser, cut off by a lost focus); the mouse
// on desktop browsers.
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

const NEAR = 0.05;    // world units: under two CSS pixels on this phone

let env, phone;
before(async () => {
  env = await h.launch();
  phone = await h.openPhone(env);
  await h.waitFor(phone.page, () => window.brimful.currentLevel !== null);
});
after(async () => {
  if (phone) await phone.context.close();
  if (env) await env.close();
});

const records = () => phone.page.evaluate(() => window.brimful.touches);
// The records the action added.
async function recordsOf(action) {
  const seen = await phone.page.evaluate(() => {
    const all = window.brimful.touches;
    return all.length ? all[all.length - 1].seq : -1;
  });
  await action();
  await h.frames(phone.page, 3);
  return (await records()).filter((r) => r.seq > seen);
}
async function page(world) { return phone.finger.toPage(world); }
function assertAt(record, phase, world, what) {
  assert.equal(record.phase, phase, what);
  assert.ok(Math.abs(record.x - world[0]) < NEAR && Math.abs(record.y - world[1]) < NEAR,
            `${what}: at (${record.x.toFixed(3)}, ${record.y.toFixed(3)}), expected (${world})`);
}

test("a touch lands on the world point the page shows there", async () => {
  for (const world of [[0, 0], [-4.2, 7.5], [4.2, -7.5], [2.2, -2.8], [-3.4, 3.0]]) {
    const got = await recordsOf(async () => {
      const at = await page(world);
      await phone.finger.down(at);
      await h.frames(phone.page);
      await phone.finger.up();
    });
    assert.equal(got.length, 2, `${world}: ${JSON.stringify(got)}`);
    assertAt(got[0], "began", world, `down at ${world}`);
    assertAt(got[1], "ended", world, `up at ${world}`);
  }
});

test("only the first finger down is followed", async (t) => {
  const a = {...(await page([-2, -3])), id: 1};
  const b = {...(await page([3, 4])), id: 2};
  const c = {...(await page([1, -6])), id: 3};
  const f = phone.finger;

  await t.test("a second finger, moving and lifting, changes nothing", async () => {
    const got = await recordsOf(async () => {
      await f.fingers("touchStart", [a]);
      await h.frames(phone.page);
      await f.fingers("touchStart", [a, b]);
      await h.frames(phone.page);
      await f.fingers("touchMove", [a, {...b, x: b.x - 40, y: b.y + 30}]);
      await h.frames(phone.page);
      await f.fingers("touchEnd", [a]);
      await h.frames(phone.page);
      await f.fingers("touchEnd", []);
    });
    assert.equal(got.length, 2, JSON.stringify(got));
    assertAt(got[0], "began", [-2, -3], "first finger down");
    assertAt(got[1], "ended", [-2, -3], "first finger up");
  });

  await t.test("a finger that came down during another touch stays ignored after it ends", async () => {
    // The browser's automation lifts fingers in list order, so this one is told as the page's
    // own touch events: which fingers changed, and which are on the screen.
    const touch = (type, changed, all) => phone.page.evaluate(([type, changed, all]) => {
      const canvas = document.getElementById("canvas");
      const make = (p) => new Touch({identifier: p.id, target: canvas, clientX: p.x, clientY: p.y});
      canvas.dispatchEvent(new TouchEvent(type, {bubbles: true, cancelable: true, changedTouches: changed.map(make),
                                                 touches: all.map(make), targetTouches: all.map(make)}));
    }, [type, changed, all]);
    const b2 = {...b, x: b.x + 25};
    const got = await recordsOf(async () => {
      await touch("touchstart", [a], [a]);
      await h.frames(phone.page);
      await touch("touchstart", [b], [a, b]);
      await h.frames(phone.page);
      await touch("touchend", [a], [b]); // the first finger lifts, the second stays
      await h.frames(phone.page);
      await touch("touchmove", [b2], [b2]);
      await h.frames(phone.page);
      await touch("touchstart", [c], [b2, c]); // a new finger: the touch to follow now
      await h.frames(phone.page);
      await touch("touchend", [b2], [c]);
      await h.frames(phone.page);
      await touch("touchend", [c], []);
    });
    assert.deepEqual(got.map((r) => r.phase), ["began", "ended", "began", "ended"], JSON.stringify(got));
    assertAt(got[1], "ended", [-2, -3], "first finger up");
    assertAt(got[2], "began", [1, -6], "the new finger down");
    assertAt(got[3], "ended", [1, -6], "the new finger up");
  });
});

test("a touch the browser cancels ends cancelled, and asks nothing of the browser's cancel", async () => {
  const complaints = [];
  const listen = (m) => { if (m.type() === "error" || m.type() === "warning") complaints.push(m.text()); };
  phone.page.on("console", listen);
  const got = await recordsOf(async () => {
    await phone.finger.down(await page([0, 2]));
    await h.frames(phone.page);
    await phone.finger.move(await page([1, 1]));
    await h.frames(phone.page);
    await phone.finger.send("touchCancel", null);
  });
  phone.page.off("console", listen);
  assert.deepEqual(got.map((r) => r.phase), ["began", "cancelled"]);
  assertAt(got[0], "began", [0, 2], "down");
  assert.deepEqual(complaints.filter((c) => /cancel/i.test(c)), []);
});

test("a touch still down when the page loses focus ends cancelled, and its lift is not a touch", async () => {
  const got = await recordsOf(async () => {
    await phone.finger.down(await page([-1, 1]));
    await h.frames(phone.page);
    await phone.page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")));
    await h.frames(phone.page);
    await phone.finger.up();
    await h.frames(phone.page);
    await phone.finger.down(await page([1, -1]));
    await h.frames(phone.page);
    await phone.finger.up();
  });
  assert.deepEqual(got.map((r) => r.phase), ["began", "cancelled", "began", "ended"], JSON.stringify(got));
  assertAt(got[2], "began", [1, -1], "the next touch");
});

test("the left mouse button is the touch on a desktop browser", async () => {
  const context = await env.browser.newContext({viewport: {width: 1200, height: 800}, deviceScaleFactor: 1});
  try {
    await context.addInitScript(h.PAST_TITLE);
    const desk = await context.newPage();
    await desk.goto(env.url);
    await h.waitForFrames(desk);
    await h.waitFor(desk, () => window.brimful.currentLevel !== null);
    const at = await desk.evaluate(() => window.brimful.worldToPage(2, -1));
    const to = await desk.evaluate(() => window.brimful.worldToPage(-2, 3));
    await desk.mouse.move(at.x, at.y);
    await desk.mouse.down({button: "right"});
    await h.frames(desk);
    await desk.mouse.up({button: "right"});
    await desk.mouse.down();
    await h.frames(desk);
    await desk.mouse.move(to.x, to.y, {steps: 5});
    await h.frames(desk);
    await desk.mouse.up();
    await h.frames(desk);
    const got = await desk.evaluate(() => window.brimful.touches);
    assert.deepEqual(got.map((r) => r.phase), ["began", "ended"], JSON.stringify(got));
    assertAt(got[0], "began", [2, -1], "press");
    assertAt(got[1], "ended", [-2, 3], "release");
  } finally {
    await context.close();
  }
});
