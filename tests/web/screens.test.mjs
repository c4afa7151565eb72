// The web build's screens against the desktop suite's golden frames, pixel
// for pixel, reached by the same actions as tests/e2e/suite_*.sh: the start
// screen, a point click, the open menu, help and credits, the painting
// tools up to a filled rectangle (at scale 1 and 2), and the tile browser.
import { test } from 'node:test';
import { MENU, cellX as cx, cellY as cy, siteInBrowser, swatchX as sx, swatchY as sy, withEditor } from './lib.mjs';

const env = siteInBrowser();
const session = (actions, scale = 1) => withEditor(env, { scale }, editor => editor.run(actions));

test('start screen, a click on a swatch and a canvas cell, the menu opened by resting on its box', () =>
  session(`
    expect editor_first_screen
    press 534 42
    press 150 90
    expect editor_painted
    point 560 300
    expect menu_open
  `));

test('help ended with the right button, credits with the left', () =>
  session(`
    press ${MENU.help}
    expect suite_screens_help plain
    press 100 400 right
    expect suite_screens_after_help
    press ${MENU.credits}
    expect suite_screens_credits plain
    press 300 100
    expect suite_screens_after_help
  `));

// As tests/e2e/suite_tools.sh, up to the filled rectangles.
const TOOLS = `
  expect editor_first_screen
  press ${sx(27)} ${sy(27)}
  press ${sx(100)} ${sy(100)} right
  expect suite_tools_colours
  press ${cx(1)} ${cy(1)}
  press ${cx(2)} ${cy(1)} right
  expect suite_tools_point
  press 500 236
  drag ${cx(0)} ${cy(4)} ${cx(6)} ${cy(4)}
  drag ${cx(8)} ${cy(2)} ${cx(8)} ${cy(7)} right
  drag ${cx(10)} ${cy(2)} ${cx(12)} ${cy(4)}
  expect suite_tools_line
  press 500 236
  drag ${cx(2)} ${cy(8)} ${cx(6)} ${cy(12)}
  drag ${cx(12)} ${cy(1)} 470 ${cy(3)} right
  expect suite_tools_rectangle
  press 500 236
  drag ${cx(13)} ${cy(13)} ${cx(9)} ${cy(9)} right
  drag ${cx(0)} ${cy(14)} ${cx(3)} ${cy(15)}
  expect suite_tools_filled
`;
for (const scale of [1, 2]) {
  test(`painting tools at scale ${scale}: points, lines, rectangles, filled rectangles`, () => session(TOOLS, scale));
}

// As tests/e2e/suite_bank.sh, up to the pick in the browser.
const YES = '500 353', NO = '590 353';
test('tile bank commands, then the browser: a missing tile does nothing, a present one is picked', () =>
  session(`
    press ${sx(27)} ${sy(27)}
    press ${sx(100)} ${sy(100)} right
    press 500 236
    drag ${cx(0)} ${cy(0)} ${cx(0)} ${cy(15)}
    drag ${cx(1)} ${cy(0)} ${cx(3)} ${cy(0)} right
    expect suite_bank_tile1
    press ${MENU.copy}
    press ${MENU.next}
    expect suite_bank_next_box
    press ${YES}
    press ${MENU.paste}
    press ${MENU.rotate}
    expect suite_bank_rotated
    press ${MENU.next}
    press ${YES}
    press ${MENU.fill}
    press ${MENU.next}
    press ${YES}
    press ${MENU.fill} right
    expect suite_bank_filled
    press ${MENU.previous}
    press ${MENU.insert}
    expect suite_bank_inserted
    press ${MENU.delete}
    expect suite_bank_delete_box
    press ${NO}
    expect suite_bank_inserted_no
    press ${MENU.delete}
    press ${YES}
    expect suite_bank_deleted
    press ${MENU.browser}
    point 164 4
    expect suite_bank_browser_missing plain
    press 164 4
    point 20 4
    expect suite_bank_browser_tile2 plain
    press 20 4
    point 300 460
    expect suite_bank_picked
  `));
