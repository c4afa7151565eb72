// PNG pictures in the browser: a PNG brought in with "Open file…" and named
// in a picture command is shown, picked and taken into the tile as the
// desktop editor takes it (web_replay runs the same actions on the
// desktop's binding), and a damaged one gives the desktop's notice.
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { MENU, cellX as cx, cellY as cy, pieceAsOnDesktop, sameAsDesktop, scratchDir, siteInBrowser,
         swatchX as sx, swatchY as sy } from './lib.mjs';
import { encodeIndexedPng, encodeRgbaPng } from './png.mjs';

const env = siteInBrowser();

// 24 colours in bands, and a picture of true colours with clear corners.
const PLTE = Array.from({ length: 24 }, (_, i) => [(i * 53) & 0xff, (i * 97 + 30) & 0xff, (200 - i * 7) & 0xff]);
const PICTURES = [
  { what: 'a palette PNG through Bmp 파일', name: 'band.png', command: MENU.bmp,
    bytes: () => encodeIndexedPng(48, 40, PLTE, (x, y) => (Math.floor(x / 3) + Math.floor(y / 5) * 3) % 24) },
  { what: 'an RGBA PNG of many colours, clear pixels among them, through Pcx 파일', name: 'shade.png',
    command: MENU.pcx,
    bytes: () => encodeRgbaPng(40, 36, (x, y) =>
      x + y < 6 ? [0, 0, 0, 0] : [(x * 6) & 0xff, (y * 7) & 0xff, ((x * y) >> 1) & 0xff, 255]) },
];

for (const c of PICTURES) {
  test(`${c.what}: shown, picked and taken as on the desktop`, async () => {
    const file = path.join(scratchDir('png'), c.name);
    fs.writeFileSync(file, c.bytes());
    await pieceAsOnDesktop(env, file, c.name, c.command, 12, 12);
  });
}

test('a damaged PNG (cut in its image data): the desktop\'s notice, and the editor goes on', async () => {
  const whole = encodeIndexedPng(48, 40, PLTE, (x, y) => (x ^ y) % 24);
  const file = path.join(scratchDir('png'), 'cut.png');
  fs.writeFileSync(file, whole.subarray(0, whole.length - 30));
  await sameAsDesktop(env, `
    open ${file}
    press ${MENU.bmp}
    keys cut.png
    key Enter
    point 520 340
    frame notice
    press 534 360
    press ${sx(27)} ${sy(27)}
    press ${cx(4)} ${cy(2)}
    point 300 460
    frame painted
  `);
});
