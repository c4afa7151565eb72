// Bad input in the browser: damaged files brought in through "Open file…"
// give the desktop's screens (its notices) and the editor goes on; a browser that gives the page no
// storage, storage that fills up or is cleared under the page, is told
// under the canvas while the editor goes on working in memory.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { MENU, ROOT, cellX as cx, cellY as cy, replay, sameAsDesktop, scratchDir, siteInBrowser, swatchX as sx,
         swatchY as sy, withEditor } from './lib.mjs';

const env = siteInBrowser();

const CORPUS = path.join(ROOT, 'fuzz/corpus');

// Each damaged file under a name the name box can take, then the command
// that reads it; `plain` for a picture screen, which has no credits line.
const DAMAGED = [
  { what: 'a tile file whose count is past the bank: the count notice', source: 'tile_file/count_too_big',
    name: 'BIG.TIL', command: MENU.load },
  { what: 'a tile file cut inside its header: read as far as it goes', source: 'tile_file/header_cut',
    name: 'CUT.TIL', command: MENU.load },
  { what: 'a PCX of its header only: the notice', source: 'pcx/header_only', name: 'HEAD.PCX', command: MENU.pcx },
  { what: 'a PCX that stops in the middle of a run: the notice', source: 'pcx/wide_tall_truncated',
    name: 'CUT.PCX', command: MENU.pcx },
  { what: 'a GIF that SDL2_image\'s reader would run over: the notice',
    source: 'picture_gif/found_frames_past_a_refused_surface', name: 'FOUND.GIF', command: MENU.bmp },
  { what: 'a picture name the folder does not hold: the notice', source: null,
    name: 'NONE.PCX', command: MENU.pcx },
];

for (const c of DAMAGED) {
  test(`damaged input, ${c.what}; the editor goes on`, async () => {
    const dir = scratchDir('damaged');
    const file = path.join(dir, c.name.toLowerCase());
    if (c.source) fs.copyFileSync(path.join(CORPUS, c.source), file);
    // The notice closes with a click on its button, a picture with the
    // right button; then a cell is painted.
    const actions = `
      ${c.source ? `open ${file}` : ''}
      press ${c.command}
      keys ${c.name.toLowerCase()}
      key Enter
      point 520 340
      frame shown ${c.plain ? 'plain' : ''}
      press 534 360 ${c.plain ? 'right' : 'left'}
      press ${sx(27)} ${sy(27)}
      press ${cx(4)} ${cy(2)}
      point 300 460
      frame painted
    `;
    await sameAsDesktop(env, actions);
  });
}

// The two ways in which browsers refuse storage: IndexedDB not there at all
// (a sandboxed frame, storage blocked for the site), and a database that
// cannot be opened (private windows of some browsers).
const NO_STORAGE = [
  { what: 'no IndexedDB', script: () => {
      Object.defineProperty(window, 'indexedDB', {
        get() { throw new DOMException('Access to storage is denied.', 'SecurityError'); },
      });
    } },
  { what: 'a database that cannot be opened', script: () => {
      IDBFactory.prototype.open = function() {
        const request = { error: new DOMException('A mutation operation was attempted.', 'InvalidStateError') };
        setTimeout(() => request.onerror?.({ target: request, preventDefault() {} }), 0);
        return request;
      };
    } },
];

const SAVE = `
  press ${sx(27)} ${sy(27)}
  press ${cx(4)} ${cy(2)}
  press ${MENU.save}
  keys work.til
  key Enter
  point 300 460
  frame saved
`;

for (const c of NO_STORAGE) {
  test(`storage unavailable, ${c.what}: said under the canvas; the editor saves and loads in memory`, async () => {
    const actions = SAVE + `
      press ${cx(5)} ${cy(2)}
      press ${MENU.load}
      keys work.til
      key Enter
      point 300 460
      frame loaded
    `;
    const desktop = replay(actions);
    await withEditor(env, { initScript: c.script }, async editor => {
      assert.match(await editor.text('#message'), /저장소를 주지 않습니다/);
      await editor.run(actions, { frames: desktop.frames });
      assert.deepEqual(await editor.download('WORK.TIL'), fs.readFileSync(path.join(desktop.work, 'WORK.TIL')));
      // Nothing outlives the page, as the message said.
      await editor.reload();
      assert.match(await editor.text('#message'), /저장소를 주지 않습니다/);
      assert.match(await editor.text('#files'), /폴더가 비어 있습니다/);
    });
  });
}

test('storage full: said under the canvas, the work kept in memory; room again: stored, and the message goes', async () => {
  const desktop = replay(SAVE + `
    press ${cx(5)} ${cy(2)}
    point 300 460
    frame painted
  `);
  await withEditor(env, {}, async editor => {
    const cdp = await editor.context.newCDPSession(editor.page);
    const origin = new URL(env.site.url).origin;
    await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
    await editor.run(SAVE, { frames: desktop.frames });
    await editor.page.waitForFunction(() => /저장소가 가득 찼습니다/.test(document.getElementById('message').textContent),
                                      null, { timeout: 10000 });
    await editor.run(`
      press ${cx(5)} ${cy(2)}
      point 300 460
      frame painted
    `, { frames: desktop.frames });
    assert.deepEqual(await editor.download('WORK.TIL'), fs.readFileSync(path.join(desktop.work, 'WORK.TIL')));

    await cdp.send('Storage.overrideQuotaForOrigin', { origin });
    await editor.run(`
      press ${MENU.save}
      keys work.til
      key Enter
      point 300 460
    `);
    await editor.page.waitForFunction(() => document.getElementById('message').hidden, null, { timeout: 10000 });
    await editor.reload();
    assert.match(await editor.text('#files'), /WORK\.TIL/);
  });
});

test('storage cleared under the open page: said under the canvas, the work kept in memory', async () => {
  const desktop = replay(SAVE);
  await withEditor(env, {}, async editor => {
    const cdp = await editor.context.newCDPSession(editor.page);
    await cdp.send('Storage.clearDataForOrigin', { origin: new URL(env.site.url).origin, storageTypes: 'indexeddb' });
    await editor.run(SAVE, { frames: desktop.frames });
    await editor.page.waitForFunction(() => /저장하지 못했습니다/.test(document.getElementById('message').textContent),
                                      null, { timeout: 10000 });
    assert.deepEqual(await editor.download('WORK.TIL'), fs.readFileSync(path.join(desktop.work, 'WORK.TIL')));
  });
});
