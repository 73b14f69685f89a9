// The content as the page's data holds it: the whitespace between JSON's tokens left out, and every
// token as written (a 1.0 stays a float for the game's reader, a repeated key stays for its check).
"use strict";
const {test} = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const {squeeze} = require("../tools/pack-content.js");

test("whitespace goes only between tokens; strings and numbers stay as written", () => {
  const cases = [['{ "a" : 1.0 ,\n\t"b": [ 1e-7, -0 ] }', '{"a":1.0,"b":[1e-7,-0]}'],
                 ['{"note": "two  words\\tand a \\"quoted \\" part"}', '{"note":"two  words\\tand a \\"quoted \\" part"}'],
                 ['[ "ends with a backslash \\\\", " after " ]', '["ends with a backslash \\\\"," after "]'],
                 ['{"k": 1,\r\n "k": 2}', '{"k":1,"k":2}'],
                 ['{"é ü": "★ \\u2605"}', '{"é ü":"★ \\u2605"}']];
  for (const [text, want] of cases) assert.equal(squeeze(text), want, text);
  assert.throws(() => squeeze('{"open": "never closed}'), /not closed/);
});

test("every content file reads back as the same value", () => {
  const root = path.join(__dirname, "..", "..", "content");
  for (const dir of ["scenes", "levels"]) {
    for (const name of fs.readdirSync(path.join(root, dir))) {
      const text = fs.readFileSync(path.join(root, dir, name), "utf8");
      const packed = squeeze(text);
      assert.deepEqual(JSON.parse(packed), JSON.parse(text), `${dir}/${name}`);
      assert.ok(!/\s/.test(packed.replace(/"(?:[^"\\]|\\.)*"/g, "")), `${dir}/${name}: whitespace left outside strings`);
    }
  }
});
