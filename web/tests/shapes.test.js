// Every screen shape: on phones of two sizes every button the player can press on every screen is a
// fingertip wide and every text readable; a 20:9 phone shows no bands; a phone on its side asks to be
// turned upright and, turned back, goes on where it was. Buttons and texts are listed by the game
// itself, so screens and switches added later are measured too.
"use strict";
const zlib = require("zlib");
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const h = require("./harness.js");

const MIN_TARGET = 48; // CSS pixels: a fingertip
const MIN_TEXT = 12;   // CSS pixels
const LEVEL_SECONDS = 120;

const phoneOf = (width, height) => ({...h.PHONE, viewport: {width, height}});
// Past the tutorial levels, where every screen of the start of a level is offered.
const PAST_TUTORIALS = `if (!localStorage.getItem("HasEverPlayedBefore")) {
  localStorage.setItem("HasEverPlayedBefore", JSON.stringify("true"));
  localStorage.setItem("CurrentLevel", "3");
}`;
const open = (width, height) => h.openPhone(env, {initScript: PAST_TUTORIALS, contextOptions: phoneOf(width, height)});

let env;
before(async () => { env = await h.launch(); });
after(async () => { if (env) await env.close(); });

const sizes = (page) => page.evaluate(() => window.brimful.interfaceSizes());
const waitForLevel = (page) => h.waitFor(page, () => window.brimful.currentLevel !== null);

// Measures the screen as it shows now; every element too small is reported by its path.
async function measure(page, screen, seen) {
  const list = await sizes(page);
  const small = [];
  for (const e of list) {
    if (e.kind === "button" && (e.width < MIN_TARGET - 0.05 || e.height < MIN_TARGET - 0.05))
      small.push(`${screen}: button ${e.path} is ${e.width} x ${e.height} CSS px`);
    if (e.kind === "text" && e.height < MIN_TEXT - 0.05) small.push(`${screen}: text ${e.path} is ${e.height} CSS px`);
    seen.add(`${e.kind} ${e.path}`);
  }
  assert.ok(list.some((e) => e.kind === "button"), `${screen}: no button is listed`);
  assert.ok(list.some((e) => e.kind === "text"), `${screen}: no text is listed`);
  return small;
}

for (const [width, height] of [[360, 640], [390, 844]]) {
  test(`every touch target and text on a ${width}x${height} phone is large enough`, async (t) => {
    const phone = await open(width, height);
    const {page, finger} = phone;
    const small = [];
    const seen = new Set();
    const visit = async (screen, show) => {
      await t.test(screen, async () => {
        if (show) await show();
        await h.waitClock(page, 0.8); // panels slide and fade in
        small.push(...(await measure(page, screen, seen)));
      });
    };
    try {
      await waitForLevel(page);
      // Level 3 brings the first gate: its card shows over the level until a tap closes it.
      await visit("a new piece's card");
      await finger.tapButton("PieceIntroUI.Close");
      await h.waitClock(page, 0.3);
      await visit("the start of a level");
      await visit("the settings bar open", () => finger.tapButton("SettingsUIPanel.InteractWithBar"));
      await finger.tapButton("SettingsUIPanel.InteractWithBar");
      await visit("the level map", () => finger.tapButton("LevelMapUI.Open"));
      await visit("the shop", () => finger.tapButton("ShopUI.Open"));
      await finger.tapButton("ShopUI.Close");
      await h.waitClock(page, 0.5);
      await finger.tapButton("LevelMapUI.Close");
      await h.waitClock(page, 0.5);
      await visit("play", () => finger.tapButton("StartGameUIPanel.StartGame"));
      await visit("the pause panel", () => finger.tapButton("PauseUIPanel.Pause"));
      await finger.tapButton("PauseUIPanel.Resume");
      await visit("the lose panel", async () => {
        // Restarted, the level is lost by firing without a line.
        await finger.tapButton("GameStateChangerUI.RestartLevel");
        await h.waitClock(page, 0.5);
        await finger.play({steps: [{press: [0, -2], seconds: 6.0}]});
        await h.waitFor(page, () => window.brimful.lastResult !== null, null, LEVEL_SECONDS * 1000);
        await h.waitFor(page, () => window.brimful.buttonPosition("LostUIPanel.RestartLevel") !== null);
      });
      await visit("the win panel", async () => {
        await finger.tapButton("LostUIPanel.RestartLevel");
        await h.waitClock(page, 0.5);
        await finger.play(h.readSolution(3));
        await h.waitFor(page, () => window.brimful.lastResult && window.brimful.lastResult.result === "won", null,
                        LEVEL_SECONDS * 1000);
        await h.waitFor(page, () => window.brimful.buttonPosition("WinUIPanel.ContinueGame") !== null);
        await h.waitClock(page, 1.5);
      });
      assert.deepEqual(small, [], small.join("\n"));
      assert.ok([...seen].filter((e) => e.startsWith("button ")).length >= 15,
                `only these were pressable: ${[...seen].join(", ")}`);
      assert.deepEqual(phone.errors, []);
    } finally {
      await phone.context.close();
    }
  });
}

