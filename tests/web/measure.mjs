// The figures of the web build (scripts/measure_web.sh): the size of the
// site, file by file, and the time from the start of a page load to the
// editor's first frame drawn in the canvas, in headless chromium, beside the
// same time for a bare page (tests/web/bare/) that draws a 640 x 480 image
// into a canvas at once, with nothing to fetch or start. The loads alternate
// between the two pages, each in a fresh browser context (nothing cached),
// in one run; the medians and their ratio are printed, and for the editor
// the median moments at which its files had arrived.
//   node measure.mjs [LOADS] [SITE...]   (default 11 loads of each page)
// Other builds of the site (folders named after LOADS, an earlier version
// say) are loaded in the same rounds, for a comparison in one run.
import fs from 'node:fs';
import path from 'node:path';
import { ROOT, SITE, launchBrowser, serveSite } from './lib.mjs';

const LOADS = Number(process.argv[2]) || 11;
let total = 0;
for (const f of fs.readdirSync(SITE).sort()) {
  const size = fs.statSync(path.join(SITE, f)).size;
  total += size;
  console.log(`${f.padEnd(16)} ${String(size).padStart(8)} bytes`);
}
console.log(`${'site'.padEnd(16)} ${String(total).padStart(8)} bytes`);

const median = values => [...values].sort((a, b) => a - b)[values.length >> 1];
const site = await serveSite();
const bare = await serveSite(path.join(ROOT, 'tests/web/bare'));
const browser = await launchBrowser();
const others = await Promise.all(process.argv.slice(3).map(async dir => ({ dir, site: await serveSite(path.resolve(dir)) })));
const times = { editor: [], bare: [] };
for (const o of others) times[o.dir] = [];
const arrivals = {};
async function load(url) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  try {
    const page = await context.newPage();
    await page.goto(url);
    const handle = await page.waitForFunction(
      () => performance.getEntriesByName('tilesmith-first-frame')[0]?.startTime, null, { timeout: 15000 });
    const resources = await page.evaluate(() => performance.getEntriesByType('resource')
      .map(r => [r.name.replace(/^.*\//, ''), r.responseEnd]));
    return { ms: await handle.jsonValue(), resources };
  } finally {
    await context.close();
  }
}
try {
  await load(site.url);  // the browser's own start-up, not counted
  for (let i = 0; i < LOADS; i++) {
    times.bare.push((await load(bare.url)).ms);
    const editor = await load(site.url);
    times.editor.push(editor.ms);
    for (const [name, end] of editor.resources) (arrivals[name] ||= []).push(end);
    for (const o of others) times[o.dir].push((await load(o.site.url)).ms);
  }
} finally {
  await browser.close();
  site.close();
  bare.close();
  for (const o of others) o.site.close();
}
for (const [name, list] of Object.entries(times))
  console.log(`${name} load to first frame: ${list.map(t => t.toFixed(0)).join(', ')} ms; ` +
              `median ${median(list).toFixed(0)} ms`);
for (const [name, list] of Object.entries(arrivals))
  console.log(`  ${name} arrived by ${median(list).toFixed(0)} ms (median)`);
for (const name of ['editor', ...others.map(o => o.dir)])
  console.log(`ratio of the medians, ${name} / bare page: ${(median(times[name]) / median(times.bare)).toFixed(2)}`);
