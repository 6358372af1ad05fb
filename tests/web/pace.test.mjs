// The pace: KYMO-STA at the default 70 frames per second, counted on the
// program's own clock over 5 seconds of a run, within 3 %.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startBrowser, stopBrowser, openPage, closePage } from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

test('KYMO-STA shows 70 pages a second', async t => {
    const page = await openPage(env, 'KYMO-STA.html?keys=space');
    await page.waitForFunction(() => kymo.figures.flips.length > 35);
    const start = await page.evaluate(() => kymo.figures.flips.length);
    await page.waitForTimeout(5200);
    const fps = await page.evaluate(n => {
        const f = kymo.figures.flips, first = f[n];
        let last = n;
        while (last + 1 < f.length && f[last + 1] - first <= 5000)
            last++;
        return (last - n) / ((f[last] - first) / 1000);
    }, start);
    t.diagnostic(`${fps.toFixed(2)} frames per second`);
    assert.ok(Math.abs(fps - 70) <= 70 * 0.03, `${fps.toFixed(2)} frames per second`);
    await closePage(page, assert);
});
