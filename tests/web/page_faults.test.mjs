// Small faults of the page: the sheets dialog writes none of the editor's
// own files (STAND.PAL, HFONT.FNT, EFONT.FNT) and names files as the folder
// lists them; the language switch asks once with unsaved work and leaves no
// note once back at the editor's language; the English line about kept
// copies names the load command as the editor shows it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { Editor, cellX as cx, cellY as cy, scratchDir, siteInBrowser, withEditor } from './lib.mjs';
import { encodeRgbaPng } from './png.mjs';

const env = siteInBrowser();
const ENGLISH = { locale: 'en-US' };
const folder = editor => editor.page.evaluate(() => Module.tilesmith.files().map(f => f.name));

// One tile of colour 0 with a stroke of colour 5, as the editor saves it.
function oneTile() {
  const file = Buffer.alloc(438 + 256);
  file.write('Brickadoon 1.0 Files', 0, 'latin1');
  file.writeUInt16LE(1, 40);
  for (let i = 0; i < 132; i++) file[42 + 3 * i] = i;
  for (let y = 0; y < 16; y++) file[438 + 5 * 16 + y] = 5;
  return file;
}

// A section of the dialog filled in and run: its status (a number, or
// "refused" when the page refused before any command ran) and its words.
async function run(editor, section, fields) {
  const page = editor.page;
  await page.click('#sheets-open');
  for (const [name, value] of Object.entries(fields)) {
    const field = page.locator(`#${section} [name="${name}"]`);
    if ((await field.evaluate(e => e.type)).startsWith('select')) await field.selectOption(value);
    else await field.fill(String(value));
  }
  await page.click(`#${section} [name="run"]`);
  const result = { status: await page.getAttribute('#sheets', 'data-status'), said: await editor.text('#sheets-result') };
  await page.click('#sheets button[value="close"]');
  return result;
}

test('the sheets dialog refuses the names of the supplied files in any case, and writes nothing', async () => {
  const dir = scratchDir('open');
  fs.writeFileSync(path.join(dir, 'W.TIL'), oneTile());
  fs.writeFileSync(path.join(dir, 'SHEET.PNG'), encodeRgbaPng(32, 16, (x, y) => [x * 8, y * 16, 90, 255]));
  await withEditor(env, ENGLISH, async editor => {
    await editor.openFiles([path.join(dir, 'W.TIL'), path.join(dir, 'SHEET.PNG')]);
    const before = await folder(editor);
    const cases = [
      ['palette-export', { work: 'W.TIL', format: 'pal', out: 'stand.pal' }, 'STAND.PAL'],
      ['palette-export', { work: 'W.TIL', format: 'hex', out: 'Stand.Pal' }, 'STAND.PAL'],
      ['palette-export', { work: 'W.TIL', format: 'act', out: 'hfont.FNT' }, 'HFONT.FNT'],
      ['sheet-export', { work: 'W.TIL', sheet: 'efont.fnt' }, 'EFONT.FNT'],
      ['sheet-import', { sheet: 'SHEET.PNG', work: 'Efont.Fnt' }, 'EFONT.FNT'],
    ];
    for (const [section, fields, name] of cases) {
      const { status, said } = await run(editor, section, fields);
      assert.equal(status, 'refused', `${section} to ${fields.out || fields.sheet || fields.work}: ${said}`);
      assert.equal(said, `${name} is the name of a file the editor supplies (its colours or a font), which it ` +
                         'would read at the next visit: give the file another name.');
      assert.deepEqual(await folder(editor), before);
    }
    // Any other name is written.
    const { status, said } = await run(editor, 'palette-export', { work: 'W.TIL', format: 'pal', out: 'stand2.pal' });
    assert.equal(status, '0', said);
    assert.deepEqual(await folder(editor), [...before, 'STAND2.PAL'].sort());
  });
});

