// The pace: KYMO-STA at the default 70 frames per second, on a clock that
// the test drives: the browser's virtual time, which stands still while the
// page works and moves on, when the page waits, to the page's next timer. So
// how busy the machine is does not count. Over 5 seconds of that clock each
// page is shown on a schedule of 1/70 s: none comes a period or more away
// from its place on it (a page that late would start the schedule again), so
// the pages keep to 70 a second without drifting.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startBrowser, stopBrowser, openPage, closePage } from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

test('KYMO-STA shows 70 pages a second', async t => {
    const page = await openPage(env, 'KYMO-STA.html?keys=space');
    await page.waitForFunction(() => kymo.figures.flips.length > 35);
    const cdp = await page.context().newCDPSession(page);
    // The clock stands still from here: the pages counted are those of the
    // 5 s that it is then let run, and no page of the machine's own time
    // between the two steps is among them.
    await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'pause' });
    const from = await page.evaluate(() => kymo.figures.flips.length);
    const expired = new Promise(r => cdp.once('Emulation.virtualTimeBudgetExpired', r));
    await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'advance', budget: 5000 });
    await expired;
    const flips = await page.evaluate(n => kymo.figures.flips.slice(n), from);
    const period = 1000 / 70;
    // 5 s hold 350 periods: 350 pages, or one more or less as the first and
    // the last fall.
    assert.ok(Math.abs(flips.length - 350) <= 1, `${flips.length} pages in 5 s`);
    const away = flips.map((f, k) => f - flips[0] - k * period);
    const worst = Math.max(...away.map(Math.abs));
    t.diagnostic(`${flips.length} pages, the farthest ${worst.toFixed(2)} ms from the schedule`);
    assert.ok(worst < period, `a page ${worst.toFixed(2)} ms away from the schedule`);
    await closePage(page, assert);
});
