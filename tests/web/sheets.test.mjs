// PNG sheets and palettes in the page ("Sheets and palettes…"): tilekit's
// commands compiled into the site, on files of the editor's folder. What the
// page writes is read back here apart from libpng (tests/web/png.mjs) and
// compared with the work it came from, and byte for byte with what the
// desktop's tilekit writes for the same command.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { BUILD, MENU, cellX as cx, cellY as cy, scratchDir, siteInBrowser, swatchX as sx, swatchY as sy,
         withEditor } from './lib.mjs';
import { decodePng, encodeRgbaPng } from './png.mjs';
import { closeDialog, command, downloadWritten } from './sheets_dialog.mjs';

const env = siteInBrowser();
// The dialog's own words in English here (in Korean in language.test.mjs);
// tilekit's are English in either.
const ENGLISH = { locale: 'en-US' };
const STAND = fs.readFileSync(path.join(BUILD, 'STAND.PAL'));

// A tile file of `count` tiles: the signature, the count, 132 colours
// colour(i) -> [r, g, b], and the tiles column by column, pixel(t, x, y).
function tileFile(count, colour, pixel) {
  const header = Buffer.alloc(438);
  header.write('Brickadoon 1.0 Files', 0, 'latin1');
  header.writeUInt16LE(count, 40);
  for (let i = 0; i < 132; i++) Buffer.from(colour(i)).copy(header, 42 + 3 * i);
  const tiles = Buffer.alloc(count * 256);
  for (let t = 0; t < count; t++)
    for (let x = 0; x < 16; x++)
      for (let y = 0; y < 16; y++) tiles[t * 256 + x * 16 + y] = pixel(t, x, y);
  return Buffer.concat([header, tiles]);
}
const tilesOf = file => file.subarray(438);
const coloursOf = file => file.subarray(42, 438);

// Seven tiles whose every pixel differs from its neighbours and from the
// same pixel of the other tiles; colours all different.
const SEVEN = tileFile(7, i => [(i * 37) & 0xff, (i * 91 + 7) & 0xff, (255 - i * 13) & 0xff],
                       (t, x, y) => (t * 19 + x * 7 + y * 3) % 132);

function tilekit(dir, ...args) {
  const run = spawnSync(path.join(BUILD, 'tilekit'), args, { cwd: dir, encoding: 'utf8' });
  assert.equal(run.status, 0, `tilekit ${args.join(' ')}: ${run.stderr}`);
  return run;
}

const folderFile = (editor, name) => editor.page.evaluate(n => Array.from(Module.tilesmith.read(n)), name).then(Buffer.from);

// The sheet's pixels and palette against the work, cell by cell.
// With extrusion N each tile sits in a cell of 16 + 2N pixels, its edge
// pixels repeated N times around it.
function expectSheetOf(png, work, { columns = 16, spacing = 0, margin = 0, extrude = 0 } = {}) {
  const count = work.readUInt16LE(40);
  const across = Math.min(count, columns), down = Math.ceil(count / across);
  const cell = 16 + 2 * extrude;
  assert.equal(png.colourType, 3);
  assert.equal(png.width, 2 * margin + across * cell + (across - 1) * spacing);
  assert.equal(png.height, 2 * margin + down * cell + (down - 1) * spacing);
  assert.equal(png.texts['Tile count'], String(count));
  assert.equal(png.plte.length, 256);
  for (let i = 0; i < 256; i++) {
    const want = i < 132 ? [...work.subarray(42 + 3 * i, 45 + 3 * i)] : [...STAND.subarray(3 * i, 3 * i + 3)];
    assert.deepEqual(png.plte[i], want, `palette entry ${i}`);
  }
  const clamp = v => Math.max(0, Math.min(15, v));
  for (let t = 0; t < count; t++) {
    const x0 = margin + (t % across) * (cell + spacing), y0 = margin + Math.floor(t / across) * (cell + spacing);
    for (let x = 0; x < cell; x++)
      for (let y = 0; y < cell; y++) {
        const tx = clamp(x - extrude), ty = clamp(y - extrude);
        assert.equal(png.pixels[(y0 + y) * png.width + x0 + x], work[438 + t * 256 + tx * 16 + ty],
                     `tile ${t}, cell pixel (${x}, ${y})`);
      }
  }
}

