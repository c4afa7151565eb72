// The editor's folder in the browser: a save survives a reload of the page
// and loads again as the same work; files come in through "Open file…" and
// go out through "Download…" byte for byte as the desktop editor saves them
// for the same actions (web_replay runs them on the desktop's binding).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { BUILD, Editor, MENU, SITE, cellX as cx, cellY as cy, replay, scratchDir, siteInBrowser, swatchX as sx,
         swatchY as sy, withEditor } from './lib.mjs';

const env = siteInBrowser();

test('the site is one folder under 1 MB, and the page fetches its files and nothing else', async () => {
  const files = fs.readdirSync(SITE).sort();
  assert.deepEqual(files, ['index.html', 'page.js', 'tilesmith.js', 'tilesmith.wasm', 'user-guide.html']);
  const size = files.reduce((sum, f) => sum + fs.statSync(path.join(SITE, f)).size, 0);
  assert.ok(size < 1024 * 1024, `the site holds ${size} bytes`);

  const context = await env.browser.newContext();
  try {
    const page = await context.newPage();
    const fetched = [];
    page.on('request', r => fetched.push(r.url()));
    await page.goto(env.site.url);
    await page.waitForFunction(() => window.Module?.tilesmith?.counters().drawn > 0);
    await page.waitForTimeout(500);
    assert.deepEqual(fetched.map(u => u.replace(env.site.url, '/')).sort(),
                     ['/', '/page.js', '/tilesmith.js', '/tilesmith.wasm']);
  } finally {
    await context.close();
  }
});

test('a save under a typed name survives a reload of the page and loads as the same work', async () => {
  const painting = `
    press ${sx(27)} ${sy(27)}
    press ${cx(4)} ${cy(2)}
    press 500 236
    drag ${cx(0)} ${cy(5)} ${cx(9)} ${cy(5)} right
    press ${MENU.save}
    keys work.tix
    key Backspace
    keys l
    key Enter
    point 300 460
    frame painted
  `;
  const loading = `
    reload
    expect editor_first_screen
    press ${MENU.load}
    keys work.til
    key Enter
    point 300 460
    frame loaded
  `;
  const desktop = replay(painting + loading);
  const saved = fs.readFileSync(path.join(desktop.work, 'WORK.TIL'));
  assert.equal(saved.length, 438 + 256);

  await withEditor(env, {}, async editor => {
    // The page's title follows the window title of the desktop.
    assert.equal(await editor.page.title(), 'untitled - tilesmith');
    await editor.run(painting, { frames: desktop.frames });
    assert.equal(await editor.page.title(), 'WORK.TIL - tilesmith');
    assert.deepEqual(await editor.download('WORK.TIL'), saved, 'the file saved is not the desktop\'s');
    // Esc at the name box writes nothing.
    await editor.run(`
      press ${MENU.save}
      keys never.til
      key Escape
      point 300 460
    `);
    await editor.page.waitForTimeout(200);
    assert.equal(await editor.text('#files'), '편집기 폴더의 파일: WORK.TIL');
    await editor.run(loading, { frames: desktop.frames });
    assert.equal(await editor.page.title(), 'WORK.TIL - tilesmith');
    assert.match(await editor.text('#files'), /WORK\.TIL/);
    assert.deepEqual(await editor.download('WORK.TIL'), saved, 'the file after the reload is not the one saved');
  });
});

test('two tabs of the site: a save in one is not undone by a save in the other', async () => {
  const save = name => `
    press ${MENU.save}
    keys ${name}
    key Enter
    point 300 460
  `;
  await withEditor(env, {}, async first => {
    const second = await Editor.open(env.browser, env.site.url, { context: first.context });
    await first.run(`press ${sx(27)} ${sy(27)}\npress ${cx(1)} ${cy(1)}` + save('first.til'));
    await first.page.waitForFunction(() => /FIRST\.TIL/.test(document.getElementById('files').textContent));
    // The second tab's folder was read before that save, and it saves over
    // nothing of the first's.
    await second.run(`press ${sx(100)} ${sy(100)}\npress ${cx(2)} ${cy(2)}` + save('second.til'));
    await second.page.waitForFunction(() => /SECOND\.TIL/.test(document.getElementById('files').textContent));
    const firstBytes = await first.download('FIRST.TIL');
    await first.reload();
    assert.equal(await first.text('#files'), '편집기 폴더의 파일: FIRST.TIL, SECOND.TIL');
    assert.deepEqual(await first.download('FIRST.TIL'), firstBytes);
    assert.deepEqual(second.errors, []);
  });
});

test('"Open file…" with a PCX, the picture command and a pick: the tile gets the piece, and '
     + '"Download…" gives the desktop\'s bytes', async () => {
  const pictures = scratchDir('pictures');
  const tool = path.join(BUILD, 'e2e/import_pictures');
  const stand = path.join(BUILD, 'STAND.PAL');
  assert.equal(spawnSync(tool, ['make', stand, pictures]).status, 0);
  // The user's own file name, in small letters: the folder keeps it in capitals.
  const pcx = path.join(pictures, 'pic.pcx');
  fs.renameSync(path.join(pictures, 'PIC.PCX'), pcx);
  const [x, y] = spawnSync(tool, ['where', 'pcx'], { encoding: 'utf8' }).stdout.trim().split(/\s+/);
  const actions = `
    open ${pcx}
    press ${MENU.pcx}
    keys pic.pcx
    key Enter
    point ${x} ${y}
    expect suite_import_pcx_pick plain
    press ${x} ${y}
    point 300 460
    frame taken
    press ${MENU.save}
    keys b.til
    key Enter
    download B.TIL
  `;
  const desktop = replay(actions);
  await withEditor(env, {}, async editor => {
    await editor.run(actions, { frames: desktop.frames });
    assert.deepEqual(editor.downloads['B.TIL'], fs.readFileSync(path.join(desktop.work, 'B.TIL')));
    const downloaded = path.join(pictures, 'B.TIL');
    fs.writeFileSync(downloaded, editor.downloads['B.TIL']);
    const check = spawnSync(tool, ['check', stand, downloaded, 'pcx', '1'], { encoding: 'utf8' });
    assert.equal(check.status, 0, `the tile does not hold the piece: ${check.stdout}${check.stderr}`);
  });
});
