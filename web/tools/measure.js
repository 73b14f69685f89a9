// Measures the web build on this machine in headless Chromium with a phone's screen: a first visit
// over a phone's link (bytes on the wire, requests, time to the first playable frame), a repeat
// visit (requests), a cold start on loopback, then the frame rate with many balls in flight (kept
// topped up to the count while measuring).
// Usage: node measure.js [--runs N] [--balls N] [--seconds S] [--dpr R] [--cpu N] [--kbps K] [--latency MS]
//                        [--without-brotli] [--load-only] [--list] [--level N | --crowd N,N,...]
// (--dpr sets the phone's device pixel ratio, 3 by default: a lower one shows how much of a frame is
// the software rasteriser filling pixels rather than the game; --cpu N slows the page's processor N
// times, as a slower phone's, through the DevTools protocol; --kbps and --latency set the link,
// 1600 kbit/s shared by every connection and 150 ms by default; --without-brotli serves the visits
// as to a browser that takes gzip but not brotli; --list prints each request the server answers
// during the visits).
// --level N skips the visits and the topped-up balls: it plays level N's stored solution by touch and
// reports the frame times (median, 95th percentile, worst) while it plays and at most --seconds after,
// with the peak ball count;
// --crowd 500,2000,... instead fills the playfield to each count in turn and reports the same times.
"use strict";
const h = require("../tests/harness.js");
const slowLink = require("./slow-link.js");
const {start} = require("../server.js");

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 ? Number(process.argv[i + 1]) : fallback;
}
const runs = option("--runs", 5), balls = option("--balls", 500), seconds = option("--seconds", 5);
const phoneOptions = {...h.PHONE, deviceScaleFactor: option("--dpr", h.PHONE.deviceScaleFactor)};
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const cpuSlowdown = option("--cpu", 1);
if (!(cpuSlowdown >= 1)) {
  console.error("measure: --cpu needs a number of 1 or more");
  process.exit(2);
}
const cpuNote = cpuSlowdown > 1 ? `, processor slowed ${cpuSlowdown} times` : "";

// A new page in the context, its processor slowed as --cpu asks before anything loads in it.
async function newPage(context) {
  const page = await context.newPage();
  if (cpuSlowdown > 1) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", {rate: cpuSlowdown});
  }
  return page;
}

// A phone with the game open (h.openPhone), its processor then slowed as --cpu asks.
async function openSlowedPhone(env) {
  const phone = await h.openPhone(env, {contextOptions: phoneOptions});
  if (cpuSlowdown > 1) await phone.finger.cdp.send("Emulation.setCPUThrottlingRate", {rate: cpuSlowdown});
  return phone;
}

// The first visit over the link, then a repeat visit in the same browser profile.
async function visits(env) {
  const withoutBrotli = process.argv.includes("--without-brotli");
  const served = withoutBrotli ? await start({root: h.SITE, port: 0, encodings: ["gzip"]}) : env;
  const link = await slowLink.open({targetPort: Number(new URL(served.url).port),
                                    bitsPerSecond: option("--kbps", 1600) * 1000, latencyMs: option("--latency", 150)});
  let requests = 0;
  const count = (request) => {
    ++requests;
    if (process.argv.includes("--list")) console.log(`  ${request.method} ${request.url}`);
  };
  served.server.on("request", count);
  const context = await env.browser.newContext(phoneOptions);
  try {
    const page = await newPage(context);
    await page.goto(link.url);
    await h.waitForFrames(page, 180000);
    const interactive = await page.evaluate(() => window.brimful.firstFrameMs);
    // The offline copy is part of the first visit: wait until it is kept, and the link is quiet.
    await page.evaluate(() => navigator.serviceWorker.ready);
    let bytes;
    do {
      bytes = link.down.bytes;
      await new Promise((r) => setTimeout(r, 1500));
    } while (bytes !== link.down.bytes);
    const firstRequests = requests;
    console.log(`first visit over ${option("--kbps", 1600)} kbit/s, ${option("--latency", 150)} ms` +
                `${withoutBrotli ? ", without brotli" : ""}${cpuNote}: ` +
                `${(bytes / 1024).toFixed(0)} KB on the wire in ${firstRequests} requests, ` +
                `interactive after ${(interactive / 1000).toFixed(2)} s`);
    requests = 0;
    await page.close(); // one tab plays at a time
    const again = await newPage(context);
    await again.goto(link.url);
    await h.waitForFrames(again, 180000);
    await new Promise((r) => setTimeout(r, 1500));
    console.log(`repeat visit: ${requests} requests, interactive after ` +
                `${((await again.evaluate(() => window.brimful.firstFrameMs)) / 1000).toFixed(2)} s`);
  } finally {
    served.server.off("request", count);
    await context.close();
    await link.close();
    if (served !== env) await new Promise((done) => served.server.close(done));
  }
}

