// The page in the browser's language: English for an English browser (the
// page's texts and the editor's screens, the desktop's English golden
// frames), the original for Korean and, in the editor, for a language
// without a catalogue; the switch on the page shows its texts at once, is
// remembered, and the editor follows on the reload.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { Editor, MENU, scratchDir, siteInBrowser } from './lib.mjs';

const env = siteInBrowser();

async function page(locale) {
  return Editor.open(env.browser, env.site.url, { locale });
}

const heading = editor => editor.text('#heading');

// The page's texts beyond its paragraph, each read by a selector (its text,
// or the attribute named): the dialog of "Sheets and palettes…" (its labels,
// legends, buttons, placeholders and lists, and a message of its own: the
// import with no sheet in the folder), the download chooser, and the lines
// under the canvas once LONG is opened.
const LONG = 'a-long-file-name.til';  // more than the name box takes
const TEXTS = [
  ['#sheets-open', null, 'Sheets and palettes…', '시트와 팔레트…'],
  ['#sheet-import legend', null, 'Import a PNG sheet into a new tile file', 'PNG 시트를 새 타일 파일로 가져오기'],
  ['#sheet-export label:has(> [name="transparent"]) > span', null, 'Transparent index', '투명한 색 번호'],
  ['#sheet-export [name="transparent"]', 'placeholder', 'none', '없음'],
  ['#sheet-import [name="columns"]', 'placeholder', 'all', '모두'],
  ['#sheet-export label:has(> [name="godot"]) > span', null, 'Godot TileSet (.TRES)', 'Godot 타일셋 (.TRES)'],
  ['#sheet-export [name="work"] option[value=""]', null, 'the editor\'s work as it stands', '편집기의 지금 작업'],
  ['#palette-export option[value="hex"]', null, 'hex lines (.HEX)', '16진수 줄 (.HEX)'],
  ['#palette-apply [name="run"]', null, 'Apply', '넣기'],
  ['#map-split legend', null, 'Split a picture into a new tile file and its map', '그림을 나누어 새 타일 파일과 그 맵 만들기'],
  ['#map-export label:has(> [name="tscn"]) > span', null, 'Godot scene (.TSCN, with its .TRES)',
   'Godot 씬 (.TSCN, .TRES와 함께)'],
  ['#sheets-result', null, 'The folder has no PNG sheet: bring one in with the Open file… button.',
   '폴더에 PNG 시트가 없습니다. 파일 넣기… 단추로 넣으세요.'],
  ['#console-export legend', null, 'Export a console\'s tile data', '게임기 타일 데이터로 내보내기'],
  ['#console-import [name="order"] option[value="columns"]', null, 'by columns (8 x 16 sprites)',
   '세로로 (8 x 16 스프라이트)'],
  ['#sheets button[value="close"]', null, 'Close', '닫기'],
  ['#chooser p', null, 'Download a file of the editor\'s folder:', '편집기 폴더에서 내려받을 파일:'],
  ['#choices button', null, 'A-LONG-FILE-NAME.TIL (5 bytes)', 'A-LONG-FILE-NAME.TIL (5바이트)'],
  ['#chooser button[value="cancel"]', null, 'Cancel', '취소'],
  ['#files', null, 'In the editor\'s folder: A-LONG-FILE-NAME.TIL', '편집기 폴더의 파일: A-LONG-FILE-NAME.TIL'],
  ['#message', null, 'A-LONG-FILE-NAME.TIL has more than 12 characters, more than the name box takes.',
   'A-LONG-FILE-NAME.TIL: 12자보다 길어서 이름 칸에 다 들어가지 않습니다.'],
  ['#screen', 'aria-label', 'The tilesmith editor: use the mouse, and the keyboard for names and numbers',
   'tilesmith 편집기: 마우스로 쓰고, 이름과 숫자는 키보드로 칩니다'],
];
const expected = language => TEXTS.map(([selector, attribute, en, ko]) => [selector, language === 'en' ? en : ko]);

async function openLong(editor) {
  const file = path.join(scratchDir('language'), LONG);
  fs.writeFileSync(file, 'tiles');
  await editor.openFiles([file]);
}

