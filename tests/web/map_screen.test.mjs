// The map screen in the page: the same program, so M opens the same screen.
// Two tiles painted, the map screen opened, tiles placed in several
// orientations of the brush, a stroke, a cell emptied, P, a scroll by a
// view, an undo, Ctrl+S under a typed name: every screen the desktop's for
// the same actions (web_replay), and the work's file and its map file in
// the page's folder byte for byte the desktop's.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { cellX as cx, cellY as cy, replay, siteInBrowser, swatchX as sx, swatchY as sy, withEditor } from './lib.mjs';

const env = siteInBrowser();
const YES = '500 353';
const STRIP = '300 470';  // off the view on the map screen, off the menu box on the editor screen
const at = (c, r) => `${16 * c + 7} ${16 * r + 7}`;  // the map screen's cell (c, r)

test('the map screen in the page gives the desktop\'s screens, and its save the desktop\'s two files', async () => {
  const actions = `
    press ${sx(27)} ${sy(27)}
    press ${cx(1)} ${cy(1)}
    press ${cx(2)} ${cy(1)}
    press ${cx(1)} ${cy(3)} right
    point ${cx(8)} ${cy(8)}
    key Shift+F
    key PageDown
    press ${YES}
    press ${sx(100)} ${sy(100)}
    point ${cx(5)} ${cy(5)}
    key f
    press ${cx(0)} ${cy(0)} right
    press ${cx(14)} ${cy(3)} right
    point ${STRIP}
    key PageUp
    point ${STRIP}
    key m
    point ${STRIP}
    frame map_empty plain
    press ${at(1, 1)}
    key h
    press ${at(3, 1)}
    key r
    press ${at(5, 1)}
    key Shift+R
    drag ${at(1, 4)} ${at(12, 4)}
    press ${at(6, 4)} right
    key PageDown
    press ${at(1, 7)}
    point ${at(3, 1)}
    key p
    point ${STRIP}
    frame map_placed plain
    key Shift+ArrowRight
    frame map_scrolled plain
    key Shift+ArrowLeft
    key Control+z
    point ${STRIP}
    frame map_undone plain
    key Control+s
    keys map.til
    key Enter
    point ${STRIP}
    frame map_saved plain
    key m
    point ${STRIP}
    frame editor_back
    download MAP.TIL
    download MAP.MAP
  `;
  const desktop = replay(actions);
  await withEditor(env, {}, async editor => {
    await editor.run(actions, { frames: desktop.frames });
    assert.equal(await editor.page.title(), 'MAP.TIL - tilesmith');
    for (const name of ['MAP.TIL', 'MAP.MAP'])
      assert.deepEqual(editor.downloads[name], fs.readFileSync(path.join(desktop.work, name)),
                       `${name} in the page is not the desktop's`);
  });
  const map = fs.readFileSync(path.join(desktop.work, 'MAP.MAP'));
  // 24 bytes of header and 64 x 64 cells; the stroke's 12 cells but the
  // emptied one, three clicks (the fourth undone).
  assert.equal(map.length, 24 + 2 * 64 * 64);
  let placed = 0;
  for (let k = 24; k < map.length; k += 2) placed += map.readUInt16LE(k) ? 1 : 0;
  assert.equal(placed, 11 + 3);
});
