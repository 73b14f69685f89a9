// The game's code compiles while it arrives, and downloads that do not finish: a connection that stalls part-way is asked again for the bytes still
// missing (a Range request), after a pause that grows each time; a file that stalls every time is
// named with a Retry button, and Retry goes on from the bytes already there. The server here is the
// project's own, in front of which the test stalls the game's code as a dead link would: the answer
// stops, the connection stays open.
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const http = require("http");
const path = require("path");
const h = require("./harness.js");
const {handler} = require("../server.js");

// The page waits this long for bytes before it asks again, and pauses this long before its first
// retry (doubling after each): far shorter than on a phone, so the test runs quickly, yet long
// enough that a busy machine's page reads the bytes that came before it gives up on them.
const STALL_MS = 1500, PAUSE_MS = 300;

let env;
before(async () => { env = await h.launch(); });
after(async () => { if (env) await env.close(); });

// The built site, with the game's code answered by `stall(request, index)` while it returns true
// (index counts the code's requests from 0); every request for the code is recorded. Once the game
// plays, the offline copy's worker may ask for the code too: counts of the page's own requests come
// from the page.
async function stallingSite(stall) {
  const root = fs.realpathSync(h.SITE);
  const serve = handler(root);
  const wasm = fs.readdirSync(root).find((name) => /^brimful\.[0-9a-f]+\.wasm$/.test(name));
  const bytes = fs.readFileSync(path.join(root, wasm));
  const requests = [], held = new Set();
  const server = http.createServer((request, response) => {
    if (!request.url.includes(wasm)) return serve(request, response);
    const index = requests.length;
    requests.push({range: request.headers.range || null, at: performance.now()});
    if (!stall(request, index, response, bytes)) return serve(request, response);
    held.add(response);
    return undefined;
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  return {
    url: `http://127.0.0.1:${server.address().port}/`, requests, size: bytes.length,
    close: () => new Promise((done) => {
      for (const r of held) r.destroy();
      server.closeAllConnections();
      server.close(done);
    })
  };
}
// The head of an answer for the code, then `count` of its bytes, then nothing more.
function sendPart(response, bytes, count) {
  response.writeHead(200, {"Content-Type": "application/wasm", "Content-Length": bytes.length});
  if (count > 0) response.write(bytes.subarray(0, count));
}
const downloads = (page) => page.evaluate(() => window.brimfulDownloads);
// Records every value the loading bar shows, for checking it never goes back.
async function watchBar(page) {
  await page.evaluate(() => {
    const loading = document.getElementById("loading");
    window.__bar = [];
    new MutationObserver(() => window.__bar.push(Number(loading.getAttribute("aria-valuenow"))))
      .observe(loading, {attributes: true, attributeFilter: ["aria-valuenow"]});
  });
}
function assertNeverBack(seen) {
  for (let i = 1; i < seen.length; ++i) assert.ok(seen[i] >= seen[i - 1], `the bar never goes back: ${seen.join(" ")}`);
}

test("a download that stalls part-way is asked for the rest and the game starts", async (t) => {
  // The server sends the missing bytes, or (one that does not serve ranges) the whole file again,
  // of which the page skips what it has.
  for (const ignoresRange of [false, true]) {
    await t.test(ignoresRange ? "a server that ignores the range" : "the server sends the range", async () => {
      let sent = 0;
      const site = await stallingSite((request, index, response, bytes) => {
        if (index > 0) {
          if (ignoresRange) delete request.headers.range;
          return false;
        }
        sent = Math.floor(bytes.length * 0.4);
        sendPart(response, bytes, sent);
        return true;
      });
      const context = await env.browser.newContext(h.PHONE);
      try {
        const page = await context.newPage();
        const errors = [];
        page.on("pageerror", (e) => errors.push(e.message));
        await page.goto(`${site.url}?stallTimeout=${STALL_MS}&retryPause=${PAUSE_MS}`, {waitUntil: "domcontentloaded"});
        await watchBar(page);
        await h.waitFor(page, () => window.brimfulDownloads.wasm.requests >= 2);
        await h.waitForFrames(page);
        assert.equal(site.requests[0].range, null);
        assert.equal(site.requests[1].range, `bytes=${sent}-`, "the second request asks only for the missing bytes");
        assert.ok(site.requests[1].at - site.requests[0].at >= STALL_MS + PAUSE_MS - 100, "after the stall and a pause");
        const wasm = (await downloads(page)).wasm;
        assert.deepEqual([wasm.received, wasm.state, wasm.requests], [site.size, "done", 2]);
        assert.equal(await page.evaluate(() => document.getElementById("notice").hidden), true, "no notice");
        assert.equal(await page.evaluate(() => window.brimful.glyphsCameBaked), true, "the packed glyphs were read");
        await h.frames(page, 3);
        assertNeverBack(await page.evaluate(() => window.__bar));
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
        await site.close();
      }
    });
  }
});

test("a connection that stays dead: three more requests, then the file is named and Retry resumes", async () => {
  let sent = 0, dead = true;
  const site = await stallingSite((request, index, response, bytes) => {
    if (!dead) return false;
    if (index === 0) {
      sent = Math.floor(bytes.length * 0.3);
      sendPart(response, bytes, sent);
    } else if (index === 1) {
      // no answer at all
    } else {
      sendPart(response, bytes, 0);
    }
    return true;
  });
  const context = await env.browser.newContext(h.PHONE);
  try {
    const page = await context.newPage();
    await page.goto(`${site.url}?stallTimeout=${STALL_MS}&retryPause=${PAUSE_MS}`);
    await h.waitFor(page, () => !document.getElementById("notice").hidden, null, 60000);
    const text = await page.evaluate(() => document.getElementById("notice-text").textContent);
    assert.match(text, /brimful\.[0-9a-f]+\.wasm: the connection stalled/);
    assert.equal(await page.evaluate(() => document.getElementById("notice-button").textContent), "Retry");
    const wasm = (await downloads(page)).wasm;
    assert.deepEqual([wasm.state, wasm.requests, wasm.received], ["failed", 4, sent], "the first request and three more");
    assert.equal(site.requests.length, 4);
    for (const r of site.requests.slice(1)) assert.equal(r.range, `bytes=${sent}-`, "each asks for the missing bytes");
    // Each retry waits for the stall, then a pause twice the one before (seen at the server, whose
    // clock may see two requests a little closer than the page sent them).
    for (let i = 1; i < 4; ++i) {
      const gap = site.requests[i].at - site.requests[i - 1].at;
      assert.ok(gap >= STALL_MS + PAUSE_MS * 2 ** (i - 1) - 100, `retry ${i} came ${gap.toFixed(0)} ms after the last`);
    }
    const received = await page.evaluate(() => Number(document.getElementById("loading").getAttribute("aria-valuenow")));
    assert.ok(received > 0 && received < 100, `the bar keeps what came (${received})`);

    // The link comes back: Retry goes on from the bytes already there.
    dead = false;
    await watchBar(page);
    await page.click("#notice-button");
    await h.waitForFrames(page);
    assert.equal(site.requests[4].range, `bytes=${sent}-`, "Retry resumes, not starts over");
    assert.deepEqual([(await downloads(page)).wasm.received, (await downloads(page)).wasm.requests], [site.size, 5]);
    assertNeverBack([received, ...(await page.evaluate(() => window.__bar))]);
  } finally {
    await context.close();
    await site.close();
  }
});

test("the game's code is compiled while it arrives, not after the last byte", async () => {
  let rest = null;
  const site = await stallingSite((request, index, response, bytes) => {
    if (index > 0) return false;
    sendPart(response, bytes, half);
    rest = () => response.end(bytes.subarray(half));
    return true;
  });
  const half = Math.floor(site.size / 2);
  const context = await env.browser.newContext(h.PHONE);
  try {
    await context.addInitScript(() => {
      const compile = WebAssembly.compileStreaming;
      window.__compile = {started: false, done: false};
      WebAssembly.compileStreaming = function (source) {
        window.__compile.started = true;
        return compile.call(WebAssembly, source).then((module) => { window.__compile.done = true; return module; });
      };
    });
    const page = await context.newPage();
    // No stall is noticed while the test holds the second half back.
    await page.goto(`${site.url}?stallTimeout=600000`, {waitUntil: "domcontentloaded"});
    await h.waitFor(page, (n) => window.brimfulDownloads.wasm.received === n, half);
    assert.deepEqual(await page.evaluate(() => window.__compile), {started: true, done: false},
                     "compiling with half the code here");
    assert.equal(await page.evaluate(() => window.Module.wasmBinary), undefined, "the code is not held whole");
    rest();
    await h.waitForFrames(page);
    assert.equal(await page.evaluate(() => window.__compile.done), true);
    assert.equal((await downloads(page)).wasm.requests, 1, "one request");
  } finally {
    await context.close();
    await site.close();
  }
});
