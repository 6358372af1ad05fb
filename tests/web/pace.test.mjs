// The pace: KYMO-STA at the default 70 frames per second, and twice that
// after a press of "+", on a clock and a display that the test drives
// (display.js): the clock stands still while the page works, and the
// display refreshes 60 times a second of it, or 30 (a browser that saves
// energy): every 16.667 or 33.333 ms, so that no page's time falls on a
// refresh (the nearest lie 1 to 2 µs away over 5 s), where which of two
// refreshes takes it would be the clock's rounding to the nanosecond. So how
// busy the machine is does not count. A page is made at the
// first refresh at or after its time on the schedule of 1/70 s (1/140 s),
// with any others due by then, and shown at that refresh: over 5 s each
// page comes at a refresh, less than a refresh after its time, so that the
// pages keep to 70 (140) a second without drifting.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
    test, startBrowser, stopBrowser, openPage, closePage, canvasPixels, withScratch, headless, pngRgba, difference, together,
} from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// The tests one after another would leave the browser idle while each
// waits on its page: they go pagesAtOnce at a time (common.mjs).
together('pace', () => {
    const cases = [
        { name: '70 a second at 60 refreshes a second', refresh: 16.667, faster: 0, rate: 70 },
        { name: '140 a second after "+" at 60 refreshes a second', refresh: 16.667, faster: 1, rate: 140 },
        { name: '70 a second at 30 refreshes a second', refresh: 33.333, faster: 0, rate: 70 },
    ];

    for (const c of cases) {
        test(`KYMO-STA: ${c.name}, each page at the first refresh after its time`, async t => {
            const refresh = c.refresh, period = 1000 / c.rate;
            const page = await openPage(env, 'KYMO-STA.html?keys=space', { driven: true });
            const step = () => page.evaluate(ms => kymoDisplay.refresh(ms), refresh);
            while (await page.evaluate(() => kymo.figures.flips.length) <= 35)
                await step();
            for (let i = 0; i < c.faster; i++)
                await page.evaluate(() => kymo.press('+'));
            for (let i = 0; i < 10; i++)
                await step();
            const from = await page.evaluate(() => kymo.figures.flips.length);
            const start = await page.evaluate(() => kymoDisplay.now());
            for (let i = 0; i < Math.round(5000 / refresh); i++)
                await step();
            const flips = await page.evaluate(n => kymo.figures.flips.slice(n), from);
            // 5 s hold 5 x rate periods: as many pages, or one more or less as the
            // first and the last fall.
            assert.ok(Math.abs(flips.length - 5 * c.rate) <= 1, `${flips.length} pages in 5 s`);
            const offRefresh = flips.filter(f => {
                const r = (f - start) / refresh;
                return Math.abs(r - Math.round(r)) > 1e-6;
            });
            assert.deepEqual(offRefresh, [], 'every page is made at a refresh');
            // Each page k lies L_k after its time, 0 <= L_k < a refresh: its
            // place against the first page's, L_k - L_0, lies within a refresh
            // either way, and all of them within one refresh of each other.
            const away = flips.map((f, k) => f - flips[0] - k * period);
            const spread = Math.max(...away) - Math.min(...away);
            t.diagnostic(`${flips.length} pages, their lateness within ${spread.toFixed(2)} ms`);
            assert.ok(spread < refresh, `pages ${spread.toFixed(2)} ms apart in their lateness`);
            await closePage(page, assert);
        });
    }

    // Slowed to a quarter on the start screen, a while after it came: the start
    // key's run moves at once, its first page within a frame's time at that
    // factor (4/70 s), its second a frame's time later, each at the first refresh
    // after its time; and every picture that the canvas shows from then on is
    // one of the plain run's frames (the headless frames of "space @40 esc"),
    // each after the one before.
    test('KYMO-GEN slowed on the start screen: the run starts at once, with the plain run\'s pictures', async () => {
        await withScratch(async dir => {
            const refresh = 16.667;
            const plain = (await headless(dir, 'KYMO-GEN', [], 'space @40 esc')).frames.map(pngRgba);
            const page = await openPage(env, 'KYMO-GEN.html', { driven: true });
            const step = () => page.evaluate(ms => kymoDisplay.refresh(ms), refresh);
            while (!(await page.evaluate(() => kymo.figures.waiting)))
                await step();
            for (let i = 0; i < 60; i++)
                await step();
            await page.evaluate(() => kymo.press('-'));
            await step();
            await page.evaluate(() => kymo.press('-'));
            for (let i = 0; i < 30; i++)
                await step();
            const from = await page.evaluate(() => kymo.figures.flips.length);
            const start = await page.evaluate(() => kymoDisplay.now());
            const waited = await canvasPixels(page);
            await page.evaluate(() => kymo.press(' '));
            let k = 0, second = null;
            for (let i = 0; i < 60; i++) {
                await step();
                const picture = await canvasPixels(page);
                // Until the run's first page the start screen stands.
                if (k === 0 && difference(picture, waited) === null)
                    continue;
                while (k < plain.length && difference(picture, plain[k]) !== null)
                    k++;
                assert.ok(k < plain.length, `after ${i + 1} refreshes the canvas shows none of the plain run's frames in their order`);
                if (k >= 1 && second === null)
                    second = await page.evaluate(() => kymoDisplay.now());
            }
            assert.ok(k >= 10, `the run's frame ${k + 1} a second after the key, at a quarter`);
            // The run's second page is due two periods of 4/70 s after the key,
            // and shown at the first refresh after that.
            assert.ok(second !== null && second - start <= 2 * 4000 / 70 + refresh,
                `the run's second page ${(second - start).toFixed(1)} ms after the key`);
            await closePage(page, assert);
        });
    });
});
