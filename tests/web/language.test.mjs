// The page in the browser's language: English for an English browser (the
// page's texts and the editor's screens, the desktop's English golden
// frames), the original for Korean and, in the editor, for a language
// without a catalogue; the switch on the page shows its texts at once, is
// remembered, and the editor follows on the reload.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Editor, MENU, siteInBrowser } from './lib.mjs';

const env = siteInBrowser();

async function page(locale) {
  return Editor.open(env.browser, env.site.url, { locale });
}

const heading = editor => editor.text('#heading');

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

    // Nothing unsaved: the page reloads at once, in Korean.
    await editor.load(() => Promise.all([editor.page.waitForEvent('load'),
                                         editor.page.selectOption('#language', 'ko')]));
    assert.equal(await heading(editor), 'tilesmith: 16 x 16 타일 편집기');
    assert.equal(await editor.text('#open'), '파일 넣기…');
    assert.match(await editor.text('#about-text'), /"메뉴" 칸에 마우스를 올려 놓으면/);
    assert.equal(await editor.page.evaluate(() => localStorage.getItem('tilesmith.language')), 'ko');
    await editor.run('expect editor_first_screen');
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
    await editor.run("press 534 42\npress 150 90");  // a painted cell: the title has its "*"
    await editor.page.waitForFunction(() => document.title.startsWith('*'));
    let asked = '';
    editor.page.once('dialog', d => { asked = d.message(); d.dismiss(); });
    await editor.page.selectOption('#language', 'en');
    await editor.page.waitForFunction(() => document.getElementById('language-note').textContent !== '');
    assert.match(asked, /unsaved|not saved/i);
    assert.equal(await heading(editor), 'tilesmith: an editor of 16 x 16 tiles');  // the page at once
    assert.match(await editor.text('#language-note'), /next loaded/);
    await editor.run("expect editor_painted");  // the editor as it was
  } finally {
    await editor.context.close();
  }
});

test('a French browser: the original editor, the page in English; a Korean one: both Korean', async () => {
  for (const [locale, pageHeading] of [['fr-FR', 'tilesmith: an editor of 16 x 16 tiles'],
                                       ['ko', 'tilesmith: 16 x 16 타일 편집기']]) {
    const editor = await page(locale);
    try {
      assert.equal(await heading(editor), pageHeading, locale);
      await editor.run('expect editor_first_screen');
    } finally {
      await editor.context.close();
    }
  }
});
