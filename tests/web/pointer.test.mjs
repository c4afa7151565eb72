// The pointer and the pacing of the browser binding: page positions map to
// screen pixels as in the desktop window (whole-number scale, rounded down),
// a drag released outside the canvas still ends, a press and release that
// both fall between two frames count as one press, and every waiting screen
// wakes once per animation frame.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { MENU, cellX as cx, cellY as cy, replay, sameAsDesktop, siteInBrowser, swatchX as sx, swatchY as sy,
         withEditor } from './lib.mjs';

const env = siteInBrowser();

test('page positions at scale 2 land on the screen pixel they show, edges included', async () => {
  // Offsets from the canvas's top-left corner, in page pixels (one device
  // pixel each here), and the screen pixel under each.
  const POSITIONS = [
    { at: [200, 100], pixel: [100, 50] },
    { at: [201.9, 101.9], pixel: [100, 50] },
    { at: [202, 101.9], pixel: [101, 50] },
    { at: [0.2, 0.2], pixel: [0, 0] },
    { at: [1279.9, 959.9], pixel: [639, 479] },
  ];
  const desktop = replay(POSITIONS.map((p, i) => `point ${p.pixel[0]} ${p.pixel[1]}\nframe at${i}`).join('\n'));
  await withEditor(env, { scale: 2 }, async editor => {
    for (const [i, p] of POSITIONS.entries()) {
      editor.step = `page offset ${p.at}`;
      await editor.page.mouse.move(editor.box.x + p.at[0], editor.box.y + p.at[1]);
      await editor.settle();
      await editor.expectFrame(`${desktop.frames}/at${i}.png`);
    }
  });
});

test('a rectangle dragged out of the canvas ends on its last column, as on the desktop', () =>
  sameAsDesktop(env, `
    press 500 236
    press 500 236
    drag ${cx(12)} ${cy(1)} 700 ${cy(3)} right
    drag ${cx(2)} ${cy(8)} ${cx(6)} 520
    point 300 460
    frame dragged
  `));

test('taps released before the next frame each count as one press', () => {
  const colours = [27, 100, 5, 64, 131, 12, 77, 3, 118, 40];
  return sameAsDesktop(env,
    colours.map((k, i) => `tap ${sx(k)} ${sy(k)} ${i % 2 ? 'right' : 'left'}\nframe tap${i}`).join('\n') +
    `\ntap ${cx(3)} ${cy(3)}\ntap ${cx(4)} ${cy(3)} right\npoint 300 460\nframe painted`);
});

// Over a second of the page's animation frames: how often the program
// woke, and in how many of them it drew.
function measure(editor) {
  return editor.page.evaluate(() => new Promise(resolve => {
    const start = Module.tilesmith.counters();
    const t0 = performance.now();
    let frames = 0;
    const tick = () => {
      if (performance.now() - t0 < 1000) {
        frames++;
        requestAnimationFrame(tick);
        return;
      }
      const end = Module.tilesmith.counters();
      resolve({ frames, wakeups: end.wakeups - start.wakeups, drawn: end.drawn - start.drawn });
    };
    requestAnimationFrame(tick);
  }));
}

// Each waiting screen, reached by its actions; `held` keeps the left button
// down while it is measured. The editor screen is drawn anew every turn
// (the credits line changes colour), the others stand still.
const WAITING = [
  { what: 'the idle editor', actions: 'point 300 460', draws: true },
  { what: 'the open menu', actions: 'point 560 300' },
  { what: 'a held drag of the line tool', actions: `press 500 236\npoint ${cx(2)} ${cy(2)}`, held: true },
  { what: 'the name box waiting for a key', actions: `press ${MENU.save}` },
  { what: 'the yes/no box', actions: `press ${MENU.next}\npoint 500 340` },
  { what: 'the help screen waiting for a button', actions: `press ${MENU.help}`, pause: 2500 },
];

for (const w of WAITING) {
  test(`${w.what} wakes once per animation frame`, () => withEditor(env, {}, async editor => {
    await editor.run(w.actions);
    if (w.held) {
      await editor.page.mouse.down();
      await editor.settle();
      await editor.page.mouse.move(...editor.at(cx(9), cy(2)));
      await editor.settle();
    }
    if (w.pause) await editor.page.waitForTimeout(w.pause);
    const m = await measure(editor);
    assert.ok(m.frames >= 30, `only ${m.frames} animation frames in a second`);
    assert.ok(Math.abs(m.wakeups - m.frames) <= 2, `${m.wakeups} wakeups in ${m.frames} frames`);
    if (w.draws) assert.ok(m.drawn >= m.frames * 0.8 && m.drawn <= m.wakeups, `drew in ${m.drawn} of ${m.frames} frames`);
    else assert.ok(m.drawn <= 1, `drew in ${m.drawn} of ${m.frames} frames of a screen that stands still`);
  }));
}
