// The figures of the web build (scripts/measure_web.sh): the size of the
// site, file by file, and the time from the start of a page load to the
// editor's first frame drawn in the canvas, in headless chromium, five loads
// each in a fresh browser context (nothing cached), with their median.
import fs from 'node:fs';
import path from 'node:path';
import { SITE, launchBrowser, serveSite } from './lib.mjs';

const LOADS = 5;
let total = 0;
for (const f of fs.readdirSync(SITE).sort()) {
  const size = fs.statSync(path.join(SITE, f)).size;
  total += size;
  console.log(`${f.padEnd(16)} ${String(size).padStart(8)} bytes`);
}
console.log(`${'site'.padEnd(16)} ${String(total).padStart(8)} bytes`);

const site = await serveSite();
const browser = await launchBrowser();
const times = [];
try {
  for (let i = 0; i < LOADS; i++) {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    const page = await context.newPage();
    await page.goto(site.url);
    const ms = await page.waitForFunction(() => performance.getEntriesByName('tilesmith-first-frame')[0]?.startTime,
                                          null, { timeout: 15000 });
    times.push(await ms.jsonValue());
    await context.close();
  }
} finally {
  await browser.close();
  site.close();
}
const sorted = [...times].sort((a, b) => a - b);
console.log(`load to first frame: ${times.map(t => t.toFixed(0)).join(', ')} ms; median ${sorted[LOADS >> 1].toFixed(0)} ms`);
