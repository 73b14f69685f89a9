// The web game's frame loop under a load it cannot keep up with: a stalled animation frame counts
// as at most two physics steps, so the next frame is not made slower by catching up.
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

const STEP = 1 / 60;
const MAX_FRAME = 2 * STEP;

let env;
before(async () => { env = await h.launch(); });
after(async () => { if (env) await env.close(); });

// Blocks the page for the given milliseconds in some animation frames and records, for every frame
// the game ran, how far its real clock moved.
function clockStepsAroundStalls({stallMs, stalls}) {
  const b = window.brimful;
  return new Promise((done) => {
    const moves = [];
    let frames = b.frames, real = b.clock.real, ticks = 0;
    const tick = () => {
      const now = b.clock.real;
      if (b.frames === frames + 1) moves.push(now - real);
      frames = b.frames;
      real = now;
      ++ticks;
      if (ticks % 10 === 5 && stalls-- > 0) {
        const until = performance.now() + stallMs;
        while (performance.now() < until) { /* the page is busy: a frame far longer than the display's */ }
      }
      if (ticks < 60) requestAnimationFrame(tick); else done(moves);
    };
    requestAnimationFrame(tick);
  });
}

test("a stalled frame advances the game by at most two physics steps", async () => {
  const phone = await h.openPhone(env);
  try {
    await h.waitFor(phone.page, () => window.brimful.currentLevel !== null);
    const moves = await phone.page.evaluate(clockStepsAroundStalls, {stallMs: 400, stalls: 3});
    assert.ok(moves.length >= 20, `the game ran frames while sampled (${moves.length})`);
    const longest = Math.max(...moves);
    // The stalls did reach the game (so the check can fail), and counted as two steps, not 0.4 s.
    assert.ok(longest > STEP * 1.5, `a stalled frame counted ${longest.toFixed(4)} s`);
    assert.ok(longest <= MAX_FRAME + 1e-4, `a stalled frame counted ${longest.toFixed(4)} s, more than two steps`);
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});
