// The picture formats of the web build besides PNG, each a picture made by
// a real tool (tests/pictures/make_pictures.sh, the native build's
// test-pictures/): shown, picked and taken in the browser as the desktop
// editor takes them (web_replay runs the same actions on the desktop's
// binding). A JPEG, which the web build does not read, gives the notice.
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { BUILD, MENU, pieceAsOnDesktop, replay, scratchDir, siteInBrowser, withEditor } from './lib.mjs';

const env = siteInBrowser();
const MADE = path.join(BUILD, 'test-pictures');

// One picture of each kind: the file the tool made, and a short name for
// the editor's name box.
const PICTURES = [
  ['gif_clear.gif', 'p.gif'], ['bmp8_rle_v5.bmp', 'p.bmp'], ['bmp32_alpha.bmp', 'q.bmp'], ['pcx4.pcx', 'p.pcx'],
  ['pcx24.pcx', 'q.pcx'], ['tga_mapped_rle.tga', 'p.tga'], ['tga32.tga', 'q.tga'], ['qoi_rgba.qoi', 'p.qoi'],
  ['iff4.lbm', 'p.lbm'], ['ppm.ppm', 'p.ppm'], ['pgm_plain.pgm', 'p.pgm'],
];

for (const [made, name] of PICTURES) {
  test(`${made}: shown, picked and taken as on the desktop`, async () => {
    const file = path.join(scratchDir('formats'), name);
    fs.copyFileSync(path.join(MADE, made), file);
    await pieceAsOnDesktop(env, file, name, MENU.bmp, 20, 12);
  });
}

test('a JPEG, which the web build does not read: the notice the desktop gives for a damaged one', async () => {
  const jpeg = path.join(scratchDir('formats'), 'p.jpg');
  fs.copyFileSync(path.join(MADE, 'jpeg.jpg'), jpeg);
  const damaged = path.join(scratchDir('damaged'), 'p.jpg');
  fs.writeFileSync(damaged, fs.readFileSync(jpeg).subarray(0, 20));
  const actions = file => `
    open ${file}
    press ${MENU.bmp}
    keys p.jpg
    key Enter
    point 520 340
    frame notice
  `;
  const desktop = replay(actions(damaged));
  await withEditor(env, {}, async editor => {
    await editor.run(actions(jpeg), { frames: desktop.frames });
  });
});