// The RGBA pixels of a PNG that Chromium wrote (8 bits a channel, colour with or without alpha).
function decodePng(buffer) {
  let offset = 8, width = 0, height = 0, channels = 4;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("ascii", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, "8 bits a channel");
      channels = body[9] === 6 ? 4 : 3;
    }
    if (type === "IDAT") data.push(body);
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  const prev = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      const predictor = [0, a, b, (a + b) >> 1, paeth][filter];
      row[i] = (line[i] + predictor) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = row[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? row[x * channels + 3] : 255;
    }
    row.copy(prev);
  }
  return {width, height, pixel: (x, y) => [...out.subarray((y * width + x) * 4, (y * width + x) * 4 + 3)]};
}

test("a 20:9 phone shows the game to every edge, with no bands", async () => {
  const phone = await open(360, 800);
  try {
    await waitForLevel(phone.page);
    await h.frames(phone.page, 3);
    const png = decodePng(await phone.page.screenshot({scale: "css"}));
    assert.equal(png.width, 360);
    // The bands were the renderer's bar colour (9, 12, 32) above and below a 360 x 640 playfield.
    const bar = [9, 12, 32];
    for (const [x, y] of [[180, 4], [180, 795], [4, 40], [355, 760], [180, 60], [180, 740]]) {
      const [r, g, b] = png.pixel(x, y);
      const isBar = Math.abs(r - bar[0]) <= 3 && Math.abs(g - bar[1]) <= 3 && Math.abs(b - bar[2]) <= 3;
      assert.ok(!isBar && r + g + b > 40, `(${x}, ${y}) is ${[r, g, b]}: a band, not the game`);
    }
    // The top bar sits at the top of the screen, not of the playfield.
    const settings = await phone.page.evaluate(() => window.brimful.buttonPosition("SettingsUIPanel.InteractWithBar"));
    assert.ok(settings && settings.y < 60, `the settings button is at ${JSON.stringify(settings)}`);
    // A touch lands on the world point drawn under it, also beyond the 9:16 playfield.
    const world = [0, 9.2];
    const at = await phone.finger.toPage(world);
    assert.ok(at.y > 0 && at.y < 80, `world ${world} is at ${JSON.stringify(at)}`);
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});

test("a phone on its side asks to be turned upright, and turned back plays on where it was", async () => {
  const phone = await open(390, 844);
  const {page, finger} = phone;
  try {
    await waitForLevel(page);
    await finger.tapButton("StartGameUIPanel.StartGame");
    const level = await page.evaluate(() => window.brimful.currentLevel);
    const starts = await page.evaluate(() => window.brimful.levelStarts);

    await page.setViewportSize({width: 844, height: 390});
    await h.frames(page, 5);
    const notice = (await sizes(page)).filter((e) => e.path.startsWith("Screens/Upright/"));
    assert.ok(notice.length >= 2, "the notice to turn the phone shows its words");
    for (const e of notice) assert.ok(e.height >= MIN_TEXT, `${e.path} is ${e.height} CSS px`);
    const clockBefore = await page.evaluate(() => window.brimful.clock.game);

    await page.setViewportSize({width: 390, height: 844});
    await h.frames(page, 5);
    assert.equal((await sizes(page)).filter((e) => e.path.startsWith("Screens/Upright/")).length, 0);
    // Play paused where it was: the same level, not set up again, game time stood still.
    assert.equal(await page.evaluate(() => window.brimful.currentLevel), level);
    assert.equal(await page.evaluate(() => window.brimful.levelStarts), starts);
    assert.ok(Math.abs((await page.evaluate(() => window.brimful.clock.game)) - clockBefore) < 1e-6);
    await finger.tapButton("PauseUIPanel.Resume");
    await h.waitClock(page, 0.3);
    assert.ok((await page.evaluate(() => window.brimful.clock.game)) > clockBefore, "play goes on");
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.context.close();
  }
});
