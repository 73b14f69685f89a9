// What the end-to-end tests share: the built site served on the loopback address, Debian's
// Chromium driven by playwright-core with a phone's screen and touch, and fingers that play input
// scripts (world coordinates) through the page's real touch events.
"use strict";
const fs = require("fs");
const path = require("path");
const {chromium} = require("playwright-core");
const {start} = require("../server.js");

const SITE = process.env.BRIMFUL_WEB_SITE || path.join(__dirname, "..", "..", "build", "web", "site");
const CONTENT = path.join(__dirname, "..", "..", "content");
const PHONE = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// The Chromium on PATH (Debian's), or the one BRIMFUL_CHROMIUM names.
function findChromium() {
  if (process.env.BRIMFUL_CHROMIUM) return process.env.BRIMFUL_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch (e) {
        // not here
      }
    }
  }
  throw new Error("no chromium on PATH: install Debian's chromium (scripts/web --install)");
}

// Phones only let audio start inside a gesture; the tests hold the browser to the same rule.
const LAUNCH_ARGS = ["--autoplay-policy=user-gesture-required", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];

async function launch() {
  if (!fs.existsSync(path.join(SITE, "brimful.wasm"))) throw new Error(`no build at ${SITE}: run scripts/web --build`);
  const {server, url} = await start({root: SITE, port: 0});
  const browser = await chromium.launch({executablePath: findChromium(), headless: true, args: LAUNCH_ARGS});
  return {
    url, browser,
    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
    }
  };
}

// A fresh phone (its own storage) with the game's page open and showing frames.
async function openPhone(env, {initScript, contextOptions = PHONE} = {}) {
  const context = await env.browser.newContext(contextOptions);
  if (initScript) await context.addInitScript(initScript);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(env.url);
  await waitForFrames(page);
  return {context, page, errors, finger: await Finger.attach(page)};
}

async function waitForFrames(page, timeout = 20000) {
  await page.waitForFunction(() => window.brimful && (window.brimful.ready || window.brimful.error), null, {timeout});
  const error = await page.evaluate(() => window.brimful.error);
  if (error) throw new Error(`the game did not start: ${error}`);
}

// Waits until fn(page state) is true; the state is read with the given expression in the page.
async function waitFor(page, predicate, arg, timeout = 20000) {
  return page.waitForFunction(predicate, arg, {timeout, polling: 50});
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// One finger on the touch screen, through Chromium's own touch events (the page sees touchstart,
// touchmove and touchend as on a phone).
class Finger {
  static async attach(page) {
    const finger = new Finger();
    finger.page = page;
    finger.cdp = await page.context().newCDPSession(page);
    return finger;
  }
  async send(type, point) {
    await this.cdp.send("Input.dispatchTouchEvent",
                        {type, touchPoints: point ? [{x: point.x, y: point.y, id: 0, radiusX: 1, radiusY: 1}] : []});
  }
  down(point) { return this.send("touchStart", point); }
  move(point) { return this.send("touchMove", point); }
  up() { return this.send("touchEnd", null); }
  async tap(point) {
    await this.down(point);
    await sleep(60);
    await this.up();
  }
  async toPage(world) {
    const point = await this.page.evaluate(([x, y]) => window.brimful.worldToPage(x, y), world);
    if (!point) throw new Error(`no page point for world point ${world}`);
    return point;
  }
  // Taps the showing button that calls the operation.
  async tapButton(operation, timeout = 10000) {
    const handle = await waitFor(this.page, (op) => window.brimful.buttonPosition(op), operation, timeout);
    await this.tap(await handle.jsonValue());
  }
  // Plays an input script: strokes move the finger along their points over their time, presses
  // hold it still, waits wait.
  async play(script) {
    for (const step of script.steps) {
      if (step.wait !== undefined) {
        await sleep(step.wait * 1000);
      } else if (step.stroke) {
        await this.stroke(step.stroke, step.seconds === undefined ? 0.3 : step.seconds);
      } else if (step.press) {
        const at = await this.toPage(step.press);
        await this.down(at);
        await sleep((step.seconds === undefined ? 1 : step.seconds) * 1000);
        await this.up();
      }
    }
  }
  async stroke(points, seconds) {
    const page = [];
    for (const p of points) page.push(await this.toPage(p));
    const lengths = [0];
    for (let i = 1; i < page.length; ++i)
      lengths.push(lengths[i - 1] + Math.hypot(page[i].x - page[i - 1].x, page[i].y - page[i - 1].y));
    const total = lengths[lengths.length - 1];
    const along = (fraction) => {
      const d = fraction * total;
      let i = 1;
      while (i < page.length - 1 && lengths[i] < d) ++i;
      const span = lengths[i] - lengths[i - 1];
      const t = span > 0 ? (d - lengths[i - 1]) / span : 1;
      return {x: page[i - 1].x + (page[i].x - page[i - 1].x) * t, y: page[i - 1].y + (page[i].y - page[i - 1].y) * t};
    };
    await this.down(page[0]);
    const begin = Date.now();
    for (;;) {
      await sleep(16);
      const fraction = Math.min((Date.now() - begin) / (seconds * 1000), 1);
      await this.move(total > 0 ? along(fraction) : page[0]);
      if (fraction >= 1) break;
    }
    await this.up();
  }
}

function readSolution(level) {
  const name = `level-${String(level).padStart(2, "0")}.json`;
  return JSON.parse(fs.readFileSync(path.join(CONTENT, "solutions", name), "utf8"));
}

module.exports = {launch, openPhone, waitForFrames, waitFor, sleep, readSolution, PHONE, SITE, findChromium, LAUNCH_ARGS};
