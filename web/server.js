// A small static server for trying the web game on this machine: serves one folder on the loopback
// address with the content types browsers need (application/wasm above all), never outside it.
// A file built beside its compressed copies (NAME.br, NAME.gz) is sent compressed to a browser that
// takes that encoding. Every answer carries validators (ETag, Last-Modified) so a browser that has
// the file is answered 304; a file whose name carries a hash of its contents never changes, so it
// may be kept for a year, and every other file is checked again at each use. A request for a range of
// bytes (one range, as a download resumed after a broken connection asks) is answered with that range.
// Usage: node server.js [ROOT] [--port N] [--host 127.0.0.1]. Also usable as a module: start().
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json; charset=utf-8",
  ".webmanifest": "application/manifest+json; charset=utf-8",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".ico": "image/x-icon",
  ".ttf": "font/ttf",
  ".txt": "text/plain; charset=utf-8"
};

// Names that carry a hash of the contents, as the build writes them: brimful.0123456789ab.wasm.
const HASHED = /\.[0-9a-f]{12,}\.[a-z0-9]+$/;
// The compressed copies the build may write beside a file, best first.
const ENCODINGS = [["br", ".br"], ["gzip", ".gz"]];

// The encodings a request's Accept-Encoding takes (those not refused with q=0).
function accepted(header) {
  const taken = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.toLowerCase().split(";").map((p) => p.trim());
    const q = params.find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return taken;
}

// Whether a request's validators show that the browser already has this version of the file.
function unchanged(request, etag, stat) {
  const match = request.headers["if-none-match"];
  if (match !== undefined) return match.split(",").some((tag) => tag.trim() === etag || tag.trim() === "*");
  const since = Date.parse(request.headers["if-modified-since"] || "");
  return !Number.isNaN(since) && Math.floor(stat.mtimeMs / 1000) * 1000 <= since;
}

// The one byte range a request's Range header asks of a file of `size` bytes: {start, end} (end
// inclusive), "unsatisfiable" when it starts past the end, or null when the whole file is to be sent
// (no header, a form this server does not serve, several ranges, or an If-Range for another version).
function byteRange(request, size, etag) {
  const header = request.headers.range;
  if (!header) return null;
  const ifRange = request.headers["if-range"];
  if (ifRange !== undefined && ifRange.trim() !== etag) return null;
  const match = /^bytes=(\d*)-(\d*)$/.exec(header.trim());
  if (!match || (match[1] === "" && match[2] === "")) return null;
  let start, end;
  if (match[1] === "") { // the last N bytes
    const suffix = Number(match[2]);
    if (suffix === 0) return "unsatisfiable";
    start = Math.max(0, size - suffix);
    end = size - 1;
  } else {
    start = Number(match[1]);
    end = match[2] === "" ? size - 1 : Math.min(Number(match[2]), size - 1);
    if (end < start && start < size) return null;
  }
  if (start >= size) return "unsatisfiable";
  return {start, end};
}

// The file a request path names inside root, or null when it names something outside it.
function resolve(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split("?")[0].split("#")[0]);
  } catch (e) {
    return null;
  }
  if (decoded.includes("\0")) return null;
  const file = path.resolve(root, "." + path.posix.normalize("/" + decoded));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  return file;
}

// The request handler serving the folder `root` (an absolute, resolved path), sending the compressed
// copies of the encodings named (all by default; fewer to measure a browser that takes fewer).
function handler(root, {encodings = ENCODINGS.map(([name]) => name)} = {}) {
  const offered = ENCODINGS.filter(([name]) => encodings.includes(name));
  return (request, response) => {
    const send = (status, text) => {
      response.writeHead(status, {"Content-Type": "text/plain; charset=utf-8"});
      response.end(request.method === "HEAD" ? undefined : text);
    };
    if (request.method !== "GET" && request.method !== "HEAD") return send(405, "method not allowed\n");
    let file = resolve(root, request.url || "/");
    if (file === null) return send(403, "forbidden\n");
    fs.stat(file, (error, stat) => {
      if (!error && stat.isDirectory()) {
        file = path.join(file, "index.html");
        stat = fs.existsSync(file) ? fs.statSync(file) : null;
      }
      if (error || !stat || !stat.isFile()) return send(404, "not found\n");
      const type = TYPES[path.extname(file).toLowerCase()] || "application/octet-stream";
      const takes = accepted(request.headers["accept-encoding"]);
      const variants = offered.filter(([, suffix]) => fs.existsSync(file + suffix));
      const chosen = variants.find(([encoding]) => takes.has(encoding));
      const sent = chosen ? file + chosen[1] : file;
      const sentStat = chosen ? fs.statSync(sent) : stat;
      const etag = `"${sentStat.size.toString(16)}-${Math.floor(sentStat.mtimeMs).toString(16)}${chosen ? "-" + chosen[0] : ""}"`;
      const headers = {
        "Content-Type": type,
        // A hashed name is a new name for new contents; any other file is checked at each use (the
        // service worker keeps the offline copy, and the browser's cache must not hide a new build).
        "Cache-Control": HASHED.test(path.basename(file)) ? "public, max-age=31536000, immutable" : "no-cache",
        "ETag": etag,
        "Last-Modified": new Date(sentStat.mtimeMs).toUTCString(),
        "X-Content-Type-Options": "nosniff",
        "Accept-Ranges": "bytes"
      };
      if (variants.length > 0) headers["Vary"] = "Accept-Encoding";
      if (chosen) headers["Content-Encoding"] = chosen[0];
      if (path.basename(file) === "sw.js") headers["Service-Worker-Allowed"] = "/";
      if (unchanged(request, etag, sentStat)) {
        response.writeHead(304, headers);
        return response.end();
      }
      const range = byteRange(request, sentStat.size, etag);
      if (range === "unsatisfiable") {
        headers["Content-Range"] = `bytes */${sentStat.size}`;
        response.writeHead(416, headers);
        return response.end();
      }
      const {start, end} = range || {start: 0, end: sentStat.size - 1};
      if (range) headers["Content-Range"] = `bytes ${start}-${end}/${sentStat.size}`;
      headers["Content-Length"] = Math.max(0, end - start + 1);
      response.writeHead(range ? 206 : 200, headers);
      if (request.method === "HEAD" || end < start) return response.end();
      fs.createReadStream(sent, {start, end}).on("error", () => response.destroy()).pipe(response);
    });
  };
}

// Starts serving; resolves to {server, url} once listening (port 0 picks a free one).
function start({root, port = 8080, host = "127.0.0.1", encodings}) {
  const dir = fs.realpathSync(path.resolve(root));
  const server = http.createServer(handler(dir, {encodings}));
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => {
      const address = server.address();
      ok({server, url: `http://${host}:${address.port}/`});
    });
  });
}

module.exports = {start, handler, resolve, accepted, byteRange, TYPES, HASHED};

if (require.main === module) {
  const args = process.argv.slice(2);
  let root = path.join(__dirname, "..", "build", "web", "site");
  let port = 8080, host = "127.0.0.1";
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === "--port") port = Number(args[++i]);
    else if (args[i] === "--host") host = args[++i];
    else root = args[i];
  }
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("server: --port needs a number from 0 to 65535");
    process.exit(2);
  }
  if (!fs.existsSync(root)) {
    console.error(`server: ${root} does not exist (build first: scripts/web --build)`);
    process.exit(1);
  }
  start({root, port, host}).then(({url}) => console.log(`Brimful is served at ${url}`), (e) => {
    console.error(`server: ${e.message}`);
    process.exit(1);
  });
}
