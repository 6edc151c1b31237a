#!/usr/bin/env node
// Derives the game's coastline from Natural Earth (public domain), as shipped by the npm package
// world-atlas (countries-10m.json), and writes content/data/coastline.inc.
//
// Run by hand, never by the build:
//   cd /tmp && npm install world-atlas topojson-client
//   NODE_PATH=/tmp/node_modules node content/tools/derive_coastline.js > content/data/coastline.inc
//
// The country map places each province in a fixed box. The real outline is fitted to those boxes:
// an affine fit of each province's centre (longitude, latitude) to its box centre, then a smooth
// correction that moves every province centre onto its box centre (inverse-distance weighted
// residuals); a few places are pinned where the castle places need land. The result is in country-map pixels (640 x 475), stored in hundredths of a pixel.
'use strict';
const topojson = require('topojson-client');
const atlas = require('world-atlas/countries-10m.json');

// Province boxes of the country map: x, y, w, h.
const BOX = [
  [541, 0, 98, 137], [546, 112, 87, 102], [493, 197, 84, 65], [521, 105, 67, 102],
  [511, 252, 50, 73], [501, 282, 50, 47], [498, 321, 43, 31], [493, 345, 31, 19],
  [492, 235, 50, 54], [449, 234, 52, 59], [458, 279, 50, 59], [462, 314, 34, 35],
  [445, 338, 32, 34], [417, 303, 48, 53], [387, 321, 41, 45], [365, 316, 48, 40],
  [357, 305, 25, 44], [345, 271, 59, 50], [320, 309, 41, 61], [347, 355, 12, 17],
  [431, 288, 44, 47], [412, 231, 55, 66], [396, 265, 49, 60], [374, 251, 41, 42],
  [423, 153, 113, 97], [376, 223, 50, 38], [379, 193, 40, 42], [353, 230, 31, 39],
  [331, 251, 44, 41], [308, 285, 27, 16], [321, 282, 32, 34], [315, 305, 36, 28],
  [324, 327, 18, 24], [308, 301, 19, 38], [277, 286, 46, 32], [281, 311, 29, 29],
  [295, 322, 18, 32], [274, 338, 28, 17], [294, 333, 36, 49], [268, 349, 68, 56],
  [284, 271, 26, 29], [261, 269, 30, 35], [238, 270, 26, 24], [197, 267, 48, 24],
  [171, 257, 44, 35], [122, 270, 53, 45], [244, 288, 42, 45], [216, 278, 41, 32],
  [217, 298, 31, 37], [200, 283, 25, 51], [171, 284, 33, 49], [138, 291, 49, 47],
  [105, 308, 46, 40], [82, 289, 49, 37], [255, 332, 21, 23], [203, 345, 54, 39],
  [204, 331, 41, 20], [123, 335, 86, 65], [135, 354, 94, 59], [71, 319, 29, 38],
  [67, 340, 53, 56], [37, 315, 42, 37], [45, 342, 26, 26], [1, 308, 57, 75],
  [12, 358, 73, 60], [42, 382, 69, 82], [26, 418, 36, 57], [6, 402, 41, 63],
];

// The heart of each province, latitude and longitude (degrees), in province order.
const HEART = [
  [40.6, 141.0], [38.8, 141.0], [37.4, 140.2], [39.0, 140.2], [36.4, 140.3], [35.85, 140.1],
  [35.4, 140.2], [35.05, 139.95], [36.6, 139.8], [36.45, 139.0], [35.9, 139.4], [35.4, 139.3],
  [34.9, 138.95], [35.2, 138.4], [34.85, 137.85], [34.9, 137.3], [35.2, 136.9], [35.55, 136.8],
  [34.6, 136.4], [34.35, 136.8], [35.6, 138.6], [36.5, 138.2], [35.8, 137.9], [36.15, 137.25],
  [37.5, 138.8], [36.7, 137.2], [37.1, 136.85], [36.4, 136.55], [35.95, 136.2], [35.5, 135.8],
  [35.4, 136.2], [35.0, 136.1], [34.75, 136.15], [34.95, 135.75], [35.2, 135.3], [34.8, 135.4],
  [34.6, 135.6], [34.45, 135.4], [34.4, 135.85], [33.9, 135.6], [35.6, 135.15], [35.45, 134.75],
  [35.4, 134.25], [35.4, 133.6], [35.35, 132.85], [34.85, 132.1], [34.95, 134.7], [35.1, 134.0],
  [34.75, 134.1], [34.8, 133.65], [34.7, 133.15], [34.5, 132.55], [34.1, 131.8], [34.25, 131.2],
  [34.35, 134.85], [33.95, 134.35], [34.25, 134.0], [33.75, 132.8], [33.45, 133.4], [33.65, 131.0],
  [33.15, 131.5], [33.6, 130.5], [33.25, 130.55], [33.2, 129.95], [32.7, 130.75], [32.2, 131.35],
  [31.45, 130.85], [31.6, 130.35],
];

