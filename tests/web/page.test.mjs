// The show's web page in Debian's chromium, headless, served from this machine: its record
// mode against the native one, a live run with its music and keys, and the failures a
// visitor can meet. make test runs it (through CTest) once it has built the page; by hand:
//   make web-site && node --test tests/web/page.test.mjs
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';
import { chromiumOptions, serveFolder } from '../../testkit/webPage.mjs';

const sourceDir = path.resolve(process.env.MORLET4_SOURCE_DIR || fileURLToPath(new URL('../..', import.meta.url)));
const site = path.resolve(sourceDir, process.env.MORLET4_SITE || 'build-web');
const binary = path.resolve(sourceDir, process.env.MORLET4_BINARY || 'build-test/morlet4');
const fontFile = process.env.MORLET4_PC_FONT || '/usr/share/consolefonts/default8x9.psf.gz';

const frameBytes = 8000;
const title = 'Morlet4 console window - press alt-enter for fullscreen';

let server, base, browser, scratch, picture;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no web page in ${site}: make web builds it`);
  // Below /missing-picture/ and /missing-module/ the folder lacks a picture or the module.
  picture = fs.readdirSync(path.join(site, 'data')).find(name => name.endsWith('.raw'));
  server = await serveFolder(site, { '/missing-picture': '/data/' + picture, '/missing-module': '/morlet4.wasm' });
  base = `http://127.0.0.1:${server.address().port}`;
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'morlet4-web-'));
  browser = await chromium.launchPersistentContext(path.join(scratch, 'profile'), chromiumOptions({ width: 1000, height: 600 }));
});

after(async () => {
  await browser?.close();
  server?.close();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

async function openPage(address, prepare) {
  const page = await browser.newPage();
  page.on('pageerror', error => { page.scriptError = error.message; });
  if (prepare) await page.addInitScript(prepare);
  await page.goto(base + address);
  return page;
}

// An ArrayBuffer of the page as bytes.
async function bytesOf(page, expression) {
  const text = await page.evaluate(`(() => {
    const bytes = new Uint8Array(${expression});
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  })()`);
  return Buffer.from(text, 'base64');
}

async function pageRecord(options) {
  const page = await openPage('/index.html?record&' + options);
  try {
    await page.waitForFunction(() => window.morlet4Record || window.morlet4Error, null, { timeout: 120000 });
    const error = await page.evaluate(() => window.morlet4Error);
    assert.equal(error, undefined, `the page failed: ${error}`);
    assert.equal(page.scriptError, undefined);
    const frames = await bytesOf(page, 'window.morlet4Record');
    const count = frames.length / frameBytes;
    assert.match(await page.textContent('#message'), new RegExp(`^Recorded ${count} frames? `));
    return frames;
  } finally {
    await page.close();
  }
}

// The command line's form of the page's options: fps=10&keys=... is --fps 10 --keys ...
function commandLine(options) {
  return [...new URLSearchParams(options)].flatMap(([name, value]) => ['--' + name, value]);
}

function nativeRecord(options) {
  const file = path.join(scratch, 'native.frames');
  execFileSync(binary, ['--record', file, ...commandLine(options)], { cwd: sourceDir, stdio: ['ignore', 'ignore', 'pipe'] });
  const frames = fs.readFileSync(file);
  fs.rmSync(file);
  return frames;
}

function firstDifference(a, b) {
  const length = Math.min(a.length, b.length);
  for (let i = 0; i < length; ++i) {
    if (a[i] !== b[i]) {
      const cell = Math.floor((i % frameBytes) / 2);
      return `frame ${Math.floor(i / frameBytes)}, column ${cell % 80}, row ${Math.floor(cell / 80)}`;
    }
  }
  return a.length === b.length ? null : `${a.length / frameBytes} frames against ${b.length / frameBytes}`;
}

test('the page records the same frames as the native record mode', async t => {
  const optionSets = [
    // Two Space presses, to the end of the show.
    'fps=10&keys=space@30000,space@60000',
    // A start tick far from 0: the float clock's coarse steps, and the tick count wraps 17 s
    // in, which ends the run; a held Space skips once.
    'fps=24&start-tick=4294950000&keys=space@2000-2600',
    // Escape ends it.
    'fps=60&keys=escape@5000',
    // The frame cap, through a skip.
    'fps=30&keys=space@1000&max-frames=200',
  ];
  for (const options of optionSets) {
    await t.test(options, async () => {
      const native = nativeRecord(options);
      const page = await pageRecord(options);
      assert.ok(native.length > 0);
      assert.equal(firstDifference(page, native), null);
    });
  }
});

test('a bad option in the address says what the command line says', async t => {
  const cases = [
    ['fps=0', ''],
    ['keys=enter@5', ''],
    ['keys=space@10-5', ''],
    ['start-tick=4294967296', ''],
    ['max-frames=-1', ''],
    ['record-frames=3', /^unknown option 'record-frames'/],
    ['fps=10', /^fps needs record/],
  ];
  for (const [options, expected] of cases) {
    await t.test(options, async () => {
      const recording = !options.startsWith('fps=10');
      const page = await openPage('/index.html?' + (recording ? 'record&' : '') + options);
      try {
        await page.waitForFunction(() => window.morlet4Error, null, { timeout: 30000 });
        const error = await page.evaluate(() => window.morlet4Error);
        assert.equal(await page.textContent('#message'), error);
        assert.equal(await page.evaluate(() => window.morlet4Record), undefined);
        if (expected) {
          assert.match(error, expected);
          return;
        }
        const said = spawnSync(binary, ['--record', path.join(scratch, 'unused'), ...commandLine(options)],
          { cwd: sourceDir, encoding: 'utf8' });
        assert.equal(said.status, 2);
        assert.equal(error, said.stderr.trim().replace(/^morlet4: --/, ''));
      } finally {
        await page.close();
      }
    });
  }
});

// The 8x8 PC glyphs as the build takes them (rows 0-7 of the console font) and the VGA
// palette, to check the canvas against.
const font = (() => {
  const psf = zlib.gunzipSync(fs.readFileSync(fontFile));
  const height = psf[3];
  return ch => psf.subarray(4 + ch * height, 4 + ch * height + 8);
})();
const vga = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];

// Whether the cell at (cx, cy) of a 640x400 RGBA picture shows ch in the colours of attr.
function cellShows(pixels, cx, cy, ch, attr) {
  const glyph = font(ch);
  for (let y = 0; y < 8; ++y) {
    for (let x = 0; x < 8; ++x) {
      const colour = vga[glyph[y] & (0x80 >> x) ? attr & 15 : attr >> 4];
      const at = ((cy * 8 + y) * 640 + cx * 8 + x) * 4;
      if (pixels[at] !== colour >> 16 || pixels[at + 1] !== (colour >> 8 & 255) || pixels[at + 2] !== (colour & 255)) return false;
    }
  }
  return true;
}

// The canvas's pixels, the cells of the frame they show and the show's place, all at the
// same moment.
async function capture(page) {
  const seen = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const base64 = bytes => {
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    };
    return {
      width: canvas.width, height: canvas.height, pattern: morlet4.pattern(), row: morlet4.row(),
      pixels: base64(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data),
      cells: base64(morlet4.frame()),
    };
  });
  return { ...seen, pixels: Buffer.from(seen.pixels, 'base64'), cells: Buffer.from(seen.cells, 'base64') };
}