// Frame times in the page: from one animation frame to the next, with the balls alive and the game's
// own cost (engine, renderer) of the frame just drawn.
function sampleFramesInPage() {
  const b = window.brimful;
  const samples = window.crowdSamples = [];
  let last = performance.now(), frames = b.frames;
  const tick = (now) => {
    if (window.crowdSamples !== samples) return;
    if (b.frames !== frames) {
      const cost = b.frameCost;
      samples.push({ms: now - last, balls: b.ballCount, update: cost.update, render: cost.render});
      frames = b.frames;
      last = now;
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : NaN;
};
function frameTimes(label, samples) {
  const ms = samples.map((s) => s.ms);
  const at = (key) => quantile(samples.map((s) => s[key]), 0.5).toFixed(2);
  console.log(`${label}: ${samples.length} frames, frame time median ${quantile(ms, 0.5).toFixed(1)} ms, ` +
              `95th percentile ${quantile(ms, 0.95).toFixed(1)} ms, worst ${Math.max(...ms).toFixed(1)} ms; ` +
              `median engine ${at("update")} ms, renderer ${at("render")} ms`);
}

// Plays a level's stored solution and times every frame while it plays.
async function measureLevel(env, level) {
  const phone = await openSlowedPhone(env);
  try {
    // A first run writes the first level; the stored level is then set as a player who reached it.
    await h.reachLevel(phone.page, level);
    await phone.page.evaluate(sampleFramesInPage);
    await phone.finger.play(h.readSolution(level));
    // A slow machine may not see the level decided in time: the frames drawn so far still count.
    await h.waitFor(phone.page, () => window.brimful.lastResult !== null || window.brimful.ballCount === 0,
                    null, option("--seconds", 60) * 1000).catch(() => {});
    const samples = await phone.page.evaluate(() => window.crowdSamples);
    const result = await phone.page.evaluate(() => window.brimful.lastResult);
    const peak = Math.max(...samples.map((s) => s.balls));
    console.log(`level ${level} played from its solution at ratio ${phoneOptions.deviceScaleFactor}${cpuNote}, ` +
                `${phoneOptions.viewport.width}x${phoneOptions.viewport.height}: ${result ? result.result : "undecided"}` +
                `${result ? `, score ${result.score}` : ""}, peak ${peak} balls`);
    frameTimes("  whole play", samples);
    const crowded = samples.filter((s) => s.balls >= peak / 2);
    frameTimes(`  frames with ${Math.ceil(peak / 2)} balls or more`, crowded);
  } finally {
    await phone.context.close();
  }
}

// Fills the playfield to each count (kept topped up) and times the frames at each.
async function measureCrowds(env, counts) {
  const phone = await openSlowedPhone(env);
  try {
    await h.waitFor(phone.page, () => window.brimful.currentLevel !== null);
    for (const count of counts) {
      await phone.page.evaluate(async ({count}) => {
        const b = window.brimful;
        const topUp = () => { const missing = count - b.ballCount; if (missing > 0) b.spawnBalls(missing); };
        const begin = performance.now();
        await new Promise((done) => {
          const tick = () => { topUp(); if (performance.now() - begin < 1000) requestAnimationFrame(tick); else done(); };
          requestAnimationFrame(tick);
        });
        window.crowdTopUp = topUp;
        const keep = () => { if (window.crowdTopUp === topUp) { topUp(); requestAnimationFrame(keep); } };
        requestAnimationFrame(keep);
      }, {count, seconds});
      await phone.page.evaluate(sampleFramesInPage);
      await new Promise((r) => setTimeout(r, seconds * 1000));
      const samples = await phone.page.evaluate(() => { const s = window.crowdSamples; window.crowdSamples = null;
                                                       window.crowdTopUp = null; return s; });
      const balls = samples.map((s) => s.balls);
      frameTimes(`${count} balls (mean ${(balls.reduce((a, x) => a + x, 0) / balls.length).toFixed(0)}) ` +
                 `at ratio ${phoneOptions.deviceScaleFactor}${cpuNote}`, samples);
    }
  } finally {
    await phone.context.close();
  }
}

(async () => {
  const env = await h.launch();
  try {
    if (process.argv.includes("--level")) return await measureLevel(env, option("--level", 0));
    const crowd = process.argv.indexOf("--crowd");
    if (crowd >= 0) return await measureCrowds(env, process.argv[crowd + 1].split(",").map(Number));
    await visits(env);
    const firstFrames = [];
    for (let i = 0; i < runs; ++i) {
      const context = await env.browser.newContext(phoneOptions);
      const page = await newPage(context);
      await page.goto(env.url);
      await h.waitForFrames(page);
      firstFrames.push(await page.evaluate(() => window.brimful.firstFrameMs));
      await context.close();
    }
    console.log(`cold start on loopback${cpuNote}, first frame (ms from navigation, ${runs} fresh loads): median ${median(firstFrames).toFixed(0)}, ` +
                `min ${Math.min(...firstFrames).toFixed(0)}, max ${Math.max(...firstFrames).toFixed(0)}`);
    if (process.argv.includes("--load-only")) return;

    const phone = await openSlowedPhone(env);
    await h.waitFor(phone.page, () => window.brimful.currentLevel !== null);
    const result = await phone.page.evaluate(async ({balls, seconds}) => {
      const b = window.brimful;
      const topUp = () => { const missing = balls - b.ballCount; if (missing > 0) b.spawnBalls(missing); };
      topUp();
      await new Promise((r) => setTimeout(r, 500));
      const counts = [], updates = [], renders = [], quads = [];
      let frames = 0;
      const begin = performance.now();
      const startFrames = b.frames;
      await new Promise((done) => {
        const tick = () => {
          ++frames;
          topUp();
          counts.push(b.ballCount);
          const cost = b.frameCost;
          updates.push(cost.update);
          renders.push(cost.render);
          quads.push(cost.quads);
          if (performance.now() - begin < seconds * 1000) requestAnimationFrame(tick); else done();
        };
        requestAnimationFrame(tick);
      });
      const elapsed = (performance.now() - begin) / 1000;
      const mean = (v) => v.reduce((a, x) => a + x, 0) / v.length;
      return {fps: (b.frames - startFrames) / elapsed, pageFps: frames / elapsed, meanBalls: mean(counts),
              minBalls: Math.min(...counts), updateMs: mean(updates), renderMs: mean(renders), quads: mean(quads)};
    }, {balls, seconds});
    console.log(`${phoneOptions.viewport.width}x${phoneOptions.viewport.height} at ratio ${phoneOptions.deviceScaleFactor}${cpuNote}, ` +
                `${balls} balls in flight (mean ${result.meanBalls.toFixed(0)}, min ${result.minBalls}) over ${seconds} s: ` +
                `${result.fps.toFixed(1)} frames per second; per frame: engine ${result.updateMs.toFixed(2)} ms, ` +
                `renderer ${result.renderMs.toFixed(2)} ms, ${result.quads.toFixed(0)} quads`);
    await phone.context.close();
  } finally {
    await env.close();
  }
})().catch((e) => {
  console.error(`measure: ${e.message}`);
  process.exit(1);
});
