// Plays a level's stored solution in headless Chromium under the browser's sampling profiler and
// prints the functions that took the most time (self time), once the crowd has built up.
// Usage: node profile-level.js [--level N] [--after-balls N] [--seconds S] [--dpr R] [--top N]
// (link the game with --profiling-funcs to see the WebAssembly functions' names).
"use strict";
const h = require("../tests/harness.js");

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 ? Number(process.argv[i + 1]) : fallback;
}
const level = option("--level", 61), afterBalls = option("--after-balls", 800), seconds = option("--seconds", 8);

function selfTimes(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  const deltas = profile.timeDeltas;
  for (let i = 0; i < profile.samples.length; ++i) {
    const node = byId.get(profile.samples[i]);
    const name = node.callFrame.functionName || `(${node.callFrame.url.split("/").pop() || "anonymous"})`;
    self.set(name, (self.get(name) || 0) + (deltas[i] || 0));
  }
  return [...self.entries()].sort((a, b) => b[1] - a[1]);
}

(async () => {
  const env = await h.launch();
  try {
    const phone = await h.openPhone(env, {contextOptions: {...h.PHONE, deviceScaleFactor: option("--dpr", 1)}});
    await h.reachLevel(phone.page, level);
    await phone.finger.play(h.readSolution(level));
    await h.waitFor(phone.page, (n) => window.brimful.ballCount >= n, afterBalls, 120000);
    const cdp = await phone.context.newCDPSession(phone.page);
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.setSamplingInterval", {interval: 200});
    await cdp.send("Profiler.start");
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const {profile} = await cdp.send("Profiler.stop");
    const balls = await phone.page.evaluate(() => window.brimful.ballCount);
    const rows = selfTimes(profile);
    const total = rows.reduce((a, r) => a + r[1], 0);
    console.log(`level ${level}, ${balls} balls at the end, ${(total / 1000).toFixed(0)} ms sampled`);
    for (const [name, us] of rows.slice(0, option("--top", 30)))
      console.log(`  ${(100 * us / total).toFixed(1).padStart(5)}%  ${(us / 1000).toFixed(0).padStart(6)} ms  ${name}`);
    await phone.context.close();
  } finally {
    await env.close();
  }
})().catch((e) => {
  console.error(`profile-level: ${e.message}`);
  process.exit(1);
});