// The texts as the page shows them, the dialogs opened to be read (the
// sheets dialog's import run once) and closed again.
async function shownTexts(editor) {
  const page = editor.page;
  const read = () => page.evaluate(cases => cases.map(([selector, attribute]) => {
    const element = document.querySelector(selector);
    return element && (attribute ? element.getAttribute(attribute) : element.textContent);
  }), TEXTS);
  await page.click('#sheets-open');
  await page.click('#sheet-import [name="run"]');
  const inSheets = await read();
  await page.click('#sheets button[value="close"]');
  await page.click('#download');
  const inChooser = await read();
  await page.click('#chooser button[value="cancel"]');
  const seen = await read();
  return TEXTS.map(([selector], i) =>
    [selector, selector.startsWith('#sheet') ? inSheets[i] : /^#cho/.test(selector) ? inChooser[i] : seen[i]]);
}

test('an English browser: English page and editor; the switch to Korean is remembered over reloads', async () => {
  const editor = await page('en-US');
  try {
    assert.equal(await heading(editor), 'tilesmith: an editor of 16 x 16 tiles');
    assert.match(await editor.text('#about-text'), /Rest the pointer on the box "Menu"/);
    assert.match(await editor.text('#about-text'), /browser's storage/);
    assert.match(await editor.text('#keys'), /Ctrl\+Zundo/);
    assert.equal(await editor.page.locator('#guide a').getAttribute('href'), 'user-guide.html');
    const guide = await editor.page.request.get(env.site.url + 'user-guide.html');
    assert.equal(guide.status(), 200);
    assert.match(await guide.text(), /<h2 id="the-mouse">The mouse<\/h2>/);
    assert.equal(await editor.page.evaluate(() => document.documentElement.lang), 'en');
    await editor.run(`
      expect suite_language_en_editor
      point 560 300
      expect suite_language_en_menu
      press ${MENU.save}
      keys work
      expect suite_language_en_name_box
      key Escape
    `);
    await openLong(editor);
    assert.deepEqual(await shownTexts(editor), expected('en'));

    // Nothing unsaved: the page reloads at once, in Korean.
    await editor.load(() => Promise.all([editor.page.waitForEvent('load'),
                                         editor.page.selectOption('#language', 'ko')]));
    assert.equal(await heading(editor), 'tilesmith: 16 x 16 타일 편집기');
    assert.equal(await editor.text('#open'), '파일 넣기…');
    assert.match(await editor.text('#about-text'), /"메뉴" 칸에 마우스를 올려 놓으면/);
    assert.equal(await editor.page.evaluate(() => localStorage.getItem('tilesmith.language')), 'ko');
    await editor.run('expect editor_first_screen');
    await openLong(editor);
    assert.deepEqual(await shownTexts(editor), expected('ko'));
    await editor.reload();
    assert.equal(await heading(editor), 'tilesmith: 16 x 16 타일 편집기');
    await editor.run('expect editor_first_screen');
    assert.deepEqual(editor.errors, []);
  } finally {
    await editor.context.close();
  }
});

test('unsaved work: the page asks before the reload; declined, the editor keeps its language', async () => {
  const editor = await page('ko-KR');
  try {
    assert.equal(await heading(editor), 'tilesmith: 16 x 16 타일 편집기');
    await openLong(editor);
    assert.deepEqual(await shownTexts(editor), expected('ko'));
    await editor.run("press 534 42\npress 150 90");  // a painted cell: the title has its "*"
    await editor.page.waitForFunction(() => document.title.startsWith('*'));
    let asked = '';
    editor.page.once('dialog', d => { asked = d.message(); d.dismiss(); });
    await editor.page.selectOption('#language', 'en');
    await editor.page.waitForFunction(() => document.getElementById('language-note').textContent !== '');
    assert.match(asked, /unsaved|not saved/i);
    assert.equal(await heading(editor), 'tilesmith: an editor of 16 x 16 tiles');  // the page at once
    assert.match(await editor.text('#language-note'), /next loaded/);
    // The lines under the canvas too, written again at the switch.
    assert.deepEqual(await shownTexts(editor), expected('en'));
    await editor.run("expect editor_painted");  // the editor as it was
  } finally {
    await editor.context.close();
  }
});

test('a French browser: the original editor, the page in English; a Korean one: both Korean', async () => {
  for (const [locale, pageHeading, texts] of [['fr-FR', 'tilesmith: an editor of 16 x 16 tiles', 'en'],
                                              ['ko', 'tilesmith: 16 x 16 타일 편집기', 'ko']]) {
    const editor = await page(locale);
    try {
      assert.equal(await heading(editor), pageHeading, locale);
      await openLong(editor);
      assert.deepEqual(await shownTexts(editor), expected(texts), locale);
      await editor.run('expect editor_first_screen');
    } finally {
      await editor.context.close();
    }
  }
});
