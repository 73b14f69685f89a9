// A phone's network between the browser and the server, for measuring only: a TCP relay on the
// loopback address where every connection shares one link of a given bandwidth each way and every
// chunk arrives a fixed latency after it has been sent. Counts the bytes it carries to the browser.
"use strict";
const net = require("net");

// One direction of the link: chunks leave one after another at the link's rate, and each arrives
// `latencyMs` after it has left.
class Lane {
  constructor(bitsPerSecond, latencyMs) {
    this.bytesPerMs = bitsPerSecond / 8 / 1000;
    this.latencyMs = latencyMs;
    this.freeAt = 0;
    this.bytes = 0;
  }
  carry(chunk, deliver) {
    const now = performance.now();
    this.freeAt = Math.max(now, this.freeAt) + chunk.length / this.bytesPerMs;
    this.bytes += chunk.length;
    setTimeout(deliver, this.freeAt + this.latencyMs - now);
  }
}

// Relays 127.0.0.1:<port> to the target port; resolves to {url, down, close()}.
function open({targetPort, bitsPerSecond, latencyMs}) {
  const up = new Lane(bitsPerSecond, latencyMs / 2), down = new Lane(bitsPerSecond, latencyMs / 2);
  const sockets = new Set();
  const relay = net.createServer((client) => {
    const server = net.connect(targetPort, "127.0.0.1");
    sockets.add(client).add(server);
    const pipe = (from, to, lane) => {
      from.on("data", (chunk) => lane.carry(chunk, () => { if (!to.destroyed) to.write(chunk); }));
      from.on("end", () => lane.carry(Buffer.alloc(0), () => to.end()));
      from.on("error", () => to.destroy());
      from.on("close", () => sockets.delete(from));
    };
    pipe(client, server, up);
    pipe(server, client, down);
  });
  return new Promise((ok) => relay.listen(0, "127.0.0.1", () => ok({
    url: `http://127.0.0.1:${relay.address().port}/`,
    down,
    close: () => new Promise((done) => {
      for (const s of sockets) s.destroy();
      relay.close(done);
    })
  })));
}

module.exports = {open};
