// The local server's byte ranges: a download resumed after a broken connection asks for the bytes it
// still lacks, and gets exactly those, of the representation it is sent (the file, or the compressed
// copy the request takes); what the server does not serve as a range is sent whole.
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const {start} = require("../server.js");

const FILE = Buffer.from(Array.from({length: 1000}, (_, i) => (i * 7) % 251));
const BROTLI = zlib.brotliCompressSync(Buffer.alloc(4000, 3));
let root, server, base;
before(async () => {
  root = fs.mkdtempSync(path.join(os.tmpdir(), "brimful-range-"));
  fs.writeFileSync(path.join(root, "brimful.0123456789ab.wasm"), FILE);
  fs.writeFileSync(path.join(root, "packed.data"), Buffer.alloc(4000, 3));
  fs.writeFileSync(path.join(root, "packed.data.br"), BROTLI);
  ({server, url: base} = await start({root, port: 0}));
});
after(async () => {
  await new Promise((done) => server.close(done));
  fs.rmSync(root, {recursive: true, force: true});
});

function get(name, headers) {
  return new Promise((done, fail) => {
    http.get(new URL(name, base), {headers}, (response) => {
      const chunks = [];
      response.on("data", (c) => chunks.push(c));
      response.on("end", () => done({status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks)}));
    }).on("error", fail);
  });
}
const WASM = "brimful.0123456789ab.wasm";

test("one range is answered 206 with those bytes and where they lie", async () => {
  const cases = [["bytes=0-9", 0, 9], ["bytes=400-", 400, 999], ["bytes=990-5000", 990, 999], ["bytes=-25", 975, 999],
                 ["bytes=999-999", 999, 999]];
  for (const [range, first, last] of cases) {
    const r = await get(WASM, {"Range": range, "Accept-Encoding": "identity"});
    assert.equal(r.status, 206, range);
    assert.equal(r.headers["content-range"], `bytes ${first}-${last}/${FILE.length}`, range);
    assert.equal(Number(r.headers["content-length"]), last - first + 1, range);
    assert.deepEqual(r.body, FILE.subarray(first, last + 1), range);
  }
});

test("a range past the end is refused 416 with the file's size", async () => {
  for (const range of ["bytes=1000-", "bytes=5000-6000", "bytes=-0"]) {
    const r = await get(WASM, {"Range": range});
    assert.equal(r.status, 416, range);
    assert.equal(r.headers["content-range"], `bytes */${FILE.length}`, range);
    assert.equal(r.body.length, 0, range);
  }
});

test("what is not served as one range is sent whole", async () => {
  const {headers: {etag}} = await get(WASM, {});
  const cases = [[{"Range": "bytes=0-1,5-6"}, "several ranges"], [{"Range": "items=0-5"}, "another unit"],
                 [{"Range": "bytes=9-3"}, "an end before the start"], [{"Range": "bytes=-"}, "no numbers"],
                 [{"Range": "bytes=10-", "If-Range": '"another-version"'}, "an If-Range for another version"]];
  for (const [headers, name] of cases) {
    const r = await get(WASM, headers);
    assert.equal(r.status, 200, name);
    assert.equal(r.headers["content-range"], undefined, name);
    assert.deepEqual(r.body, FILE, name);
  }
  const same = await get(WASM, {"Range": "bytes=10-", "If-Range": etag});
  assert.equal(same.status, 206, "an If-Range for this version");
  assert.deepEqual(same.body, FILE.subarray(10));
  assert.equal((await get(WASM, {})).headers["accept-ranges"], "bytes", "ranges are offered");
});

test("a range counts bytes of the representation sent: the compressed copy, or the file itself", async () => {
  const packed = await get("packed.data", {"Range": "bytes=5-", "Accept-Encoding": "br"});
  assert.equal(packed.status, 206);
  assert.equal(packed.headers["content-encoding"], "br");
  assert.equal(packed.headers["content-range"], `bytes 5-${BROTLI.length - 1}/${BROTLI.length}`);
  assert.deepEqual(packed.body, BROTLI.subarray(5));
  // A browser asks for the file itself when it sends a range (fetch adds Accept-Encoding: identity).
  const plain = await get("packed.data", {"Range": "bytes=3990-", "Accept-Encoding": "identity"});
  assert.equal(plain.status, 206);
  assert.equal(plain.headers["content-encoding"], undefined);
  assert.deepEqual(plain.body, Buffer.alloc(10, 3));
});
