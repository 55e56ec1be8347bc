// The web page's figures: what a visitor downloads (each file as a server sends it
// gzipped), how soon the first frame is on the canvas after the click, and how fast the
// page records. Run by make bench-web on the folder make web built:
//   node bench/web_page.mjs build-web
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { chromiumOptions, serveFolder } from '../testkit/webPage.mjs';

// playwright-core is the browser test's package.
const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const site = path.resolve(process.argv[2] || 'build-web');
const runs = 7;

function filesUnder(folder) {
  return fs.readdirSync(folder, { withFileTypes: true }).flatMap(entry => {
    const file = path.join(folder, entry.name);
    return entry.isDirectory() ? filesUnder(file) : [file];
  });
}

const kb = bytes => (bytes / 1024).toFixed(1) + ' KB';
const sizes = filesUnder(site).map(file => {
  const bytes = fs.readFileSync(file);
  return { name: path.relative(site, file), raw: bytes.length, gzipped: zlib.gzipSync(bytes, { level: 9 }).length };
});
const total = list => list.reduce((sum, file) => sum + file.gzipped, 0);
const module = sizes.filter(file => /^morlet4\.(js|wasm)$/.test(file.name));
const withoutMusic = sizes.filter(file => !file.name.endsWith('.ogg'));
console.log('file sizes, raw and gzipped:');
for (const file of sizes) console.log(`  ${file.name.padEnd(24)} ${kb(file.raw).padStart(10)} ${kb(file.gzipped).padStart(10)}`);
console.log(`module and glue gzipped:          ${kb(total(module))}`);
console.log(`the folder without music gzipped: ${kb(total(withoutMusic))}`);

const server = await serveFolder(site);
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'morlet4-bench-'));
const browser = await chromium.launchPersistentContext(profile, chromiumOptions({ width: 1280, height: 960 }));
try {
  const median = values => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const firstFrames = [], ready = [];
  for (let i = 0; i < runs; ++i) {
    const page = await browser.newPage();
    const opened = Date.now();
    await page.goto(base);
    await page.waitForFunction(() => morlet4.state === 'ready');
    ready.push(Date.now() - opened);
    await page.mouse.click(640, 480);
    await page.waitForFunction(() => morlet4.firstFrameMs !== null);
    firstFrames.push(await page.evaluate(() => morlet4.firstFrameMs));
    await page.close();
  }
  const range = values => `median ${median(values).toFixed(0)} ms (${Math.min(...values).toFixed(0)} to ${Math.max(...values).toFixed(0)})`;
  console.log(`page loaded and ready to click, ${runs} runs: ${range(ready)}`);
  console.log(`click to the first frame, ${runs} runs:       ${range(firstFrames)}`);

  const page = await browser.newPage();
  const started = Date.now();
  await page.goto(base + '?record&fps=60');
  await page.waitForFunction(() => window.morlet4Record, null, { timeout: 300000 });
  const seconds = (Date.now() - started) / 1000;
  const frames = await page.evaluate(() => window.morlet4Record.byteLength / 8000);
  console.log(`page record of the whole show at 60 fps: ${frames} frames in ${seconds.toFixed(1)} s ` +
    `(${(frames / seconds).toFixed(0)} frames a second)`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