// The cells whose pixels on the canvas are not their glyph in their colours.
function misdrawnCells(shot) {
  const wrong = [];
  for (let i = 0; i < 4000; ++i)
    if (!cellShows(shot.pixels, i % 80, Math.floor(i / 80), shot.cells[2 * i], shot.cells[2 * i + 1])) wrong.push(i);
  return wrong;
}

function allBlack(pixels) {
  for (let i = 0; i < pixels.length; i += 4) if (pixels[i] || pixels[i + 1] || pixels[i + 2]) return false;
  return true;
}

// The show's time to a sixteenth of a second, and the music's, as the page hears it.
const timesNow = () => ({ show: morlet4.pattern() * 4 + morlet4.row() / 16, music: morlet4.musicSeconds() });

test('a live run: the intro on the canvas, the music in step, Space and Escape', async () => {
  // Names in the address that are not the page's do not keep the show from playing.
  const page = await openPage('/index.html?from=a-link');
  try {
    await page.waitForFunction(() => morlet4.state === 'ready', null, { timeout: 30000 });
    assert.equal(await page.title(), title);
    await page.mouse.click(500, 300);
    await page.waitForFunction(() => morlet4.state === 'playing');
    assert.equal(await page.evaluate(() => morlet4.audio.state), 'running');

    // Every frame on the canvas is its cells in the 8x8 PC font and the VGA palette: black
    // until the logo shows at 2 s.
    const first = await capture(page);
    assert.deepEqual([first.width, first.height], [640, 400]);
    assert.deepEqual(misdrawnCells(first), []);
    if (first.pattern === 0 && first.row < 30) assert.ok(allBlack(first.pixels), `not black at row ${first.row}`);

    // Then the logo's cells in white or yellow (dark grey where the hidden trail lends its
    // colour), and nothing else. Read while the logo is not stretched.
    const logo = fs.readFileSync(path.join(site, 'data', 'dim_zolk.raw'));
    let shot;
    for (let tries = 0; tries < 5; ++tries) {
      await page.waitForFunction(() => morlet4.row() % 32 >= 6 && morlet4.row() + 64 * morlet4.pattern() >= 36);
      shot = await capture(page);
      if (shot.pattern < 4 && shot.row % 32 >= 6) break;
    }
    assert.ok(shot.pattern < 4 && shot.row % 32 >= 6, `caught at pattern ${shot.pattern} row ${shot.row}`);
    assert.deepEqual(misdrawnCells(shot), []);
    let logoCells = 0;
    const strays = [];
    for (let i = 0; i < 4000; ++i) {
      const [ch, attr] = [shot.cells[2 * i], shot.cells[2 * i + 1]];
      const blank = ch === 32 && attr >> 4 === 0;
      if (ch === logo[2 * i] && !blank && (attr === 15 || attr === 14)) ++logoCells;
      else if (!blank && !(ch === logo[2 * i] && attr === 8)) strays.push(`${i % 80},${Math.floor(i / 80)}`);
    }
    assert.deepEqual(strays, [], 'cells that are neither the logo nor blank');
    assert.ok(logoCells >= 50, `only ${logoCells} cells of the logo at pattern ${shot.pattern} row ${shot.row}`);

    // The canvas fills the window's height or width at 4:3, centred.
    const box = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().toJSON());
    assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01);
    assert.ok(Math.abs(box.height - 600) < 1 || Math.abs(box.width - 1000) < 1);
    assert.ok(Math.abs(box.left + box.width / 2 - 500) < 1 && Math.abs(box.top + box.height / 2 - 300) < 1);

    // The music plays with the picture; Space moves both 16 s on, less the 0.2 s the show
    // keeps back, as the native show moves its music.
    const early = await page.evaluate(timesNow);
    assert.ok(Math.abs(early.music - early.show) < 0.2, JSON.stringify(early));
    await page.keyboard.press('Space');
    await page.waitForFunction(() => morlet4.pattern() >= 4);
    await page.waitForTimeout(200);
    const later = await page.evaluate(timesNow);
    assert.ok(later.show - early.show > 15.8 && later.show - early.show < 17.5, JSON.stringify([early, later]));
    assert.ok(Math.abs(later.music - later.show) < 0.2, JSON.stringify(later));
    // The credits on the stepped background: every colour drawn as its cells say.
    assert.deepEqual(misdrawnCells(await capture(page)), []);

    // Alt+Enter toggles fullscreen both ways.
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => !!document.fullscreenElement);
    await page.keyboard.press('Alt+Enter');
    await page.waitForFunction(() => !document.fullscreenElement);

    // Escape ends the show: black, the music stopped, a line that says so; a click starts
    // it again.
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => morlet4.state === 'ended');
    assert.equal(await page.evaluate(() => morlet4.musicSeconds()), null);
    assert.ok(allBlack((await capture(page)).pixels));
    assert.match(await page.textContent('#message'), /has ended/);
    await page.mouse.click(500, 300);
    await page.waitForFunction(() => morlet4.state === 'playing' && morlet4.musicSeconds() !== null);
    assert.ok(await page.evaluate(() => morlet4.pattern() === 0));
    assert.equal(page.scriptError, undefined);
  } finally {
    await page.close();
  }
});

