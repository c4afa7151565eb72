// The editor screen's keys in the browser give the desktop's screens: the
// transforms, the fill under the pointer, the colour swap, the seamless
// preview with a stroke painted in it, and Ctrl+Z after them; on the page
// outside the canvas they stay the browser's.
import { test } from 'node:test';
import { cellX as cx, cellY as cy, sameAsDesktop, siteInBrowser, swatchX as sx, swatchY as sy, withEditor } from './lib.mjs';

const env = siteInBrowser();
const px = i => 128 + 8 * i + 3;  // preview pixel i, each way

test('the keys of the editor screen and the seamless preview give the desktop\'s screens', () =>
  sameAsDesktop(env, `
    press ${sx(27)} ${sy(27)}
    press ${sx(100)} ${sy(100)} right
    press ${cx(1)} ${cy(1)}
    press ${cx(2)} ${cy(1)}
    press ${cx(1)} ${cy(3)} right
    point 300 460
    key h
    key Shift+R
    key ArrowLeft
    key ArrowDown
    point 300 460
    frame transformed
    point ${cx(8)} ${cy(8)}
    key f
    key x
    point 300 460
    frame filled_swapped
    key t
    point 600 20
    frame preview
    press ${px(3)} ${px(3)}
    press ${px(20)} ${px(40)} right
    point 600 20
    frame preview_painted
    key Control+z
    point 600 20
    frame preview_undone
    key t
    point 300 460
    frame back
    key Control+z
    key Control+z
    point 300 460
    frame undone
  `));

test('with the focus off the canvas the editor\'s keys stay the browser\'s', async () => {
  await withEditor(env, {}, async editor => {
    await editor.run(`
      press 534 42
      press 150 90
    `);
    await editor.page.evaluate(() => document.activeElement.blur());
    for (const key of ['t', 'h', 'Shift+R', 'ArrowLeft', 'Delete']) await editor.page.keyboard.press(key);
    await editor.settle();
    await editor.page.focus('#screen');
    await editor.run('expect editor_painted');
  });
});
