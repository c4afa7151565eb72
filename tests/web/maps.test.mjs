// Maps in the page ("Sheets and palettes…"): a picture split into a new tile
// file and its map, and the map exported to Tiled, Godot and CSV beside its
// sheet, each file downloaded through the dialog's own buttons and compared
// byte for byte with what the desktop's tilekit writes for the same command.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { BUILD, ROOT, scratchDir, siteInBrowser, withEditor } from './lib.mjs';
import { closeDialog, command, downloadWritten } from './sheets_dialog.mjs';

const env = siteInBrowser();
const ENGLISH = { locale: 'en-US' };

function run(program, args, cwd) {
  const done = spawnSync(program, args, { cwd, encoding: 'utf8' });
  assert.equal(done.status, 0, `${program} ${args.join(' ')}: ${done.stderr}`);
  return done;
}
const tilekit = (dir, ...args) => run(path.join(BUILD, 'tilekit'), args, dir);

// A picture of tiles placed with flips and turns, made by Pillow.
function picture(dir, name, mode) {
  run('/usr/bin/python3', [path.join(ROOT, 'tests/support/map_picture.py'), name, mode, '10', '6', '7'], dir);
}

test('a picture split in the page, and its map exported, are what tilekit writes', async () => {
  const desktop = scratchDir('maps');
  picture(desktop, 'LEVEL.PNG', 'indexed');
  picture(desktop, 'PHOTO.PNG', 'rgba');
  const cases = [
    { picture: 'LEVEL.PNG', work: 'LEVEL.TIL', map: 'LEVEL.MAP', flips: true, args: ['--flips'], said: /indices and colours kept/ },
    { picture: 'PHOTO.PNG', work: 'PHOTO.TIL', map: 'PHOTO.MAP', flips: false, args: [], said: /colours allocated/ },
  ];
  await withEditor(env, ENGLISH, async editor => {
    await editor.openFiles(cases.map(c => path.join(desktop, c.picture)));
    for (const c of cases) {
      const { status, said } = await command(editor, 'map-split', { picture: c.picture, flips: c.flips });
      assert.equal(status, 0, said);
      assert.match(said, c.said);
      assert.match(said, /a map of 10 x 6 cells/);
      const work = await downloadWritten(editor, c.work);
      const map = await downloadWritten(editor, c.map);
      await closeDialog(editor);
      tilekit(desktop, 'split', c.picture, c.work, ...c.args);
      assert.ok(work.equals(fs.readFileSync(path.join(desktop, c.work))), `${c.work} is not tilekit's`);
      assert.ok(map.equals(fs.readFileSync(path.join(desktop, c.map))), `${c.map} is not tilekit's`);
    }

    const { status, said } = await command(editor, 'map-export',
                                           { work: 'LEVEL.TIL', sheet: 'maps.png', tmx: true, tscn: true, csv: true });
    assert.equal(status, 0, said);
    tilekit(desktop, 'export', 'LEVEL.TIL', 'MAPS.PNG', '--tsx', 'MAPS.TSX', '--tmx', 'MAPS.TMX', '--godot', 'MAPS.TRES',
            '--tscn', 'MAPS.TSCN', '--csv', 'MAPS.CSV');
    for (const name of ['MAPS.PNG', 'MAPS.TSX', 'MAPS.TMX', 'MAPS.TRES', 'MAPS.TSCN', 'MAPS.CSV'])
      assert.ok((await downloadWritten(editor, name)).equals(fs.readFileSync(path.join(desktop, name))),
                `${name} is not tilekit's`);
    await closeDialog(editor);
    assert.match(fs.readFileSync(path.join(desktop, 'MAPS.TMX'), 'utf8'), /<tileset firstgid="1" source="MAPS.TSX"\/>/);
    assert.match(fs.readFileSync(path.join(desktop, 'MAPS.TSCN'), 'utf8'), /path="MAPS.TRES"/);
    assert.equal(await editor.text('#files'), 'In the editor\'s folder: LEVEL.MAP, LEVEL.PNG, LEVEL.TIL, MAPS.CSV, ' +
                 'MAPS.PNG, MAPS.TMX, MAPS.TRES, MAPS.TSCN, MAPS.TSX, PHOTO.MAP, PHOTO.PNG, PHOTO.TIL');
  });
});

test('a map export with no map file, or with no map format chosen, is refused and writes nothing', async () => {
  const desktop = scratchDir('maps');
  picture(desktop, 'LEVEL.PNG', 'indexed');
  await withEditor(env, ENGLISH, async editor => {
    await editor.openFiles([path.join(desktop, 'LEVEL.PNG')]);
    // The editor's work as it stands has no map of its own yet.
    const none = await command(editor, 'map-export', { work: '', sheet: 'now.png', tmx: false, tscn: false, csv: true });
    assert.equal(none.status, 1);
    assert.match(none.said, /has no map file/);
    await closeDialog(editor);
    const unchosen = await command(editor, 'map-export', { work: '', sheet: 'now.png', tmx: false, tscn: false, csv: false });
    assert.equal(unchosen.said, 'Choose at least one map file: .TMX, .TSCN or .CSV.');
    await closeDialog(editor);
    // The name suggested for a split is the picture's, as a tile file.
    await editor.page.click('#sheets-open');
    await editor.page.locator('#map-split [name="picture"]').selectOption('LEVEL.PNG');
    assert.equal(await editor.page.locator('#map-split [name="work"]').inputValue(), 'LEVEL.TIL');
    await closeDialog(editor);
    assert.equal(await editor.text('#files'), 'In the editor\'s folder: LEVEL.PNG');
  });
});