// Places pinned to map points: where the game's castle places need the land (the tip of the
// Tsugaru peninsula, the hills west of Aomori, the Hirosaki plain, the Hachinohe coast, the
// southern Satsuma plain), and the Oga peninsula, which would fall outside every box.
// Latitude, longitude, x, y.
const PIN = [
  [41.25, 140.36, 574.5, 1.0], [40.78, 140.68, 590.5, 39.0], [40.60, 140.46, 570.0, 56.0],
  [40.45, 141.40, 617.5, 67.0], [31.40, 130.33, 25.0, 461.0], [39.92, 139.78, 545.0, 90.0],
];

// Lake Biwa, drawn by hand (latitude, longitude): not in the source, so added as a hole.
const BIWA = [
  [35.52, 136.17], [35.47, 136.08], [35.40, 136.02], [35.30, 135.98], [35.20, 135.94],
  [35.12, 135.93], [35.05, 135.90], [35.00, 135.87], [35.02, 135.91], [35.08, 135.97],
  [35.13, 136.03], [35.20, 136.08], [35.27, 136.22], [35.35, 136.26], [35.43, 136.24],
  [35.49, 136.21],
];

const COS = Math.cos(36 * Math.PI / 180);
const plane = ([lon, lat]) => [lon * COS, -lat];

// Least-squares affine map plane -> box centre.
function fitAffine() {
  const A = [[0, 0, 0], [0, 0, 0], [0, 0, 0]], bx = [0, 0, 0], by = [0, 0, 0];
  HEART.forEach(([lat, lon], i) => {
    const [u, v] = plane([lon, lat]);
    const row = [u, v, 1];
    const [x, y, w, h] = BOX[i];
    for (let r = 0; r < 3; ++r) {
      for (let c = 0; c < 3; ++c) A[r][c] += row[r] * row[c];
      bx[r] += row[r] * (x + w / 2);
      by[r] += row[r] * (y + h / 2);
    }
  });
  const solve = (M, b) => {  // Gaussian elimination, 3 x 3
    const m = M.map((r, i) => [...r, b[i]]);
    for (let i = 0; i < 3; ++i) {
      let p = i;
      for (let r = i + 1; r < 3; ++r) if (Math.abs(m[r][i]) > Math.abs(m[p][i])) p = r;
      [m[i], m[p]] = [m[p], m[i]];
      for (let r = 0; r < 3; ++r) {
        if (r === i) continue;
        const f = m[r][i] / m[i][i];
        for (let c = i; c < 4; ++c) m[r][c] -= f * m[i][c];
      }
    }
    return m.map((r, i) => r[3] / r[i]);
  };
  const ax = solve(A, bx), ay = solve(A, by);
  return ([u, v]) => [ax[0] * u + ax[1] * v + ax[2], ay[0] * u + ay[1] * v + ay[2]];
}

const affine = fitAffine();
const anchors = HEART.map(([lat, lon], i) => {
  const p = affine(plane([lon, lat]));
  const [x, y, w, h] = BOX[i];
  return { p, d: [x + w / 2 - p[0], y + h / 2 - p[1]] };
}).concat(PIN.map(([lat, lon, x, y]) => {
  const p = affine(plane([lon, lat]));
  return { p, d: [x - p[0], y - p[1]] };
}));

// Smooth correction: inverse-distance weighted residuals, exact at the province hearts.
function warp(q) {
  let sw = 0, dx = 0, dy = 0;
  for (const a of anchors) {
    const r2 = (q[0] - a.p[0]) ** 2 + (q[1] - a.p[1]) ** 2;
    if (r2 < 1e-9) return [q[0] + a.d[0], q[1] + a.d[1]];
    const w = 1 / (r2 * r2);
    sw += w; dx += w * a.d[0]; dy += w * a.d[1];
  }
  return [q[0] + dx / sw, q[1] + dy / sw];
}

