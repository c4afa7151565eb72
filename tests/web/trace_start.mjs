// Where the page's start goes (docs/PERFORMANCE.md): chromium's trace of
// the renderer's main thread for one load of the site, in a fresh browser
// context after one load to warm the browser up, from the start of the
// navigation to the editor's first frame. Prints every traced event of at
// least MS milliseconds (0.3 unless given), indented by nesting: its start
// and its length in ms, its name, and the script it runs.
//   node trace_start.mjs [SITE] [MS]
import { SITE, launchBrowser, serveSite } from './lib.mjs';

const site = await serveSite(process.argv[2] || SITE);
const least = Number(process.argv[3]) || 0.3;
const browser = await launchBrowser();
const CATEGORIES = ['devtools.timeline', 'blink.user_timing', 'v8', 'v8.wasm', 'loading', 'blink', 'toplevel'];
try {
  for (let load = 0; load < 2; load++) {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    const page = await context.newPage();
    await browser.startTracing(page, { categories: CATEGORIES });
    await page.goto(site.url);
    await page.waitForFunction(() => performance.getEntriesByName('tilesmith-first-frame')[0]?.startTime, null,
                               { timeout: 15000 });
    const first = await page.evaluate(() => performance.getEntriesByName('tilesmith-first-frame')[0].startTime);
    const events = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
    await context.close();
    if (load === 0) continue;  // the browser's own start-up

    console.log(`first frame at ${first.toFixed(1)} ms`);
    const mark = events.find(e => e.name === 'tilesmith-first-frame');
    const start = mark.ts - first * 1000;
    const main = events.find(e => e.name === 'thread_name' && e.pid === mark.pid && e.args.name === 'CrRendererMain');
    const shown = events
      .filter(e => e.pid === mark.pid && e.tid === main.tid && e.ph === 'X' && e.dur >= least * 1000 &&
                   e.ts < mark.ts && e.ts + e.dur > start && !/^(RunTask|ThreadControllerImpl::RunTask)$/.test(e.name))
      .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
    const open = [];  // the ends of the events the next one may lie in
    for (const e of shown) {
      while (open.length && open[open.length - 1] <= e.ts) open.pop();
      const script = e.args?.data?.url ? ' ' + e.args.data.url.replace(/^.*\//, '') : '';
      console.log(((e.ts - start) / 1000).toFixed(1).padStart(6), (e.dur / 1000).toFixed(1).padStart(6),
                  '  '.repeat(open.length) + e.name + script);
      open.push(e.ts + e.dur);
    }
  }
} finally {
  await browser.close();
  site.close();
}
