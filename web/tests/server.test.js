// The local server: the content types the browser needs for the game's files, and nothing served
// from outside the folder it was given.
"use strict";
const {test, before, after} = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const {start} = require("../server.js");

let root, outside, server, base;
before(async () => {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), "brimful-server-"));
  root = path.join(top, "site");
  outside = path.join(top, "secret.txt");
  fs.mkdirSync(path.join(root, "sub"), {recursive: true});
  for (const name of ["index.html", "brimful.js", "brimful.wasm", "brimful.data", "manifest.webmanifest", "icon-192.png",
                      "sw.js", "sub/index.html", "odd.bin"])
    fs.writeFileSync(path.join(root, name), `contents of ${name}`);
  fs.writeFileSync(outside, "not to be served");
  ({server, url: base} = await start({root, port: 0}));
});
after(async () => {
  await new Promise((done) => server.close(done));
  fs.rmSync(path.dirname(root), {recursive: true, force: true});
});

// A raw request, so paths reach the server exactly as written (no client-side normalising).
function get(rawPath, method = "GET") {
  const {hostname, port} = new URL(base);
  return new Promise((done, fail) => {
    const request = http.request({hostname, port, path: rawPath, method}, (response) => {
      let body = "";
      response.setEncoding("utf8");
      response.on("data", (chunk) => { body += chunk; });
      response.on("end", () => done({status: response.statusCode, type: response.headers["content-type"], body,
                                     headers: response.headers}));
    });
    request.on("error", fail);
    request.end();
  });
}

test("each of the game's files comes with the content type the browser needs", async () => {
  const cases = [
    ["/", "text/html; charset=utf-8", "index.html"],
    ["/index.html", "text/html; charset=utf-8", "index.html"],
    ["/brimful.js", "text/javascript; charset=utf-8", "brimful.js"],
    ["/brimful.wasm", "application/wasm", "brimful.wasm"],
    ["/brimful.data", "application/octet-stream", "brimful.data"],
    ["/manifest.webmanifest", "application/manifest+json; charset=utf-8", "manifest.webmanifest"],
    ["/icon-192.png", "image/png", "icon-192.png"],
    ["/sw.js?v=2", "text/javascript; charset=utf-8", "sw.js"],
    ["/sub/", "text/html; charset=utf-8", "sub/index.html"],
    ["/odd.bin", "application/octet-stream", "odd.bin"]
  ];
  for (const [url, type, file] of cases) {
    const response = await get(url);
    assert.equal(response.status, 200, url);
    assert.equal(response.type, type, url);
    assert.equal(response.body, `contents of ${file}`, url);
    assert.equal(response.headers["cache-control"], "no-cache", url);
  }
});

test("paths that leave the folder, or name nothing, are refused", async () => {
  const cases = [
    ["/../secret.txt", [403, 404]],
    ["/%2e%2e/secret.txt", [403, 404]],
    ["/sub/..%2f..%2fsecret.txt", [403, 404]],
    ["/%00", [403]],
    ["/%zz", [403]],
    ["/missing.js", [404]]
  ];
  for (const [url, statuses] of cases) {
    const response = await get(url);
    assert.ok(statuses.includes(response.status), `${url}: ${response.status}`);
    assert.ok(!response.body.includes("not to be served"), url);
  }
});

test("only reading methods are served", async () => {
  const head = await get("/brimful.wasm", "HEAD");
  assert.equal(head.status, 200);
  assert.equal(head.body, "");
  assert.equal(Number(head.headers["content-length"]), "contents of brimful.wasm".length);
  assert.equal((await get("/index.html", "POST")).status, 405);
  assert.equal((await get("/index.html", "DELETE")).status, 405);
});
