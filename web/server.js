// A small static server for trying the web game on this machine: serves one folder on the loopback
// address with the content types browsers need (application/wasm above all), never outside it.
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

function handler(root) {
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
      const headers = {
        "Content-Type": TYPES[path.extname(file).toLowerCase()] || "application/octet-stream",
        "Content-Length": stat.size,
        // The service worker keeps the offline copy; the browser's own cache must not hide a new build.
        "Cache-Control": "no-cache",
        "X-Content-Type-Options": "nosniff"
      };
      if (path.basename(file) === "sw.js") headers["Service-Worker-Allowed"] = "/";
      response.writeHead(200, headers);
      if (request.method === "HEAD") return response.end();
      fs.createReadStream(file).on("error", () => response.destroy()).pipe(response);
    });
  };
}

// Starts serving; resolves to {server, url} once listening (port 0 picks a free one).
function start({root, port = 8080, host = "127.0.0.1"}) {
  const dir = fs.realpathSync(path.resolve(root));
  const server = http.createServer(handler(dir));
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => {
      const address = server.address();
      ok({server, url: `http://${host}:${address.port}/`});
    });
  });
}

module.exports = {start, resolve, TYPES};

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
