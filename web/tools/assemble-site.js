// Puts the page together beside the compiled game: copies the shell files, draws the icons, and
// writes the service worker with the list of files to keep offline and a version made from their
// contents. Usage: node assemble-site.js SOURCE_DIR OUT_DIR
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const {drawIcon, ICONS} = require("./make-icons.js");

const [source, out] = process.argv.slice(2);
if (!source || !out) {
  console.error("usage: node assemble-site.js SOURCE_DIR OUT_DIR");
  process.exit(2);
}
fs.mkdirSync(out, {recursive: true});
for (const name of fs.readdirSync(source)) {
  if (name !== "sw.js") fs.copyFileSync(path.join(source, name), path.join(out, name));
}
for (const [name, [size, maskable]] of Object.entries(ICONS)) {
  fs.writeFileSync(path.join(out, name), drawIcon(size, maskable));
}

const shell = ["./", "index.html", "brimful.js", "brimful.wasm", "brimful.data", "manifest.webmanifest",
               ...Object.keys(ICONS)];
const hash = crypto.createHash("sha256");
for (const name of shell.slice(1)) {
  const file = path.join(out, name);
  if (!fs.existsSync(file)) {
    console.error(`assemble-site: ${file} is missing`);
    process.exit(1);
  }
  hash.update(name).update(fs.readFileSync(file));
}
const worker = fs.readFileSync(path.join(source, "sw.js"), "utf8")
  .replace("@VERSION@", hash.digest("hex").slice(0, 16))
  .replace("@SHELL@", JSON.stringify(shell));
fs.writeFileSync(path.join(out, "sw.js"), worker);
