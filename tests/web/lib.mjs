// The browser tests' driver: the site served on 127.0.0.1, Debian's chromium
// headless through playwright-core, and the editor in it driven by the same
// action lines that web_replay (tests/web/replay.cpp) runs on the desktop's
// scripted binding. Screens are read back from the canvas, the frame exactly
// as the binding drew it at 640 x 480, and compared by build/e2e/screen_compare
// with the golden frames of tests/golden/ or with the replay's frames.
import { chromium } from 'playwright-core';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const ROOT = path.resolve(here, '../..');
export const BUILD = process.env.TILESMITH_BUILD_DIR || path.join(ROOT, 'build');
export const SITE = process.env.TILESMITH_WEB_SITE || path.join(ROOT, 'build-web/site');
export const GOLDEN = path.join(ROOT, 'tests/golden');
const COMPARE = path.join(BUILD, 'e2e/screen_compare');
const FAILURES = path.join(BUILD, 'web-failures');

// Screen positions the scripts use, as in tests/e2e/suite_lib.sh.
export const cellX = i => 40 + 25 * i + 12;
export const cellY = j => 40 + 25 * j + 12;
export const swatchX = k => 489 + 12 * (k % 12) + 4;
export const swatchY = k => 8 + 12 * Math.floor(k / 12) + 4;
export const MENU = {
  save: '504 301', load: '594 301', next: '504 325', previous: '594 325', copy: '504 349',
  paste: '594 349', rotate: '504 373', delete: '504 397', insert: '594 397', browser: '594 421',
  fill: '504 445', help: '504 253', credits: '504 277', quit: '594 253', pcx: '504 469', bmp: '594 469',
};

export function scratchDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `tilesmith-web-${name}-`));
}

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm',
};

// The site folder (or another) as any static host would serve it.
export async function serveSite(root = SITE) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'content-type': TYPES[path.extname(file)] || 'application/octet-stream' });
    res.end(fs.readFileSync(file));
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// Debian's chromium, never a downloaded one. Playwright gives each launch a
// fresh profile of its own. Without the networking switches chromium keeps
// trying services that this closed network refuses.
export async function launchBrowser() {
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
}

// The editor's pixels of a page at a given scale: a viewport large enough for
// that many device pixels per screen pixel, beside the buttons and above
// the lines the page shows.
export const VIEWPORTS = { 1: { width: 1024, height: 768 }, 2: { width: 1500, height: 1100 } };

export class Editor {
  // Opens the site in a fresh browser context (its own storage), or in the
  // one given, and waits for the editor's first frame. The browser's
  // language is Korean unless told: the page then starts the editor in the
  // original interface, whose screens the golden frames hold.
  static async open(browser, url, { scale = 1, context = null, initScript = null, locale = 'ko-KR' } = {}) {
    const ctx = context || await browser.newContext({ viewport: VIEWPORTS[scale], acceptDownloads: true, locale });
    if (initScript) await ctx.addInitScript(initScript);
    const page = await ctx.newPage();
    const editor = new Editor(ctx, page, url, scale);
    page.on('pageerror', e => editor.errors.push(String(e)));
    page.on('console', m => { if (m.type() === 'error') editor.errors.push(m.text()); });
    await editor.load(() => page.goto(url));
    return editor;
  }

  constructor(context, page, url, scale) {
    this.context = context;
    this.page = page;
    this.url = url;
    this.scale = scale;
    this.errors = [];
    this.downloads = {};
    this.step = 'start';
  }

  async load(navigate) {
    await navigate();
    // The first frame drawn, and the page's own scripts in after it.
    await this.page.waitForFunction(() => window.Module?.tilesmith && Module.tilesmith.counters().drawn > 0 &&
                                          document.documentElement.dataset.page === 'ready',
                                    null, { timeout: 15000 });
    const box = await this.page.locator('#screen').boundingBox();
    this.box = box;
    if (Math.abs(box.width - 640 * this.scale) > 0.01 || Math.abs(box.height - 480 * this.scale) > 0.01)
      throw new Error(`the canvas is shown at ${box.width} x ${box.height}, expected scale ${this.scale}`);
  }

  async counters() {
    return this.page.evaluate(() => Module.tilesmith.counters());
  }

  // Waits until the editor has woken n times more: an event given before is
  // taken at the first of them and acted on in that frame.
  async settle(n = 3) {
    const start = (await this.counters()).wakeups;
    await this.page.waitForFunction(target => Module.tilesmith.counters().wakeups >= target, start + n,
                                    { timeout: 10000, polling: 'raf' });
  }

  // The page position at the centre of screen pixel (x, y).
  at(x, y) {
    return [this.box.x + (x + 0.5) * this.scale, this.box.y + (y + 0.5) * this.scale];
  }

  async point(x, y) {
    await this.page.mouse.move(...this.at(x, y));
    await this.settle(2);
  }

