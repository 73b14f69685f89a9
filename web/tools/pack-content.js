// Copies the game's content files for the page's data with the whitespace between their tokens left
// out: half the bytes for the page to read and parse at start, and every token (numbers as written,
// every key, in order) exactly as in the file, so the game reads the same content the native build
// checks. Writes the stamp file last, once every file is there.
// Usage: node pack-content.js OUT_DIR STAMP SOURCE_DIR...   (each SOURCE_DIR's files go to OUT_DIR/<its name>)
"use strict";
const fs = require("fs");
const path = require("path");

// The JSON text without the whitespace outside its strings; throws on text that is not JSON's
// tokens (an unclosed string), which the game's own check would refuse anyway.
function squeeze(text) {
  let out = "", inString = false, escaped = false;
  for (const c of text) {
    if (inString) {
      out += c;
      if (escaped) escaped = false;
      else if (c === "\\") escaped = true;
      else if (c === '"') inString = false;
    } else if (c === '"') {
      inString = true;
      out += c;
    } else if (c !== " " && c !== "\n" && c !== "\r" && c !== "\t") {
      out += c;
    }
  }
  if (inString) throw new Error("a string is not closed");
  return out;
}

if (require.main === module) {
  const [out, stamp, ...sources] = process.argv.slice(2);
  if (!out || !stamp || sources.length === 0) {
    console.error("usage: node pack-content.js OUT_DIR STAMP SOURCE_DIR...");
    process.exit(2);
  }
  for (const source of sources) {
    const to = path.join(out, path.basename(source));
    fs.rmSync(to, {recursive: true, force: true});
    fs.mkdirSync(to, {recursive: true});
    for (const name of fs.readdirSync(source)) {
      const from = path.join(source, name);
      if (!fs.statSync(from).isFile()) continue;
      const text = fs.readFileSync(from, "utf8");
      try {
        fs.writeFileSync(path.join(to, name), name.endsWith(".json") ? squeeze(text) : text);
      } catch (e) {
        console.error(`pack-content: ${from}: ${e.message}`);
        process.exit(1);
      }
    }
  }
  fs.writeFileSync(stamp, "");
}

module.exports = {squeeze};
