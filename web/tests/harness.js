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

// WebGL 2 without a GPU: Chromium's software renderer, asked for by name.
const LAUNCH_ARGS = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"];

async function launch() {
  if (!fs.existsSync(path.join(SITE, "sw.js"))) throw new Error(`no build at ${SITE}: run scripts/web --build`);
  const {server, url} = await start({root: SITE, port: 0});
  const browser = await chromium.launch({executablePath: findChromium(), headless: true, args: LAUNCH_ARGS});
  return {
    url, browser, server,
    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
    }
  };
}

// A player who has tapped the first run's title away (a new player's first tap is the title's).
const PAST_TITLE = `if (localStorage.getItem("FirstLevelStarted") === null) localStorage.setItem("FirstLevelStarted", "1");`;

// A fresh phone (its own storage) with the game's page open and showing frames; past the title
// unless `showTitle`.
async function openPhone(env, {initScript, contextOptions = PHONE, showTitle = false} = {}) {
  const context = await env.browser.newContext(contextOptions);
  if (!showTitle) await context.addInitScript(PAST_TITLE);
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

// Waits until the predicate, run in the page with the argument, returns something true; gives its value.
async function waitFor(page, predicate, arg, timeout = 20000) {
  return page.waitForFunction(predicate, arg, {timeout, polling: 50});
}

// Waits until the game has run the given number of frames more (a slow machine draws fewer frames
// a second, and touches are read once a frame).
async function frames(page, count = 2) {
  const from = await page.evaluate(() => window.brimful.frames);
  await waitFor(page, (target) => window.brimful.frames >= target, from + count, 30000);
}
// The engine's real clock: what the game counts as time, so scripts play as they were written
// however slowly the machine draws.
const clock = (page) => page.evaluate(() => window.brimful.clock.real);
async function waitClock(page, seconds) {
  const target = (await clock(page)) + seconds;
  await waitFor(page, (t) => window.brimful.clock.real >= t, target, seconds * 1000 * 20 + 10000);
}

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
  // Several fingers at once: every finger still on the screen, each {x, y, id}.
  async fingers(type, points) {
    await this.cdp.send("Input.dispatchTouchEvent",
                        {type, touchPoints: points.map((p) => ({x: p.x, y: p.y, id: p.id, radiusX: 1, radiusY: 1}))});
  }
  down(point) { return this.send("touchStart", point); }
  move(point) { return this.send("touchMove", point); }
  up() { return this.send("touchEnd", null); }
  async tap(point) {
    await this.down(point);
    await frames(this.page, 3);
    await this.up();
    await frames(this.page, 2);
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
  // Plays an input script as the simulator does: one finger event per frame of the game, timed on
  // the game's real clock (a stroke comes down at its first point, moves along its points over its
  // time and lifts the frame after; a press comes down, stays and lifts; a wait waits). The events
  // are the page's own touch events on the canvas, sent between the game's frames, so a slow
  // machine (software WebGL) plays the script exactly as a phone at any frame rate would.
  async play(script) {
    await this.page.evaluate(playInPage, script);
  }
}

// Runs in the page: the script player above.
function playInPage(script) {
  const canvas = document.getElementById("canvas");
  const game = window.brimful;
  const send = (type, world) => {
    const at = game.worldToPage(world[0], world[1]);
    const touch = new Touch({identifier: 0, target: canvas, clientX: at.x, clientY: at.y, radiusX: 1, radiusY: 1});
    const down = type === "touchend" ? [] : [touch];
    canvas.dispatchEvent(new TouchEvent(type, {bubbles: true, cancelable: true, changedTouches: [touch], touches: down,
                                               targetTouches: down}));
  };
  const along = (points, fraction) => {
    if (points.length < 2 || fraction <= 0) return points[0];
    if (fraction >= 1) return points[points.length - 1];
    const legs = points.slice(1).map((p, i) => Math.hypot(p[0] - points[i][0], p[1] - points[i][1]));
    let target = legs.reduce((a, b) => a + b, 0) * fraction;
    for (let i = 0; i < legs.length; ++i) {
      if (target <= legs[i] && legs[i] > 0)
        return [points[i][0] + (points[i + 1][0] - points[i][0]) * target / legs[i],
                points[i][1] + (points[i + 1][1] - points[i][1]) * target / legs[i]];
      target -= legs[i];
    }
    return points[points.length - 1];
  };
  return new Promise((done) => {
    let index = 0, phase = 0, time = 0, frame = game.frames, clock = game.clock.real;
    // Once per frame of the game: how long it was, then this frame's event.
    const step = () => {
      const seconds = game.clock.real - clock;
      clock = game.clock.real;
      for (;;) {
        if (index >= script.steps.length) return done();
        const s = script.steps[index];
        const length = s.seconds !== undefined ? s.seconds : s.wait !== undefined ? s.wait : s.stroke ? 0.3 : 1;
        if (s.wait !== undefined) {
          if (time + 1e-6 >= length) {
            ++index;
            time = 0;
            continue; // the next step may begin this very frame
          }
          time += seconds;
          return;
        }
        const points = s.stroke || [s.press];
        if (phase === 0) {
          send("touchstart", points[0]);
          phase = 1;
          time = 0;
          return;
        }
        if (phase === 2) {
          send("touchend", points[points.length - 1]);
          phase = 0;
          time = 0;
          ++index;
          return;
        }
        time += seconds;
        if (s.stroke) send("touchmove", along(points, length > 0 ? time / length : 1));
        if (time + 1e-6 >= length) phase = 2;
        return;
      }
    };
    const tick = () => {
      if (game.frames !== frame) {
        frame = game.frames;
        step();
        if (index >= script.steps.length) return done();
      }
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

function readSolution(level) {
  const name = `level-${String(level).padStart(2, "0")}.json`;
  return JSON.parse(fs.readFileSync(path.join(CONTENT, "solutions", name), "utf8"));
}

// A finger on a page opened some other way than openPhone.
const openFinger = (page) => Finger.attach(page);

// Boots the game, then reloads it as a player who has reached the level and met its pieces' cards,
// so a stored solution's first press plays; returns once that level is set up.
async function reachLevel(page, level) {
  await waitFor(page, () => window.brimful.currentLevel !== null);
  await page.evaluate((n) => {
    localStorage.setItem("CurrentLevel", String(n));
    for (const kind of ["Gate", "HiddenGate", "MovingGate", "Saw", "MovingSaw", "Wall", "Cups", "Cannons"])
      localStorage.setItem("PieceIntroSeen" + kind, "1");
  }, level);
  await page.reload();
  await waitForFrames(page);
  await waitFor(page, (n) => window.brimful.currentLevel === n, level);
}

module.exports = {PAST_TITLE, launch, reachLevel, openPhone, openFinger, waitForFrames, waitFor, frames, waitClock, readSolution, PHONE, SITE, findChromium, LAUNCH_ARGS};
