// Draws the game's icon (a cup under a drawn ramp, balls falling in) as PNG files of any size,
// antialiased by signed distances, with Node's own zlib: no image tools needed.
"use strict";
const zlib = require("zlib");

const crcTable = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "ascii");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
function encodePng(size, rgba) {
  const raw = Buffer.alloc((size * 4 + 1) * size);
  for (let y = 0; y < size; ++y) {
    raw[y * (size * 4 + 1)] = 0; // no filter
    rgba.copy(raw, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 6; // RGBA
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
                        chunk("IDAT", zlib.deflateSync(raw, {level: 9})), chunk("IEND", Buffer.alloc(0))]);
}

// Distances in icon units (the icon spans 0..1, y down); negative inside.
const sdBox = (px, py, cx, cy, hx, hy, r) => {
  const dx = Math.abs(px - cx) - hx + r, dy = Math.abs(py - cy) - hy + r;
  return Math.hypot(Math.max(dx, 0), Math.max(dy, 0)) + Math.min(Math.max(dx, dy), 0) - r;
};
const sdCircle = (px, py, cx, cy, r) => Math.hypot(px - cx, py - cy) - r;
const sdCapsule = (px, py, ax, ay, bx, by, r) => {
  const pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
  const h = Math.min(Math.max((pax * bax + pay * bay) / (bax * bax + bay * bay), 0), 1);
  return Math.hypot(pax - bax * h, pay - bay * h) - r;
};
// The cup: wider at the top, open there, walls of a given thickness.
const sdCup = (px, py) => {
  const top = 0.60, bottom = 0.84, halfTop = 0.20, halfBottom = 0.14, wall = 0.035;
  const t = Math.min(Math.max((py - top) / (bottom - top), 0), 1);
  const half = halfTop + (halfBottom - halfTop) * t;
  const outer = Math.max(Math.abs(px - 0.5) - half, top - py, py - bottom);
  const inner = Math.max(Math.abs(px - 0.5) - (half - wall), top - 0.2 - py, py - (bottom - wall));
  return Math.max(outer, -inner);
};

function hex(c) { return [parseInt(c.slice(1, 3), 16), parseInt(c.slice(3, 5), 16), parseInt(c.slice(5, 7), 16)]; }

// Layers back to front: [distance function, colour]. A maskable icon fills its whole square and keeps
// the picture inside the middle 80%.
function drawIcon(size, maskable) {
  const rgba = Buffer.alloc(size * size * 4);
  const top = hex("#203058"), bottom = hex("#13193c");
  const scale = maskable ? 0.78 : 1.0;
  const layers = [
    [(x, y) => sdCapsule(x, y, 0.16, 0.24, 0.62, 0.50, 0.028), hex("#f4f1de")],
    [sdCup, hex("#7ec8e3")],
    [(x, y) => sdCircle(x, y, 0.30, 0.17, 0.055), hex("#ffb703")],
    [(x, y) => sdCircle(x, y, 0.47, 0.35, 0.055), hex("#fb8500")],
    [(x, y) => sdCircle(x, y, 0.64, 0.53, 0.055), hex("#ef476f")],
    [(x, y) => sdCircle(x, y, 0.45, 0.75, 0.055), hex("#ffd166")],
    [(x, y) => sdCircle(x, y, 0.56, 0.72, 0.055), hex("#06d6a0")]
  ];
  const pixel = 1 / size;
  for (let j = 0; j < size; ++j) {
    for (let i = 0; i < size; ++i) {
      const u = (i + 0.5) / size, v = (j + 0.5) / size;
      const edge = maskable ? -1 : sdBox(u, v, 0.5, 0.5, 0.5, 0.5, 0.18);
      let alpha = Math.min(Math.max(0.5 - edge / pixel, 0), 1);
      let c = top.map((t, k) => t + (bottom[k] - t) * v);
      const x = 0.5 + (u - 0.5) / scale, y = 0.5 + (v - 0.5) / scale;
      for (const [distance, colour] of layers) {
        const cover = Math.min(Math.max(0.5 - distance(x, y) / (pixel / scale), 0), 1);
        c = c.map((value, k) => value + (colour[k] - value) * cover);
      }
      const o = (j * size + i) * 4;
      rgba[o] = Math.round(c[0]);
      rgba[o + 1] = Math.round(c[1]);
      rgba[o + 2] = Math.round(c[2]);
      rgba[o + 3] = Math.round(alpha * 255);
    }
  }
  return encodePng(size, rgba);
}

// The icons the manifest and the page name: file name -> [size, maskable].
const ICONS = {
  "icon-192.png": [192, false],
  "icon-512.png": [512, false],
  "icon-maskable-512.png": [512, true],
  "apple-touch-icon.png": [180, true]
};

module.exports = {drawIcon, ICONS};

if (require.main === module) {
  const fs = require("fs");
  const path = require("path");
  const out = process.argv[2] || ".";
  for (const [name, [size, maskable]] of Object.entries(ICONS)) fs.writeFileSync(path.join(out, name), drawIcon(size, maskable));
}