// Douglas-Peucker on a closed ring: split at the point farthest from the first, simplify both halves.
function simplify(ring, tol) {
  let far = 0;
  ring.forEach((p, i) => {
    if (Math.hypot(p[0] - ring[0][0], p[1] - ring[0][1]) >
        Math.hypot(ring[far][0] - ring[0][0], ring[far][1] - ring[0][1])) far = i;
  });
  const a = simplifyOpen(ring.slice(0, far + 1), tol);
  const b = simplifyOpen(ring.slice(far), tol);
  return a.concat(b.slice(1, -1));
}

function simplifyOpen(pts, tol) {
  const keep = new Uint8Array(pts.length);
  const stack = [[0, pts.length - 1]];
  keep[0] = keep[pts.length - 1] = 1;
  while (stack.length) {
    const [a, b] = stack.pop();
    let best = -1, bi = -1;
    const [ax, ay] = pts[a], [bx, by] = pts[b];
    const L = Math.hypot(bx - ax, by - ay) || 1e-9;
    for (let i = a + 1; i < b; ++i) {
      const d = Math.abs((bx - ax) * (ay - pts[i][1]) - (ax - pts[i][0]) * (by - ay)) / L;
      if (d > best) { best = d; bi = i; }
    }
    if (best > tol) { keep[bi] = 1; stack.push([a, bi], [bi, b]); }
  }
  return pts.filter((_, i) => keep[i]);
}

const japan = topojson.feature(atlas, atlas.objects.countries).features.find(f => f.id === '392');
const rings = [];
for (const poly of japan.geometry.coordinates) {
  const outer = poly[0];
  const lats = outer.map(p => p[1]), lons = outer.map(p => p[0]);
  const clat = lats.reduce((s, v) => s + v, 0) / lats.length;
  if (clat > 41.3 || Math.min(...lats) > 41.4) continue;          // Hokkaido
  if (Math.max(...lons) < 128.5 || Math.min(...lats) > 42) continue;
  if (Math.min(...lats) < 30.5 && Math.max(...lats) < 31.2) continue;  // the southern isles
  const pts = outer.map(p => warp(affine(plane(p))));
  const xs = pts.map(p => p[0]), ys = pts.map(p => p[1]);
  if (Math.max(...xs) < -2 || Math.min(...xs) > 642 || Math.max(...ys) < -2 || Math.min(...ys) > 477)
    continue;
  let area = 0;
  for (let i = 0, j = pts.length - 1; i < pts.length; j = i++)
    area += (pts[j][0] - pts[i][0]) * (pts[j][1] + pts[i][1]);
  if (Math.abs(area) / 2 < 0.6) continue;                           // rocks under a pixel
  const s = simplify(pts, 0.06);
  if (s.length >= 4) rings.push(s);
}

rings.push(BIWA.map(([lat, lon]) => warp(affine(plane([lon, lat])))));

const out = [];
out.push('// Coastline of the country in country-map pixels (640 x 475), in hundredths of a pixel.');
out.push('// Source: Natural Earth 1:10m admin 0 countries (public domain), version 4.1.0, as shipped');
out.push('// by the npm package world-atlas 2.0.2 (countries-10m.json). Derived by');
out.push('// content/tools/derive_coastline.js: affine fit of province hearts to the province boxes,');
out.push('// smooth correction, simplified; Lake Biwa added by hand. Layout: ring count, then per ring its point count and');
out.push('// the points as x, y pairs. Generated file: edit the tool, not this.');
out.push(`${rings.length},`);
for (const r of rings) {
  const flat = [];
  for (const [x, y] of r) flat.push(Math.round(x * 100), Math.round(y * 100));
  let line = `${r.length},`;
  const lines = [];
  for (const v of flat) {
    if (line.length > 96) { lines.push(line); line = ''; }
    line += `${v},`;
  }
  lines.push(line);
  out.push(lines.join('\n'));
}
process.stdout.write(out.join('\n') + '\n');
const total = rings.reduce((s, r) => s + r.length, 0);
process.stderr.write(`${rings.length} rings, ${total} points\n`);
anchors.slice(0, HEART.length).forEach((a, i) => {
  const e = Math.hypot(a.d[0], a.d[1]);
  if (e > 12) process.stderr.write(`province ${i}: affine misses its box centre by ${e.toFixed(1)} px\n`);
});