  async press(x, y, button = 'left') {
    await this.point(x, y);
    await this.page.mouse.down({ button });
    await this.settle();
    await this.page.mouse.up({ button });
    await this.settle();
  }

  // A press and release in one task of the page, so that both reach the
  // program between two of its frames.
  async tap(x, y, button = 'left') {
    await this.point(x, y);
    const [px, py] = this.at(x, y);
    await this.page.evaluate(([px, py, bit]) => {
      const canvas = document.getElementById('screen');
      const event = (type, buttons) => new PointerEvent(type, {
        clientX: px, clientY: py, buttons, button: bit === 1 ? 0 : 2, pointerId: 1, isPrimary: true,
        bubbles: true, cancelable: true,
      });
      canvas.dispatchEvent(event('pointerdown', bit));
      canvas.dispatchEvent(event('pointerup', 0));
    }, [px, py, button === 'right' ? 2 : 1]);
    await this.settle();
  }

  async drag(x1, y1, x2, y2, button = 'left') {
    await this.point(x1, y1);
    await this.page.mouse.down({ button });
    await this.settle();
    await this.page.mouse.move(...this.at(x2, y2));
    await this.settle();
    await this.page.mouse.up({ button });
    await this.settle();
  }

  // The canvas's own 640 x 480 pixels as RGB.
  async frame() {
    const base64 = await this.page.evaluate(() => {
      const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
      const rgb = new Uint8Array(640 * 480 * 3);
      for (let i = 0, j = 0; i < data.length; i += 4, j += 3) {
        rgb[j] = data[i];
        rgb[j + 1] = data[i + 1];
        rgb[j + 2] = data[i + 2];
      }
      let s = '';
      for (let i = 0; i < rgb.length; i += 0x8000) s += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
      return btoa(s);
    });
    return Buffer.from(base64, 'base64');
  }

  // Waits up to 10 s for the canvas to show the frame of the PNG (a golden
  // frame, or one web_replay wrote); `plain` for a screen without the
  // credits line. On failure, the image seen and a difference image are left
  // in build/web-failures/.
  async expectFrame(png, plain = false, label = path.basename(png, '.png')) {
    const dir = scratchDir('shot');
    const shot = path.join(dir, 'shot.ppm');
    const args = [shot, png, '0', '0', '1', ...(plain ? ['plain'] : [])];
    const deadline = Date.now() + 10000;
    let result;
    for (;;) {
      fs.writeFileSync(shot, Buffer.concat([Buffer.from('P6\n640 480\n255\n'), await this.frame()]));
      result = spawnSync(COMPARE, args, { cwd: BUILD, encoding: 'utf8' });
      if (result.status === 0) {
        fs.rmSync(dir, { recursive: true, force: true });
        return;
      }
      if (result.status !== 1 || Date.now() > deadline) break;
      await this.page.waitForTimeout(50);
    }
    const failures = path.join(FAILURES, label);
    fs.mkdirSync(failures, { recursive: true });
    spawnSync(COMPARE, [...args, path.join(failures, 'seen.png'), path.join(failures, 'diff.png')], { cwd: BUILD });
    throw new Error(`step "${this.step}": the canvas does not show ${label}: ${result.stderr}` +
                    `(seen and difference in ${failures})`);
  }

  // Files from the disk through the "Open file…" button; waits until the
  // line under the canvas names them.
  async openFiles(paths) {
    const [chooser] = await Promise.all([this.page.waitForEvent('filechooser'), this.page.click('#open')]);
    await chooser.setFiles(paths);
    const names = paths.map(p => path.basename(p).toUpperCase());
    await this.page.waitForFunction(wanted => wanted.every(n => document.getElementById('files').textContent.includes(n)),
                                    names, { timeout: 10000 });
  }

