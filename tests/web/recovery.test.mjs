// Nothing lost in the browser: while the work has unsaved changes the page
// asks before it is closed or reloaded, and a recovery copy is kept in the
// editor's folder on the desktop's schedule; the next visit names it under
// the canvas and lists it in the folder, it loads by that name, and saving
// its work under a name of one's own retires it. A saved work asks nothing.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Editor, MENU, cellX as cx, cellY as cy, siteInBrowser } from './lib.mjs';

const env = siteInBrowser();
const COPY = /^KEPT[0-9A-F]{4}\.TIL$/;

const copiesIn = editor => editor.page.evaluate(
  pattern => Module.tilesmith.files().map(f => f.name).filter(n => new RegExp(pattern).test(n)), COPY.source);

async function until(what, check, ms = 6000) {
  const end = Date.now() + ms;
  for (;;) {
    const got = await check();
    if (got) return got;
    if (Date.now() > end) throw new Error('timed out: ' + what);
    await new Promise(r => setTimeout(r, 50));
  }
}

// Leaving the page: whether it asked (a beforeunload dialog), dismissed so
// that the page stays.
async function asksBeforeLeaving(editor) {
  let asked = false;
  const seen = dialog => {
    asked = asked || dialog.type() === 'beforeunload';
    dialog.dismiss().catch(() => {});
  };
  editor.page.on('dialog', seen);
  await editor.page.close({ runBeforeUnload: true });
  await new Promise(r => setTimeout(r, 500));
  editor.page.off('dialog', seen);
  return asked;
}

test('unsaved work: the page asks, a copy is kept and offered at the next visit, and retired once saved', async () => {
  const editor = await Editor.open(env.browser, env.site.url);
  try {
    const [name] = await (async () => {
      await editor.press(cx(4), cy(2), 'right');
      await editor.point(300, 460);
      assert.match(await editor.page.title(), /^\*untitled - tilesmith$/);
      // A second after the change: the copy, in the folder and its list.
      return until('a copy in the folder', async () => {
        const copies = await copiesIn(editor);
        return copies.length === 1 && (await editor.text('#files')).includes(copies[0]) ? copies : null;
      });
    })();
    assert.match(name, COPY);
    assert.equal(await asksBeforeLeaving(editor), true, 'the page did not ask before it was closed');
    assert.equal(editor.page.isClosed(), false, 'the page closed although leaving was refused');

    // The next visit (a reload, left as asked): the copy is named under the canvas.
    await new Promise(r => setTimeout(r, 1000));  // the folder reaches the browser's storage
    editor.page.on('dialog', d => d.accept().catch(() => {}));
    await editor.reload();
    const line = await editor.text('#recovery');
    assert.ok(line.includes(name) && line.includes('전에 저장하지 않은 작업'), `the line under the canvas: "${line}"`);
    assert.equal(await editor.page.locator('#recovery').isHidden(), false);
    assert.ok((await editor.text('#files')).includes(name));
    assert.match(await editor.page.title(), /^untitled - tilesmith$/);

    // It loads by that name; saved under a name of one's own, it is retired.
    await editor.press(...MENU.load.split(' ').map(Number));
    await editor.page.keyboard.type(name, { delay: 10 });
    await editor.page.keyboard.press('Enter');
    await editor.settle();
    await editor.point(300, 460);
    assert.equal(await editor.page.title(), name + ' - tilesmith');
    await editor.press(...MENU.save.split(' ').map(Number));
    await editor.page.keyboard.type('mine.til', { delay: 10 });
    await editor.page.keyboard.press('Enter');
    await editor.settle();
    await editor.point(300, 460);
    await until('the copy retired', async () => (await copiesIn(editor)).length === 0 ? true : null);
    const files = await editor.page.evaluate(() => Module.tilesmith.files().map(f => f.name));
    assert.deepEqual(files, ['MINE.TIL']);
    assert.equal(await asksBeforeLeaving(editor), false, 'the page asked although the work was saved');
    assert.deepEqual(editor.errors, [], 'the page reported errors');
  } finally {
    await editor.context.close();
  }
});

