// Undo and redo in the browser: Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z on the
// canvas give the desktop's screens, and the first screen again once all is
// undone; with the focus elsewhere on the page they stay the browser's. Keys
// typed before a name box opens are not taken by it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { MENU, cellX as cx, cellY as cy, replay, sameAsDesktop, scratchDir, siteInBrowser, withEditor } from './lib.mjs';

const env = siteInBrowser();

// Two cells painted with the right button, so that no colour is picked and
// undoing both gives the first screen exactly. `frame painted` is taken
// three times: the desktop keeps the last, and each must look the same.
test('undo and redo keys on the canvas give the desktop\'s screens', () =>
  sameAsDesktop(env, `
    press ${cx(4)} ${cy(2)} right
    press ${cx(5)} ${cy(2)} right
    point 300 460
    frame painted
    key Control+z
    point 300 460
    frame one_undone
    key Control+z
    point 320 240
    expect editor_first_screen
    key Control+z
    point 320 240
    expect editor_first_screen
    key Control+y
    key Control+Shift+Z
    key Control+y
    point 300 460
    frame painted
    press ${MENU.fill} right
    point 300 460
    frame filled
    key Control+z
    point 300 460
    frame painted
  `));

// The keydown of the letter as the page's later listeners see it: prevented
// or not (the Control key before it is never the editor's).
async function pressWatched(editor, keys) {
  await editor.page.evaluate(() => {
    window.prevented = [];
    window.onkeydown = e => { if (e.key.length === 1) window.prevented.push(e.defaultPrevented); };
  });
  await editor.page.keyboard.press(keys);
  await editor.settle();
  return editor.page.evaluate(() => window.prevented[0]);
}

test('Ctrl+Z is the editor\'s only while the canvas has the focus', async () => {
  const actions = `
    press ${cx(4)} ${cy(2)} right
    point 320 240
    frame painted
  `;
  const desktop = replay(actions);
  await withEditor(env, {}, async editor => {
    await editor.run(actions, { frames: desktop.frames });
    for (const focus of ['button', 'page']) {
      editor.step = `Ctrl+Z with the focus on the ${focus}`;
      if (focus === 'button') await editor.page.focus('#open');
      else await editor.page.evaluate(() => document.activeElement.blur());
      assert.equal(await pressWatched(editor, 'Control+z'), false, editor.step);
      await editor.expectFrame(path.join(desktop.frames, 'painted.png'));
    }
    editor.step = 'Ctrl+Z on the canvas';
    await editor.page.focus('#screen');
    assert.equal(await pressWatched(editor, 'Control+z'), true, editor.step);
    await editor.run('expect editor_first_screen');
  });
});

test('"50" and Enter typed in the editor screen are not taken by the next name box', async () => {
  const actions = `
    point 300 460
    early 50
    early-key Enter
    press ${MENU.save}
    keys w.til
    key Enter
    point 300 460
    frame saved
  `;
  const desktop = replay(actions);
  assert.deepEqual(fs.readdirSync(desktop.work).sort(), ['W.TIL']);
  await withEditor(env, {}, async editor => {
    await editor.run(actions, { frames: desktop.frames });
    const files = await editor.page.evaluate(() => Module.tilesmith.files().map(f => f.name));
    assert.deepEqual(files, ['W.TIL']);
  });
});

// Seventy loads of full banks keep some 18 MB of steps, past the 16 MB the
// program's memory starts with: it grows, and undo still gives the
// desktop's screens.
test('a history larger than the memory the page starts with', async () => {
  const dir = scratchDir('banks');
  for (const [name, seed] of [['a.til', 1], ['b.til', 2]]) {
    const bytes = Buffer.alloc(438 + 256 * 1000);
    let x = seed;
    for (let i = 0; i < bytes.length; ++i) bytes[i] = (x = (x * 1103515245 + 12345) >>> 0) >>> 24;
    bytes.write('Brickadoon 1.0 Files\0', 0, 'latin1');
    bytes.writeUInt16LE(1000, 40);
    fs.writeFileSync(path.join(dir, name), bytes);
  }
  let actions = `open ${path.join(dir, 'a.til')} ${path.join(dir, 'b.til')}\n`;
  for (let i = 0; i < 70; ++i) actions += `press ${MENU.load}\nkeys ${i % 2 ? 'b' : 'a'}.til\nkey Enter\n`;
  actions += `
    point 300 460
    frame loaded
    key Control+z
    key Control+z
    key Control+z
    point 300 460
    frame undone
  `;
  const desktop = replay(actions);
  await withEditor(env, {}, async editor => {
    await editor.run(actions, { frames: desktop.frames });
    const bytes = await editor.page.evaluate(() => HEAPU8.length);
    assert.ok(bytes > 16 * 1024 * 1024, `the memory is ${bytes} bytes`);
  });
});