const EXPORTS = [
  { what: 'the default layout', fields: {}, layout: {} },
  { what: '4 columns, spacing 2, margin 3, with the Tiled tileset', fields: { columns: 4, spacing: 2, margin: 3, tsx: true },
    args: ['--columns', '4', '--spacing', '2', '--margin', '3', '--tsx', 'TILES.TSX'],
    layout: { columns: 4, spacing: 2, margin: 3 } },
  { what: 'one column', fields: { columns: 1 }, args: ['--columns', '1'], layout: { columns: 1 } },
  { what: 'extruded by 1 in 4 columns, index 0 transparent, with the Godot TileSet',
    fields: { columns: 4, extrude: 1, transparent: 0, godot: true },
    args: ['--columns', '4', '--extrude', '1', '--transparent', '0', '--godot', 'TILES.TRES'],
    layout: { columns: 4, extrude: 1 } },
];

test('export of a tile file of the folder: the sheet holds the work\'s tiles and colours, as tilekit writes it', async () => {
  const desktop = scratchDir('sheets');
  fs.writeFileSync(path.join(desktop, 'W.TIL'), SEVEN);
  const file = path.join(scratchDir('open'), 'W.TIL');
  fs.writeFileSync(file, SEVEN);
  await withEditor(env, ENGLISH, async editor => {
    await editor.openFiles([file]);
    for (const c of EXPORTS) {
      const { status, said } = await command(editor, 'sheet-export',
                                             { work: 'W.TIL', sheet: 'tiles.png', columns: '', spacing: '', margin: '',
                                               extrude: '', transparent: '', tsx: false, godot: false, ...c.fields });
      assert.equal(status, 0, `${c.what}: ${said}`);
      const sheet = await downloadWritten(editor, 'TILES.PNG');
      const png = decodePng(sheet);
      expectSheetOf(png, SEVEN, c.layout);
      // Only index 0 transparent when asked, no tRNS otherwise.
      if (c.fields.transparent === 0) {
        assert.equal(png.trns[0], 0);
        assert.ok(png.trns.slice(1).every(a => a === 255), 'every other entry opaque');
      } else {
        assert.deepEqual(png.trns, []);
      }
      tilekit(desktop, 'export', 'W.TIL', 'TILES.PNG', ...(c.args || []));
      assert.ok(sheet.equals(fs.readFileSync(path.join(desktop, 'TILES.PNG'))), `${c.what}: not tilekit's sheet`);
      if (c.fields.tsx) {
        const tsx = await downloadWritten(editor, 'TILES.TSX');
        assert.equal(tsx.toString(), fs.readFileSync(path.join(desktop, 'TILES.TSX'), 'utf8'));
        assert.match(tsx.toString(), /<image source="TILES.PNG" width="76" height="40"\/>/);
      }
      if (c.fields.godot) {
        assert.equal(png.width, 72, 'seven tiles extruded by 1 in 4 columns are 72 x 36');
        assert.equal(png.height, 36);
        const tres = (await downloadWritten(editor, 'TILES.TRES')).toString();
        assert.equal(tres, fs.readFileSync(path.join(desktop, 'TILES.TRES'), 'utf8'));
        assert.match(tres, /^\[gd_resource type="TileSet" /);
        assert.match(tres, /path="TILES.PNG"/);
        assert.equal(tres.match(/^\d+:\d+\/0 = 0$/gm).length, 7, 'one atlas tile per tile');
      }
      await closeDialog(editor);
    }
    assert.match(await editor.text('#files'), /TILES\.PNG, TILES\.TRES, TILES\.TSX, W\.TIL/);
  });
});

test('export of the editor\'s work as it stands, unsaved changes and all', async () => {
  const file = path.join(scratchDir('open'), 'W.TIL');
  fs.writeFileSync(file, SEVEN);
  await withEditor(env, ENGLISH, async editor => {
    await editor.openFiles([file]);
    await editor.run(`
      press ${MENU.load}
      keys w.til
      key Enter
      press ${sx(27)} ${sy(27)}
      press ${cx(4)} ${cy(2)}
      point 300 460
    `);
    const { status, said } = await command(editor, 'sheet-export', { work: '', sheet: 'now.png' });
    assert.equal(status, 0, said);
    const sheet = await downloadWritten(editor, 'NOW.PNG');
    await closeDialog(editor);
    // The same work saved by the editor afterwards, and exported by tilekit.
    await editor.run(`
      press ${MENU.save}
      keys saved.til
      key Enter
      point 300 460
    `);
    await editor.page.waitForFunction(() => document.getElementById('files').textContent.includes('SAVED.TIL'));
    const saved = await folderFile(editor, 'SAVED.TIL');
    assert.ok(!tilesOf(saved).equals(tilesOf(SEVEN)), 'the painting changed the work');
    expectSheetOf(decodePng(sheet), saved);
    const desktop = scratchDir('sheets');
    fs.writeFileSync(path.join(desktop, 'SAVED.TIL'), saved);
    tilekit(desktop, 'export', 'SAVED.TIL', 'NOW.PNG');
    assert.ok(sheet.equals(fs.readFileSync(path.join(desktop, 'NOW.PNG'))));
    // Only the folder holds what the page wrote.
    assert.equal(await editor.text('#files'), 'In the editor\'s folder: NOW.PNG, SAVED.TIL, W.TIL');
  });
});

// Sheets from outside: an indexed one that tilekit exported, and an RGBA one
// with fully transparent pixels and colours that are not tile colours.
const RGBA_SHEET = encodeRgbaPng(48, 16, (x, y) =>
  (x + y) % 5 === 0 ? [0, 0, 0, 0] : [(x * 40) & 0xff, (y * 15) & 0xff, ((x ^ y) * 9) & 0xff, 255]);

test('import of a PNG sheet into a new tile file, as tilekit imports it', async () => {
  const desktop = scratchDir('sheets');
  fs.writeFileSync(path.join(desktop, 'W.TIL'), SEVEN);
  tilekit(desktop, 'export', 'W.TIL', 'LAID.PNG', '--columns', '3', '--spacing', '1', '--margin', '2');
  tilekit(desktop, 'export', 'W.TIL', 'PUFFED.PNG', '--columns', '4', '--extrude', '1');
  fs.writeFileSync(path.join(desktop, 'PHOTO.PNG'), RGBA_SHEET);
  const cases = [
    { what: 'an indexed sheet with its layout', sheet: 'LAID.PNG', work: 'BACK.TIL',
      fields: { columns: 3, spacing: 1, margin: 2 }, args: ['--columns', '3', '--spacing', '1', '--margin', '2'],
      check: made => {
        assert.ok(tilesOf(made).equals(tilesOf(SEVEN)), 'the tiles come back');
        assert.ok(coloursOf(made).equals(coloursOf(SEVEN)), 'the colours come back');
      } },
    { what: 'an extruded sheet with its layout', sheet: 'PUFFED.PNG', work: 'UNPUFFED.TIL',
      fields: { columns: 4, extrude: 1 }, args: ['--columns', '4', '--extrude', '1'],
      check: made => assert.ok(tilesOf(made).equals(tilesOf(SEVEN)), 'the tiles come back') },
    { what: 'an RGBA sheet, from the standard colours', sheet: 'PHOTO.PNG', work: 'PHOTO.TIL', fields: {},
      check: made => assert.equal(made.readUInt16LE(40), 3) },
    { what: 'an RGBA sheet, from the colours of a work', sheet: 'PHOTO.PNG', work: 'MIXED.TIL',
      fields: { from: 'W.TIL' }, args: ['--palette-from', 'W.TIL'],
      check: made => assert.equal(made.readUInt16LE(40), 3) },
  ];
  const dir = scratchDir('open');
  for (const name of ['W.TIL', 'LAID.PNG', 'PUFFED.PNG', 'PHOTO.PNG']) fs.copyFileSync(path.join(desktop, name), path.join(dir, name));
  await withEditor(env, ENGLISH, async editor => {
    await editor.openFiles(['W.TIL', 'LAID.PNG', 'PUFFED.PNG', 'PHOTO.PNG'].map(n => path.join(dir, n)));
    for (const c of cases) {
      const { status, said } = await command(editor, 'sheet-import',
                                             { sheet: c.sheet, work: c.work, from: '', columns: '', spacing: '',
                                               margin: '', extrude: '', ...c.fields });
      assert.equal(status, 0, `${c.what}: ${said}`);
      const made = await downloadWritten(editor, c.work);
      await closeDialog(editor);
      const run = tilekit(desktop, 'import', c.sheet, c.work, ...(c.args || []));
      assert.ok(made.equals(fs.readFileSync(path.join(desktop, c.work))), `${c.what}: not tilekit's tile file`);
      assert.ok(said.includes(run.stdout.trim().replace(/^.*?: /, '')), `${c.what}: the page says "${said}"`);
      c.check(made);
    }
    // The editor loads what the page made.
    await editor.run(`
      press ${MENU.load}
      keys back.til
      key Enter
      point 300 460
    `);
    assert.equal(await editor.page.title(), 'BACK.TIL - tilesmith');
  });
});

test('a sheet that is not whole tiles, or not a PNG, is refused with tilekit\'s words and writes nothing', async () => {
  const dir = scratchDir('open');
  fs.writeFileSync(path.join(dir, 'ODD.PNG'), encodeRgbaPng(20, 16, () => [9, 9, 9, 255]));
  fs.writeFileSync(path.join(dir, 'FAKE.PNG'), Buffer.from('not a picture at all'));
  await withEditor(env, ENGLISH, async editor => {
    await editor.openFiles([path.join(dir, 'ODD.PNG'), path.join(dir, 'FAKE.PNG')]);
    const cases = [
      { sheet: 'ODD.PNG', fields: {}, said: /20 x 16 pixels is not a whole number of 16 x 16 tiles/ },
      { sheet: 'FAKE.PNG', fields: {}, said: /FAKE\.PNG/ },
      { sheet: 'ODD.PNG', fields: { spacing: 65 }, said: /--spacing needs a number from 0 to 64/ },
    ];
    for (const c of cases) {
      const { status, said } = await command(editor, 'sheet-import',
                                             { sheet: c.sheet, work: 'OUT.TIL', spacing: '', ...c.fields });
      assert.notEqual(status, 0);
      assert.match(said, c.said);
      assert.doesNotMatch(said, /usage:/, 'a wrong usage says its one line, not the whole usage');
      await closeDialog(editor);
    }
    assert.equal(await editor.text('#files'), 'In the editor\'s folder: FAKE.PNG, ODD.PNG');
  });
});

test('palettes: the tile colours written in each format and applied to a tile file, as tilekit does', async () => {
  const desktop = scratchDir('sheets');
  fs.writeFileSync(path.join(desktop, 'W.TIL'), SEVEN);
  const gpl = 'GIMP Palette\nName: three\n#\n255 0 0\tred\n0 255 0\tgreen\n0 0 255\tblue\n';
  fs.writeFileSync(path.join(desktop, 'THREE.GPL'), gpl);
  const dir = scratchDir('open');
  fs.writeFileSync(path.join(dir, 'W.TIL'), SEVEN);
  fs.writeFileSync(path.join(dir, 'THREE.GPL'), gpl);
  fs.writeFileSync(path.join(dir, 'BROKEN.HEX'), 'ff0000\nnot hex\n');
  await withEditor(env, ENGLISH, async editor => {
    await editor.openFiles(['W.TIL', 'THREE.GPL', 'BROKEN.HEX'].map(n => path.join(dir, n)));
    for (const format of ['gpl', 'pal', 'hex', 'act']) {
      const name = 'W.' + format.toUpperCase();
      const { status, said } = await command(editor, 'palette-export', { work: 'W.TIL', format });
      assert.equal(status, 0, said);
      const written = await downloadWritten(editor, name);
      await closeDialog(editor);
      tilekit(desktop, 'palette', 'W.TIL', name);
      assert.ok(written.equals(fs.readFileSync(path.join(desktop, name))), `${name} is not tilekit's`);
    }
    const { status, said } = await command(editor, 'palette-apply', { palette: 'THREE.GPL', work: 'W.TIL' });
    assert.equal(status, 0, said);
    assert.match(said, /Load W\.TIL in the editor/);
    const applied = await downloadWritten(editor, 'W.TIL');
    await closeDialog(editor);
    tilekit(desktop, 'palette', '--apply', 'THREE.GPL', 'W.TIL');
    assert.ok(applied.equals(fs.readFileSync(path.join(desktop, 'W.TIL'))));
    assert.deepEqual([...applied.subarray(42, 51)], [255, 0, 0, 0, 255, 0, 0, 0, 255]);
    assert.ok(applied.subarray(51, 438).equals(SEVEN.subarray(51, 438)), 'the other colours stay');

    const refused = await command(editor, 'palette-apply', { palette: 'BROKEN.HEX', work: 'W.TIL' });
    assert.equal(refused.status, 1);
    assert.match(refused.said, /BROKEN\.HEX.*line 2/);
    await closeDialog(editor);
    assert.ok((await folderFile(editor, 'W.TIL')).equals(applied), 'a refused palette changes nothing');
  });
});

test('the names the dialog suggests replace nothing in the folder; a name typed over a file says it replaced it', async () => {
  const desktop = scratchDir('sheets');
  fs.writeFileSync(path.join(desktop, 'W.TIL'), SEVEN);
  tilekit(desktop, 'export', 'W.TIL', 'W.PNG');
  await withEditor(env, ENGLISH, async editor => {
    await editor.openFiles([path.join(desktop, 'W.TIL'), path.join(desktop, 'W.PNG')]);
    await editor.page.click('#sheets-open');
    const value = name => editor.page.locator(name).inputValue();
    await editor.page.locator('#sheet-import [name="sheet"]').selectOption('W.PNG');
    assert.equal(await value('#sheet-import [name="work"]'), 'W2.TIL');
    await editor.page.locator('#sheet-export [name="work"]').selectOption('W.TIL');
    assert.equal(await value('#sheet-export [name="sheet"]'), 'W2.PNG');
    await editor.page.locator('#palette-export [name="format"]').selectOption('gpl');
    assert.equal(await value('#palette-export [name="out"]'), 'TILES.GPL');
    await closeDialog(editor);

    const suggested = await command(editor, 'sheet-import', { sheet: 'W.PNG' });
    assert.equal(suggested.status, 0, suggested.said);
    assert.doesNotMatch(suggested.said, /Replaced/);
    assert.ok((await folderFile(editor, 'W.TIL')).equals(SEVEN), 'the work of the same name is untouched');
    await closeDialog(editor);
    const typed = await command(editor, 'sheet-import', { sheet: 'W.PNG', work: 'w.til' });
    assert.equal(typed.status, 0, typed.said);
    assert.match(typed.said, /Replaced the folder's earlier W\.TIL\./);
    await closeDialog(editor);
    assert.equal(await editor.text('#files'), 'In the editor\'s folder: W.PNG, W.TIL, W2.TIL');
  });
});

// A work for the consoles: 9 tiles over 12 colours of the NES master
// palette in four groups of three, tile t in group t % 4; the last tile is
// colour 0 alone.
const NES_COLOURS = [[0xF8, 0x38, 0x00], [0x00, 0x00, 0xFC], [0xFC, 0xFC, 0xFC], [0x00, 0xB8, 0x00],
                     [0x94, 0x00, 0x84], [0xF8, 0xB8, 0x00], [0x7C, 0x7C, 0x7C], [0x00, 0x88, 0x88],
                     [0xE4, 0x00, 0x58], [0x68, 0x44, 0xFC], [0xA4, 0xE4, 0xFC], [0x50, 0x30, 0x00]];
const CONSOLE_WORK = tileFile(9, i => (i >= 1 && i <= 12 ? NES_COLOURS[i - 1] : [0, 0, 0]),
                              (t, x, y) => (t === 8 || (x + y + t) % 4 === 0 ? 0 : (t % 4) * 3 + 1 + (x * 3 + y) % 3));

test('console tile data: exported as tilekit writes it, with its palettes, attributes and C header, and imported back', async () => {
  const desktop = scratchDir('consoles');
  fs.writeFileSync(path.join(desktop, 'W.TIL'), CONSOLE_WORK);
  await withEditor(env, ENGLISH, async editor => {
    await editor.openFiles([path.join(desktop, 'W.TIL')]);
    const exports = [
      { format: 'nes', order: 'columns', tiles: 'w.chr', palettes: true, attributes: true, header: true,
        written: ['W.CHR', 'W.PALS', 'W.ATTR', 'W.H'],
        args: ['--order', 'columns', '--palettes', 'W.PALS', '--attributes', 'W.ATTR', '--c', 'W.H'] },
      { format: 'gba', order: 'rows', tiles: 'gba.4bpp', palettes: true, attributes: false, header: false,
        written: ['GBA.4BPP', 'GBA.PALS'], args: ['--order', 'rows', '--palettes', 'GBA.PALS'] },
    ];
    for (const c of exports) {
      const { status, said } = await command(editor, 'console-export',
                                             { work: 'W.TIL', format: c.format, order: c.order, tiles: c.tiles,
                                               palettes: c.palettes, attributes: c.attributes, header: c.header });
      assert.equal(status, 0, `${c.format}: ${said}`);
      const run = tilekit(desktop, 'export', 'W.TIL', c.written[0], '--format', c.format, ...c.args);
      assert.ok(said.includes(run.stdout.trim().replace(/^.*?: /, '')), `${c.format}: the page says "${said}"`);
      for (const name of c.written) {
        const file = await downloadWritten(editor, name);
        assert.ok(file.equals(fs.readFileSync(path.join(desktop, name))), `${name} is not tilekit's`);
      }
      await closeDialog(editor);
    }
    assert.equal((await folderFile(editor, 'W.CHR')).length, 9 * 64, 'four 8 x 8 tiles of 16 bytes a tile');
    assert.match((await folderFile(editor, 'W.H')).toString(), /const unsigned char W_CHR_tiles\[W_CHR_TILES_LENGTH\]/);

    // Back: the palettes and attributes beside the tile data are offered
    // with it, and the new tile file is tilekit's.
    await editor.page.click('#sheets-open');
    await editor.page.locator('#console-import [name="tiles"]').selectOption('W.CHR');
    assert.equal(await editor.page.locator('#console-import [name="palettes"]').inputValue(), 'W.PALS');
    assert.equal(await editor.page.locator('#console-import [name="attributes"]').inputValue(), 'W.ATTR');
    assert.equal(await editor.page.locator('#console-import [name="work"]').inputValue(), 'W2.TIL');
    await closeDialog(editor);
    const { status, said } = await command(editor, 'console-import', { tiles: 'W.CHR', format: 'nes', order: 'columns' });
    assert.equal(status, 0, said);
    const back = await downloadWritten(editor, 'W2.TIL');
    await closeDialog(editor);
    tilekit(desktop, 'import', 'W.CHR', 'W2.TIL', '--format', 'nes', '--order', 'columns', '--palettes', 'W.PALS',
            '--attributes', 'W.ATTR');
    assert.ok(back.equals(fs.readFileSync(path.join(desktop, 'W2.TIL'))), 'not tilekit\'s tile file');
    for (let p = 0; p < 9 * 256; p++)
      assert.equal(tilesOf(back)[p] === 0, tilesOf(CONSOLE_WORK)[p] === 0, `pixel ${p} of colour 0 or not`);

    // The Game Boy's four shades cannot take twelve colours: tilekit's
    // refusal, and nothing written.
    const before = await editor.text('#files');
    const refused = await command(editor, 'console-export', { work: 'W.TIL', format: 'gb', tiles: 'w.2bpp' });
    assert.equal(refused.status, 1);
    assert.match(refused.said, /W\.TIL: .*gb has 1 sub-palette of 3 colours besides colour 0.*; nothing was written$/);
    await closeDialog(editor);
    assert.equal(await editor.text('#files'), before);
  });
});