test('a work without unsaved changes: no copy, no question, no line', async () => {
  const editor = await Editor.open(env.browser, env.site.url);
  try {
    await editor.press(cx(4), cy(2), 'right');  // a gesture on the page, so that it may ask at all
    await editor.page.keyboard.press('Control+z');
    await editor.settle();
    await editor.point(300, 460);
    assert.match(await editor.page.title(), /^untitled - tilesmith$/);
    await new Promise(r => setTimeout(r, 2500));
    assert.deepEqual(await copiesIn(editor), []);
    assert.equal(await editor.page.locator('#recovery').isHidden(), true);
    assert.equal(await asksBeforeLeaving(editor), false);
  } finally {
    await editor.context.close();
  }
});

// A work of the user's whose name merely looks like a kept copy's: loaded,
// changed and saved under another name, it stays as it was (no visit's list
// names it), and no visit names it as kept work. A copy the editor made,
// opened by its name, asks for a name at Ctrl+S instead of being saved over.
test('a name alone never makes a file a copy; Ctrl+S on a copy asks for a name', async () => {
  const editor = await Editor.open(env.browser, env.site.url);
  try {
    // KEPT2024.TIL: a tile file of one tile, the user's own.
    const bytes = Array.from(new Uint8Array(438 + 256), (v, i) =>
      i < 20 ? 'Brickadoon 1.0 Files'.charCodeAt(i) : i === 40 ? 1 : 0);
    await editor.page.evaluate(b => Module.tilesmith.add('KEPT2024.TIL', new Uint8Array(b)), bytes);
    const mine = await editor.page.evaluate(() => Array.from(Module.tilesmith.read('KEPT2024.TIL')));
    await editor.press(...MENU.load.split(' ').map(Number));
    await editor.page.keyboard.type('kept2024.til', { delay: 10 });
    await editor.page.keyboard.press('Enter');
    await editor.settle();
    await editor.press(cx(4), cy(2), 'right');
    await editor.point(300, 460);
    await editor.press(...MENU.save.split(' ').map(Number));
    await editor.page.keyboard.type('other.til', { delay: 10 });
    await editor.page.keyboard.press('Enter');
    await editor.settle();
    await editor.point(300, 460);
    assert.equal(await editor.page.title(), 'OTHER.TIL - tilesmith');
    assert.deepEqual(await editor.page.evaluate(() => Array.from(Module.tilesmith.read('KEPT2024.TIL'))), mine,
      'the user\'s KEPT2024.TIL was changed or removed');

    // A copy of this visit's own (a change left unsaved), kept at the reload.
    await editor.press(cx(5), cy(5), 'right');
    await editor.point(300, 460);
    const [copy] = await until('a copy in the folder', async () => {
      const copies = (await copiesIn(editor)).filter(n => n !== 'KEPT2024.TIL');
      return copies.length === 1 ? copies : null;
    });
    await new Promise(r => setTimeout(r, 1000));  // the folder reaches the browser's storage
    editor.page.on('dialog', d => d.accept().catch(() => {}));
    await editor.reload();
    const line = await editor.text('#recovery');
    assert.ok(line.includes(copy) && !line.includes('KEPT2024.TIL'), `the line under the canvas: "${line}"`);
    const shown = await editor.text('#files');
    assert.ok(shown.includes('KEPT2024.TIL') && !shown.includes('.kept-'), `the folder's line: "${shown}"`);

    // Opened by its name, then Ctrl+S: the name box, and the copy retired.
    await editor.press(...MENU.load.split(' ').map(Number));
    await editor.page.keyboard.type(copy, { delay: 10 });
    await editor.page.keyboard.press('Enter');
    await editor.settle();
    await editor.point(300, 460);
    await editor.page.keyboard.press('Control+s');
    await editor.settle();
    await editor.page.keyboard.type('third.til', { delay: 10 });
    await editor.page.keyboard.press('Enter');
    await editor.settle();
    await editor.point(300, 460);
    assert.equal(await editor.page.title(), 'THIRD.TIL - tilesmith');
    await until('the copy retired', async () => (await copiesIn(editor)).includes(copy) ? null : true);
    const files = await editor.page.evaluate(() => Module.tilesmith.files(true).map(f => f.name));
    assert.deepEqual(files, ['KEPT2024.TIL', 'OTHER.TIL', 'THIRD.TIL']);
    assert.deepEqual(editor.errors, [], 'the page reported errors');
  } finally {
    await editor.context.close();
  }
});
