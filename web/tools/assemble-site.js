// Puts the page together from the compiled game: copies the game's files under names that carry a
// hash of their contents (so a browser may keep them for good), writes their names and sizes into
// the page's loader, draws the icons, writes the service worker with the list of files to keep
// offline and a version made from their contents, and writes a gzip and a brotli copy of every file
// that compresses, for the server to send in their place.
// Usage: node assemble-site.js SOURCE_DIR GAME_DIR OUT_DIR
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const {drawIcon, ICONS} = require("./make-icons.js");

const [source, game, out] = process.argv.slice(2);
if (!source || !game || !out) {
  console.error("usage: node assemble-site.js SOURCE_DIR GAME_DIR OUT_DIR");
  process.exit(2);
}
const digest = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");

fs.mkdirSync(out, {recursive: true});
for (const name of fs.readdirSync(out)) fs.rmSync(path.join(out, name), {recursive: true, force: true});

// The game's own files: brimful.js, brimful.wasm, brimful.data, each as brimful.HASH.EXT.
const files = {};
for (const kind of ["js", "wasm", "data"]) {
  const from = path.join(game, `brimful.${kind}`);
  if (!fs.existsSync(from)) {
    console.error(`assemble-site: ${from} is missing`);
    process.exit(1);
  }
  const bytes = fs.readFileSync(from);
  const name = `brimful.${digest(bytes).slice(0, 12)}.${kind}`;
  fs.writeFileSync(path.join(out, name), bytes);
  files[kind] = {name, size: bytes.length};
}

for (const name of fs.readdirSync(source)) {
  if (name === "sw.js" || name === "index.html") continue;
  fs.copyFileSync(path.join(source, name), path.join(out, name));
}
const page = fs.readFileSync(path.join(source, "index.html"), "utf8");
if (!page.includes("@GAME_FILES@")) {
  console.error("assemble-site: index.html has no @GAME_FILES@ for the loader");
  process.exit(1);
}
fs.writeFileSync(path.join(out, "index.html"), page.replace("@GAME_FILES@", JSON.stringify(files)));
for (const [name, [size, maskable]] of Object.entries(ICONS)) {
  fs.writeFileSync(path.join(out, name), drawIcon(size, maskable));
}

// What the page downloads on its first visit is what is kept offline (the larger icons are only for
// installing, which the browser fetches itself while online).
const shell = ["./", "index.html", files.js.name, files.wasm.name, files.data.name, "manifest.webmanifest",
               "icon-192.png"];
const hash = crypto.createHash("sha256");
for (const name of shell.slice(1)) hash.update(name).update(fs.readFileSync(path.join(out, name)));
const worker = fs.readFileSync(path.join(source, "sw.js"), "utf8")
  .replace("@VERSION@", hash.digest("hex").slice(0, 16))
  .replace("@SHELL@", JSON.stringify(shell));
fs.writeFileSync(path.join(out, "sw.js"), worker);

// Compressed copies where they save something (the PNG icons are compressed already).
for (const name of fs.readdirSync(out)) {
  if (name.endsWith(".png")) continue;
  const bytes = fs.readFileSync(path.join(out, name));
  const gzip = zlib.gzipSync(bytes, {level: 9});
  const brotli = zlib.brotliCompressSync(bytes, {
    params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}
  });
  if (gzip.length < bytes.length) fs.writeFileSync(path.join(out, name + ".gz"), gzip);
  if (brotli.length < bytes.length) fs.writeFileSync(path.join(out, name + ".br"), brotli);
}