test('the sheets dialog names files as the folder lists them, not by the page\'s folder path', async () => {
  const dir = scratchDir('open');
  fs.writeFileSync(path.join(dir, 'FAKE.PNG'), Buffer.from('not a picture at all'));
  fs.writeFileSync(path.join(dir, 'W.TIL'), oneTile());
  fs.writeFileSync(path.join(dir, 'BROKEN.HEX'), 'ff0000\nnot hex\n');
  await withEditor(env, ENGLISH, async editor => {
    await editor.openFiles(['FAKE.PNG', 'W.TIL', 'BROKEN.HEX'].map(n => path.join(dir, n)));
    const cases = [
      ['sheet-import', { sheet: 'FAKE.PNG', work: 'OUT.TIL' }, /^FAKE\.PNG: /],
      ['palette-apply', { palette: 'BROKEN.HEX', work: 'W.TIL' }, /^BROKEN\.HEX: line 2/],
    ];
    for (const [section, fields, said] of cases) {
      const result = await run(editor, section, fields);
      assert.equal(result.status, '1');
      assert.match(result.said, said);
      assert.doesNotMatch(result.said, /\/files|\/tilekit-work/);
    }
  });
});

// Paints a cell: the work has unsaved changes, and the title says so.
async function paint(editor) {
  await editor.press(cx(4), cy(2), 'right');
  await editor.point(300, 460);
  await editor.page.waitForFunction(() => document.title.startsWith('*'));
}

test('the language switch with unsaved work: asked once; declined, the note goes when switched back', async () => {
  const editor = await Editor.open(env.browser, env.site.url, ENGLISH);
  try {
    await paint(editor);
    const dialogs = [];
    editor.page.on('dialog', d => {
      dialogs.push(d.type());
      (dialogs.length === 1 ? d.dismiss() : d.accept()).catch(() => {});
    });
    await editor.page.selectOption('#language', 'ko');
    await editor.page.waitForFunction(() => document.getElementById('language-note').textContent !== '');
    assert.deepEqual(dialogs, ['confirm']);
    assert.match(await editor.text('#language-note'), /다음에 페이지를 열 때/);
    await editor.page.selectOption('#language', 'en');
    assert.equal(await editor.text('#language-note'), '', 'back at the editor\'s language, no reload is waited for');
    assert.equal(await editor.text('#heading'), 'tilesmith: an editor of 16 x 16 tiles');

    // Accepted: the page reloads in Korean, and nothing asks again.
    await editor.load(() => Promise.all([editor.page.waitForEvent('load'), editor.page.selectOption('#language', 'ko')]));
    assert.deepEqual(dialogs, ['confirm', 'confirm']);
    assert.equal(await editor.text('#heading'), 'tilesmith: 16 x 16 타일 편집기');
  } finally {
    await editor.context.close();
  }
});

// The line under the canvas at the visit after one that left unsaved work.
async function keptLine(locale) {
  const editor = await Editor.open(env.browser, env.site.url, { locale });
  try {
    await paint(editor);
    await editor.page.waitForFunction(() => Module.tilesmith.files().some(f => /^KEPT/.test(f.name)), null,
                                      { timeout: 6000 });
    await new Promise(r => setTimeout(r, 1000));  // the folder reaches the browser's storage
    editor.page.on('dialog', d => d.accept().catch(() => {}));
    await editor.reload();
    return await editor.text('#recovery');
  } finally {
    await editor.context.close();
  }
}

test('the English line about a kept copy names the load command as the editor shows it', async () => {
  // An English browser: the editor in English too.
  const english = await keptLine('en-US');
  assert.match(english, /^Unsaved work of an earlier visit was kept as KEPT[0-9A-F]{4}\.TIL in the editor's folder: /);
  assert.match(english, /load it by that name \(Load in the menu\)/);
  assert.doesNotMatch(english, /[\uAC00-\uD7A3]/, 'no Korean in the English line of an English editor');
  // A French browser: the page in English, the editor in the original Korean.
  assert.match(await keptLine('fr-FR'), /load it by that name \(불러오기 in the menu\)/);
});
