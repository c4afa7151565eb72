// The page's start: the module fetched and compiled, and the folder's
// database opened and read, before the page's scripts run (web/index.html).
// A folder stored by an earlier visit is there before the editor starts, a
// host that serves the module under another type still starts the editor.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { test } from 'node:test';
import { BUILD, GOLDEN, SITE, replay, scratchDir, siteInBrowser, withEditor, Editor } from './lib.mjs';

const env = siteInBrowser();

test('a STAND.PAL stored by an earlier visit colours the first screen after a reload, as on the desktop', async () => {
  // The interface colours (entries 132 to 255) turned around.
  const stand = Buffer.from(fs.readFileSync(path.join(BUILD, 'STAND.PAL')));
  for (let i = 132 * 3; i < 768; i++) stand[i] = 255 - stand[i];
  const file = path.join(scratchDir('start'), 'STAND.PAL');
  fs.writeFileSync(file, stand);
  const actions = `
    open ${file}
    reload
    point 300 460
    frame started
  `;
  const desktop = replay(actions);
  const plain = replay('point 300 460\nframe started\n');
  assert.ok(!fs.readFileSync(path.join(desktop.frames, 'started.png')).equals(
    fs.readFileSync(path.join(plain.frames, 'started.png'))), 'the folder\'s STAND.PAL changes the first screen');
  await withEditor(env, {}, async editor => {
    await editor.run(actions, { frames: desktop.frames });
    // Again, from a fresh start of the page: the database is read as the
    // page starts, not only after a reload.
    const second = await editor.context.newPage();
    await second.goto(env.site.url);
    await second.waitForFunction(() => window.Module?.tilesmith?.counters().drawn > 0 &&
                                       document.documentElement.dataset.page === 'ready');
    assert.match(await second.locator('#files').textContent(), /STAND\.PAL/);
    await second.close();
  });
});

test('a host that serves the module as application/octet-stream: the editor starts all the same', async () => {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(SITE, name);
    if (!file.startsWith(SITE + path.sep) || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    const type = name.endsWith('.html') ? 'text/html; charset=utf-8' : name.endsWith('.js') ? 'text/javascript'
               : name.endsWith('.css') ? 'text/css' : 'application/octet-stream';
    res.writeHead(200, { 'content-type': type }).end(fs.readFileSync(file));
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  try {
    const editor = await Editor.open(env.browser, `http://127.0.0.1:${server.address().port}/`);
    try {
      await editor.expectFrame(path.join(GOLDEN, 'editor_first_screen.png'));
      assert.deepEqual(editor.errors, []);
    } finally {
      await editor.context.close();
    }
  } finally {
    server.close();
  }
});

test('the program starts before the page\'s own scripts, which run after its first frame and get what it told', async () => {
  // What the page was at the moment of the first frame.
  const atFirstFrame = () => {
    const mark = performance.mark.bind(performance);
    performance.mark = (name, ...rest) => {
      if (name === 'tilesmith-first-frame') {
        window.seenAtFirstFrame = {
          pageScripts: typeof window.tilesmithLanguage !== 'undefined',
          buttonsLaidOut: document.getElementById('open').getClientRects().length > 0,
        };
      }
      return mark(name, ...rest);
    };
  };
  const file = path.join(scratchDir('start'), 'SEEN.TIL');
  fs.writeFileSync(file, 'tiles');
  const editor = await Editor.open(env.browser, env.site.url, { initScript: atFirstFrame, locale: 'en-US' });
  try {
    await editor.openFiles([file]);
    await editor.reload();
    assert.deepEqual(await editor.page.evaluate(() => window.seenAtFirstFrame),
                     { pageScripts: false, buttonsLaidOut: false });
    // The folder's first list, told before page.js was in, is shown.
    assert.equal(await editor.text('#files'), 'In the editor\'s folder: SEEN.TIL');
    assert.equal(await editor.page.locator('#open').isVisible(), true);
    assert.deepEqual(editor.errors, []);
  } finally {
    await editor.context.close();
  }
});
