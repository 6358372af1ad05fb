// The pace: KYMO-STA at the default 70 frames per second, on a clock and a
// display that the test drives (display.js): the clock stands still while
// the page works, and the display refreshes 60 times a second of it. So how
// busy the machine is does not count. A page is made at the first refresh at
// or after its time on the schedule of 1/70 s, and shown at that refresh:
// over 5 s, 300 refreshes, each page comes at a refresh, less than a refresh
// (1/60 s) after its time, so that the pages keep to 70 a second without
// drifting.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startBrowser, stopBrowser, openPage, closePage } from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

const refresh = 1000 / 60, period = 1000 / 70;

test('KYMO-STA shows 70 pages a second, each at the first display refresh after its time', async t => {
    const page = await openPage(env, 'KYMO-STA.html?keys=space', { driven: true });
    const step = () => page.evaluate(ms => kymoDisplay.refresh(ms), refresh);
    while (await page.evaluate(() => kymo.figures.flips.length) <= 35)
        await step();
    const from = await page.evaluate(() => kymo.figures.flips.length);
    const start = await page.evaluate(() => kymoDisplay.now());
    for (let i = 0; i < 300; i++)
        await step();
    const flips = await page.evaluate(n => kymo.figures.flips.slice(n), from);
    // 5 s hold 350 periods: 350 pages, or one more or less as the first and
    // the last fall.
    assert.ok(Math.abs(flips.length - 350) <= 1, `${flips.length} pages in 5 s`);
    const atRefresh = flips.filter(f => Math.abs((f - start) / refresh - Math.round((f - start) / refresh)) > 1e-6);
    assert.deepEqual(atRefresh, [], 'every page is made at a refresh');
    // Each page k lies L_k after its time, 0 <= L_k < 1/60 s: its place
    // against the first page's, L_k - L_0, lies within a refresh either
    // way, and all of them within one refresh of each other.
    const away = flips.map((f, k) => f - flips[0] - k * period);
    const spread = Math.max(...away) - Math.min(...away);
    t.diagnostic(`${flips.length} pages, their lateness within ${spread.toFixed(2)} ms`);
    assert.ok(spread < refresh, `pages ${spread.toFixed(2)} ms apart in their lateness`);
    await closePage(page, assert);
});
