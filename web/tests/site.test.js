// The built page as a phone installs it: the manifest's promises, icons of the sizes it names,
// and a service worker whose offline list names files that are there.
"use strict";
const {test} = require("node:test");
const assert = require("node:assert/strict");
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const {SITE} = require("./harness.js");

const read = (name) => fs.readFileSync(path.join(SITE, name));

// Width and height from a PNG's header, or null when the bytes are not a PNG.
function pngSize(bytes) {
  const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
  if (bytes.length < 24 || !bytes.subarray(0, 8).equals(signature) || bytes.toString("ascii", 12, 16) !== "IHDR") return null;
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

test("the manifest installs a full-screen portrait game with its icons", () => {
  const manifest = JSON.parse(read("manifest.webmanifest"));
  assert.equal(manifest.name, "Brimful");
  assert.ok(["fullscreen", "standalone"].includes(manifest.display));
  assert.equal(manifest.orientation, "portrait");
  const purposes = new Set();
  for (const icon of manifest.icons) {
    assert.equal(pngSize(read(icon.src)), icon.sizes, icon.src);
    purposes.add(`${icon.purpose} ${icon.sizes}`);
  }
  for (const wanted of ["any 192x192", "any 512x512", "maskable 512x512"]) assert.ok(purposes.has(wanted), wanted);
});

test("the page links the manifest and icons that exist", () => {
  const html = read("index.html").toString();
  const links = [...html.matchAll(/<link [^>]*href="([^"]+)"/g)].map((m) => m[1]);
  assert.ok(links.includes("manifest.webmanifest"));
  for (const link of links) assert.ok(fs.existsSync(path.join(SITE, link)), link);
});

test("the service worker keeps every file the game needs offline, under a version of their contents", () => {
  const worker = read("sw.js").toString();
  const shell = JSON.parse(worker.match(/const SHELL = (\[.*\]);/)[1]);
  for (const name of ["index.html", "manifest.webmanifest"]) assert.ok(shell.includes(name), name);
  for (const kind of ["js", "wasm", "data"])
    assert.ok(shell.some((name) => new RegExp(`^brimful\\.[0-9a-f]{12}\\.${kind}$`).test(name)), kind);
  for (const name of shell) if (name !== "./") assert.ok(fs.existsSync(path.join(SITE, name)), name);
  assert.match(worker, /const VERSION = "[0-9a-f]{16}";/);
});

// The names and sizes the page's loader was given, read back from the built page.
function gameFiles() {
  const html = read("index.html").toString();
  return JSON.parse(html.match(/const FILES = (\{.*?\});/)[1]);
}

test("the game's files carry a hash of their contents, and the page names them with their sizes", () => {
  const files = gameFiles();
  for (const kind of ["js", "wasm", "data"]) {
    const {name, size} = files[kind];
    const bytes = read(name);
    assert.equal(bytes.length, size, name);
    const hash = crypto.createHash("sha256").update(bytes).digest("hex").slice(0, 12);
    assert.equal(name, `brimful.${hash}.${kind}`);
  }
});

test("every file that compresses has gzip and brotli copies of the same bytes", () => {
  for (const name of fs.readdirSync(SITE)) {
    if (name.endsWith(".gz") || name.endsWith(".br") || name.endsWith(".png")) continue;
    const bytes = read(name);
    assert.ok(zlib.gunzipSync(read(name + ".gz")).equals(bytes), name + ".gz");
    assert.ok(zlib.brotliDecompressSync(read(name + ".br")).equals(bytes), name + ".br");
    assert.ok(read(name + ".gz").length < bytes.length, name);
  }
});

test("the page's data holds the game's scenes and levels and no solution scripts", () => {
  const data = read(gameFiles().js.name).toString();
  // The package's list in the script, its keys quoted or not (the minifier drops the quotes).
  const packed = [...data.matchAll(/"?filename"?:"([^"]+)"/g)].map((m) => m[1]);
  assert.ok(packed.includes("/content/scenes/game.json"));
  assert.ok(packed.some((name) => name.startsWith("/content/levels/")));
  assert.deepEqual(packed.filter((name) => name.includes("solution")), []);
});
