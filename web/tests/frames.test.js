// The web game's frame loop when a frame runs long: a frame slowed by the page catches up (up to
// 0.1 s), while after an engine update longer than two display frames (a crowd the device cannot step
// in real time) a frame counts as at most two physics steps, so catching up cannot make every
// following frame slower still.
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

const STEP = 1 / 60;
const MAX_CROWDED_FRAME = 2 * STEP;
const ENGINE_BOUND_MS = 2 * 1000 / 60;

let env;
before(async () => { env = await h.launch(); });
after(async () => { if (env) await env.close(); });

// Over 60 animation frames, blocks the page for stallMs in some of them and records, for every
// frame the game ran, how far its real clock moved and how long the engine's update took.
function framesAroundStalls({stallMs, stalls}) {
  const b = window.brimful;
  return new Promise((done) => {
    const frames = [];
    let count = b.frames, real = b.clock.real, ticks = 0;
    const tick = () => {
      const now = b.clock.real;
      if (b.frames === count + 1) frames.push({moved: now - real, update: b.frameCost.update});
      count = b.frames;
      real = now;
      ++ticks;
      if (ticks % 10 === 5 && stalls-- > 0) {
        const until = performance.now() + stallMs;
        while (performance.now() < until) { /* the page is busy: a frame far longer than the display's */ }
      }
      if (ticks < 60) requestAnimationFrame(tick); else done(frames);
    };
    requestAnimationFrame(tick);
  });
}

test("a frame stalled by the page catches up on physics steps when the engine is quick", async () => {
  const phone = await h.openPhone(env);
  try {
    await h.waitFor(phone.page, () => window.brimful.currentLevel !== null);
    const frames = await phone.page.evaluate(framesAroundStalls, {stallMs: 400, stalls: 3});
    assert.ok(frames.length >= 20, `the game ran frames while sampled (${frames.length})`);
    const longest = Math.max(...frames.map((f) => f.moved));
    assert.ok(longest > MAX_CROWDED_FRAME + 0.01, `a stalled frame counted ${longest.toFixed(4)} s`);
    assert.ok(longest <= 0.1 + 1e-4, `a stalled frame counted ${longest.toFixed(4)} s, more than 0.1 s`);
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});

test("after an engine update longer than two display frames, a frame counts as at most two steps", async () => {
  const phone = await h.openPhone(env);
  try {
    await h.waitFor(phone.page, () => window.brimful.currentLevel !== null);
    await phone.page.evaluate(() => window.brimful.spawnBalls(4000));
    const frames = await phone.page.evaluate(framesAroundStalls, {stallMs: 400, stalls: 3});
    const afterSlowUpdate = frames.filter((f, i) => i > 0 && frames[i - 1].update > ENGINE_BOUND_MS);
    assert.ok(afterSlowUpdate.length >= 5, `the crowd made the engine slow (${frames.map((f) => f.update.toFixed(1))})`);
    const longest = Math.max(...afterSlowUpdate.map((f) => f.moved));
    assert.ok(longest > STEP * 1.5, `a slow frame counted ${longest.toFixed(4)} s`);
    assert.ok(longest <= MAX_CROWDED_FRAME + 1e-4, `a slow frame counted ${longest.toFixed(4)} s, more than two steps`);
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});
