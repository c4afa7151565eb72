// The "Sheets and palettes…" dialog driven as a user drives it, for the
// tests of its sections (sheets.test.mjs, maps.test.mjs).
import assert from 'node:assert/strict';
import fs from 'node:fs';

// The dialog's section filled in and run: the command's status and what the
// dialog says.
export async function command(editor, section, fields) {
  const page = editor.page;
  await page.click('#sheets-open');
  for (const [name, value] of Object.entries(fields)) {
    const field = page.locator(`#${section} [name="${name}"]`);
    const kind = await field.evaluate(e => e.type);
    if (kind === 'checkbox') await field.setChecked(value);
    else if (kind.startsWith('select')) await field.selectOption(value);
    else await field.fill(String(value));
  }
  await page.click(`#${section} [name="run"]`);
  const status = Number(await page.getAttribute('#sheets', 'data-status'));
  return { status, said: await editor.text('#sheets-result') };
}

// A file the dialog has just written, through its own download button.
export async function downloadWritten(editor, name) {
  const [download] = await Promise.all([
    editor.page.waitForEvent('download'),
    editor.page.locator('#sheets-result button', { hasText: new RegExp(`^download ${name.replace('.', '\\.')}$`) }).click(),
  ]);
  assert.equal(download.suggestedFilename(), name);
  return fs.readFileSync(await download.path());
}

export async function closeDialog(editor) {
  await editor.page.click('#sheets button[value="close"]');
}
