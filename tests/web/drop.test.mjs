// Files dropped on the page's canvas: brought into the editor's folder as
// "Open file…" brings them, and opened by the editor at once, a tile file
// loaded and a picture shown in the pick screen, with the frames of the
// desktop editor for the same drop (web_replay drops them on the scripted
// binding's window).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { MENU, cellX as cx, cellY as cy, replay, scratchDir, siteInBrowser, swatchX as sx, swatchY as sy,
         withEditor } from './lib.mjs';

const env = siteInBrowser();

// A work saved by the desktop editor, under a name of mixed case.
function savedWork(dir) {
  const made = replay(`
    press ${sx(27)} ${sy(27)}
    press ${cx(4)} ${cy(2)}
    press ${cx(9)} ${cy(11)}
    press ${MENU.save}
    keys forest.til
    key Enter
  `);
  const file = path.join(dir, 'Forest.til');
  fs.copyFileSync(path.join(made.work, 'FOREST.TIL'), file);
  return file;
}

test('a tile file dropped on the canvas is loaded; with a picture after it, the picture is left', async () => {
  const dir = scratchDir('drop');
  const work = savedWork(dir);
  const picture = path.join(dir, 'sheet.png');
  assert.equal(spawnSync('convert', ['-size', '64x48', 'xc:#3060A0', `PNG24:${picture}`]).status, 0);
  const actions = `
    drop ${work} ${picture}
    point 300 460
    frame loaded
  `;
  const desktop = replay(actions);
  await withEditor(env, {}, async editor => {
    await editor.run(actions, { frames: desktop.frames });
    assert.equal(await editor.page.title(), 'FOREST.TIL - tilesmith');
    assert.equal(await editor.text('#files'), '편집기 폴더의 파일: FOREST.TIL, SHEET.PNG');
    assert.deepEqual(editor.errors, []);
  });
});

test('a picture dropped on the canvas opens the pick screen, and a click takes its piece', async () => {
  const dir = scratchDir('drop');
  const picture = path.join(dir, 'TileSheet.png');
  assert.equal(spawnSync('convert', ['-size', '80x64', 'xc:#20A040', '-fill', '#E0D020', '-draw',
                                     'rectangle 16,16 31,31', `PNG24:${picture}`]).status, 0);
  const actions = `
    drop ${picture}
    point 16 16
    frame shown plain
    press 16 16
    point 300 460
    frame taken
  `;
  const desktop = replay(actions);
  await withEditor(env, {}, async editor => {
    await editor.run(actions, { frames: desktop.frames });
    assert.equal(await editor.page.title(), '*untitled - tilesmith');
  });
});
