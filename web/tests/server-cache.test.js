// The local server on a phone's link: compressed copies sent to a browser that takes them,
// validators that let a browser keep what it has, and long lifetimes only for hashed names.
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const {start, accepted} = require("../server.js");

const HASHED = "brimful.0123456789ab.wasm";
const WASM = Buffer.from("wasm bytes ".repeat(200));
let root, server, base;
before(async () => {
  root = fs.mkdtempSync(path.join(os.tmpdir(), "brimful-cache-"));
  fs.writeFileSync(path.join(root, HASHED), WASM);
  fs.writeFileSync(path.join(root, HASHED + ".gz"), zlib.gzipSync(WASM));
  fs.writeFileSync(path.join(root, HASHED + ".br"), zlib.brotliCompressSync(WASM));
  fs.writeFileSync(path.join(root, "index.html"), "<p>page</p>");
  fs.writeFileSync(path.join(root, "index.html.gz"), zlib.gzipSync("<p>page</p>"));
  fs.writeFileSync(path.join(root, "icon-192.png"), "png bytes");
  ({server, url: base} = await start({root, port: 0}));
});
after(async () => {
  await new Promise((done) => server.close(done));
  fs.rmSync(root, {recursive: true, force: true});
});

function get(rawPath, headers = {}) {
  const {hostname, port} = new URL(base);
  return new Promise((done, fail) => {
    const request = http.request({hostname, port, path: rawPath, headers}, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => done({status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks)}));
    });
    request.on("error", fail);
    request.end();
  });
}

test("the best encoding the browser takes is sent, and the bytes are the file's", async () => {
  const decode = {br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, undefined: (b) => b};
  const cases = [["gzip, deflate, br", "br"], ["gzip, deflate", "gzip"], ["br;q=0, gzip", "gzip"], ["", undefined],
                 ["identity", undefined], ["br;q=0, gzip;q=0", undefined]];
  for (const [acceptEncoding, encoding] of cases) {
    const response = await get("/" + HASHED, {"Accept-Encoding": acceptEncoding});
    assert.equal(response.status, 200, acceptEncoding);
    assert.equal(response.headers["content-encoding"], encoding, acceptEncoding);
    assert.equal(response.headers["vary"], "Accept-Encoding", acceptEncoding);
    assert.equal(response.headers["content-type"], "application/wasm", acceptEncoding);
    assert.equal(Number(response.headers["content-length"]), response.body.length, acceptEncoding);
    assert.ok(decode[encoding](response.body).equals(WASM), acceptEncoding);
  }
  // A file without compressed copies says nothing of encodings.
  const icon = await get("/icon-192.png", {"Accept-Encoding": "gzip, br"});
  assert.equal(icon.headers["content-encoding"], undefined);
  assert.equal(icon.headers["vary"], undefined);
});

test("hashed names are kept for a year, every other file is checked at each use", async () => {
  assert.equal((await get("/" + HASHED)).headers["cache-control"], "public, max-age=31536000, immutable");
  for (const name of ["/", "/index.html", "/icon-192.png"])
    assert.equal((await get(name)).headers["cache-control"], "no-cache", name);
});

test("a browser that has the file is answered 304 by its ETag or its date", async () => {
  for (const acceptEncoding of ["gzip", ""]) {
    const first = await get("/index.html", {"Accept-Encoding": acceptEncoding});
    const etag = first.headers["etag"];
    assert.match(etag, /^"[0-9a-f]+-[0-9a-f]+(-gzip)?"$/);
    assert.ok(first.headers["last-modified"]);
    const again = await get("/index.html", {"Accept-Encoding": acceptEncoding, "If-None-Match": etag});
    assert.equal(again.status, 304, acceptEncoding);
    assert.equal(again.body.length, 0);
    const byDate = await get("/index.html", {"Accept-Encoding": acceptEncoding,
                                             "If-Modified-Since": first.headers["last-modified"]});
    assert.equal(byDate.status, 304, acceptEncoding);
  }
  // The gzip copy and the plain file are different bytes: their tags differ.
  const plain = (await get("/index.html")).headers["etag"];
  const gzip = (await get("/index.html", {"Accept-Encoding": "gzip"})).headers["etag"];
  assert.notEqual(plain, gzip);
  assert.equal((await get("/index.html", {"If-None-Match": gzip})).status, 200, "another encoding's tag");
  assert.equal((await get("/index.html", {"If-None-Match": '"stale"'})).status, 200);
  assert.equal((await get("/index.html", {"If-Modified-Since": "Thu, 01 Jan 1970 00:00:00 GMT"})).status, 200);
});

test("Accept-Encoding is read as a list with weights", () => {
  assert.deepEqual([...accepted("gzip, deflate, br")], ["gzip", "deflate", "br"]);
  assert.deepEqual([...accepted(" BR ; q=0.5 ,gzip;q=0")], ["br"]);
  assert.deepEqual([...accepted(undefined)], []);
});