  // Files from the disk dropped on the canvas, as one drop (a DataTransfer
  // holding them, as the browser makes one for a drag from the desktop);
  // waits until the line under the canvas names them.
  async dropFiles(paths) {
    const files = paths.map(p => ({ name: path.basename(p), bytes: fs.readFileSync(p).toString('base64') }));
    await this.page.evaluate(files => {
      const transfer = new DataTransfer();
      for (const f of files)
        transfer.items.add(new File([Uint8Array.from(atob(f.bytes), c => c.charCodeAt(0))], f.name));
      const canvas = document.getElementById('screen');
      const over = new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true });
      canvas.dispatchEvent(over);
      if (!over.defaultPrevented) throw new Error('the canvas takes no drop');
      canvas.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, files);
    const names = paths.map(p => path.basename(p).toUpperCase());
    await this.page.waitForFunction(wanted => wanted.every(n => document.getElementById('files').textContent.includes(n)),
                                    names, { timeout: 10000 });
    await this.settle();
  }

  // A file of the folder through the "Download…" button.
  async download(name) {
    await this.page.click('#download');
    const [download] = await Promise.all([
      this.page.waitForEvent('download'),
      this.page.locator('#choices button', { hasText: new RegExp(`^${name.replace('.', '\\.')} `) }).click(),
    ]);
    const file = await download.path();
    this.downloads[name] = fs.readFileSync(file);
    if (download.suggestedFilename() !== name)
      throw new Error(`the download of ${name} is offered as ${download.suggestedFilename()}`);
    return this.downloads[name];
  }

  async reload() {
    await this.load(() => this.page.reload());
  }

  async text(selector) {
    return this.page.locator(selector).textContent();
  }

  // Runs action lines (see tests/web/replay.cpp); `frames` is the folder of
  // web_replay's frames for `frame` lines.
  async run(actions, { frames = null } = {}) {
    for (const raw of actions.split('\n')) {
      const line = raw.trim();
      if (!line || line.startsWith('#')) continue;
      const [what, ...rest] = line.split(/\s+/);
      const n = rest.map(Number);
      this.step = line;
      switch (what) {
        case 'point': await this.point(n[0], n[1]); break;
        case 'press': await this.press(n[0], n[1], rest[2] || 'left'); break;
        case 'tap': await this.tap(n[0], n[1], rest[2] || 'left'); break;
        case 'drag': await this.drag(n[0], n[1], n[2], n[3], rest[4] || 'left'); break;
        case 'keys': await this.page.keyboard.type(rest[0], { delay: 10 }); await this.settle(); break;
        case 'key': await this.page.keyboard.press(rest[0]); await this.settle(); break;
        case 'early': await this.page.keyboard.type(rest[0], { delay: 10 }); await this.settle(); break;
        case 'early-key': await this.page.keyboard.press(rest[0]); await this.settle(); break;
        case 'expect': await this.expectFrame(path.join(GOLDEN, rest[0] + '.png'), rest[1] === 'plain'); break;
        case 'frame':
          if (!frames) throw new Error(`"${line}" needs the replay's frames`);
          await this.expectFrame(path.join(frames, rest[0] + '.png'), rest[1] === 'plain');
          break;
        case 'open': await this.openFiles(rest); break;
        case 'drop': await this.dropFiles(rest); break;
        case 'reload': await this.reload(); break;
        case 'download': await this.download(rest[0]); break;
        default: throw new Error(`unknown action "${line}"`);
      }
    }
  }
}

// The same actions on the desktop's scripted binding (build/web_replay):
// the folder it worked in and the folder of its frames.
export function replay(actions) {
  const dir = scratchDir('replay');
  const work = path.join(dir, 'work'), frames = path.join(dir, 'frames');
  const result = spawnSync(path.join(BUILD, 'web_replay'), [work, frames], { input: actions, encoding: 'utf8' });
  if (result.status !== 0) throw new Error(`web_replay failed (${result.status}): ${result.stderr}`);
  return { work, frames };
}

// The served site and one browser for the tests of a file: `env.site` and
// `env.browser` once the file's tests run.
export function siteInBrowser() {
  const env = {};
  before(async () => {
    env.site = await serveSite();
    env.browser = await launchBrowser();
  });
  after(async () => {
    await env.browser?.close();
    env.site?.close();
  });
  return env;
}

// Runs body(editor) on the editor in a fresh context of its own, which is
// closed afterwards; the page must have reported no error.
export async function withEditor(env, options, body) {
  const editor = await Editor.open(env.browser, env.site.url, options);
  try {
    await body(editor);
    assert.deepEqual(editor.errors, [], 'the page reported errors');
  } finally {
    await editor.context.close();
  }
}

// The actions in the browser, their screens compared with those of the same
// actions on the desktop's binding; returns web_replay's folders.
export async function sameAsDesktop(env, actions, options = {}) {
  const desktop = replay(actions);
  await withEditor(env, options, editor => editor.run(actions, { frames: desktop.frames }));
  return desktop;
}

// A picture of the folder taken as the desktop takes it: the picture
// command (`command`, a MENU entry) on `name`, the pick shown, a piece
// taken at (x, y), the work saved and downloaded; the screens and the
// tile file are the desktop's.
export async function pieceAsOnDesktop(env, file, name, command, x, y) {
  const actions = `
    open ${file}
    press ${command}
    keys ${name}
    key Enter
    point ${x} ${y}
    frame shown plain
    press ${x} ${y}
    point 300 460
    frame taken
    press ${MENU.save}
    keys b.til
    key Enter
    point 300 460
    download B.TIL
  `;
  const desktop = replay(actions);
  const saved = fs.readFileSync(path.join(desktop.work, 'B.TIL'));
  assert.ok(saved.subarray(438, 438 + 256).some(v => v !== 0), 'the desktop took the piece into the tile');
  await withEditor(env, {}, async editor => {
    await editor.run(actions, { frames: desktop.frames });
    assert.deepEqual(editor.downloads['B.TIL'], saved, 'the tile file is not the desktop\'s');
  });
}