test('without audio the show plays silent on the page\'s own clock', async () => {
  const page = await openPage('/index.html', () => {
    window.AudioContext = window.webkitAudioContext = function () { throw new Error('no audio device'); };
  });
  try {
    await page.waitForFunction(() => morlet4.state === 'ready', null, { timeout: 30000 });
    await page.mouse.click(500, 300);
    await page.waitForFunction(() => morlet4.state === 'playing');
    await page.waitForFunction(() => morlet4.row() >= 8);
    assert.equal(await page.evaluate(() => morlet4.musicSeconds()), null);
    assert.equal(page.scriptError, undefined);
  } finally {
    await page.close();
  }
});

test('a show started again after a silent one follows the audio from its start', async () => {
  // The first click's audio does not start; the second one's does.
  const page = await openPage('/index.html', () => {
    const resume = AudioContext.prototype.resume;
    let first = true;
    AudioContext.prototype.resume = function () {
      if (!first) return resume.call(this);
      first = false;
      return Promise.resolve();
    };
  });
  try {
    await page.waitForFunction(() => morlet4.state === 'ready', null, { timeout: 30000 });
    await page.mouse.click(500, 300);
    await page.waitForFunction(() => morlet4.state === 'playing' && morlet4.row() >= 48);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => morlet4.state === 'ended');
    await page.mouse.click(500, 300);
    await page.waitForFunction(() => morlet4.state === 'playing');
    assert.equal(await page.evaluate(() => morlet4.audio.state), 'running');
    // The audio clock has counted only since this click; the show runs at once all the same.
    await page.waitForFunction(() => morlet4.row() >= 8, null, { timeout: 2500 });
    const now = await page.evaluate(timesNow);
    assert.ok(Math.abs(now.music - now.show) < 0.2, JSON.stringify(now));
  } finally {
    await page.close();
  }
});

test('what a visitor sees when the show cannot run', async t => {
  const cases = [
    { name: 'a picture that did not download', address: '/missing-picture/index.html',
      says: new RegExp(`Could not download data/${picture.replace('.', '\\.')}: 404`) },
    { name: 'the module that did not download', address: '/missing-module/index.html', says: /morlet4\.wasm/ },
    { name: 'no WebAssembly', address: '/index.html', prepare: () => { delete window.WebAssembly; },
      says: /cannot run WebAssembly/ },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const page = await openPage(c.address, c.prepare);
      try {
        await page.waitForFunction(() => window.morlet4.state === 'failed', null, { timeout: 30000 });
        const error = await page.evaluate(() => window.morlet4Error);
        assert.match(error, c.says);
        assert.equal(await page.textContent('#message'), error);
        assert.ok(await page.isVisible('#message'));
      } finally {
        await page.close();
      }
    });
  }
});
