// Full screen on a touch screen: a tap on the picture shows a small bar of
// controls (pause, step, slower, faster, exit full screen), which hides
// again by itself, and the tap does what it does outside full screen; the
// bar's buttons do what their keys do.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
    test, startBrowser, stopBrowser, openPage, closePage, untilWaiting, pageTrace, pageAddress,
} from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

const shot = process.env.KYMO_SHOTS;

test('in full screen a tap shows the bar of controls and starts the run as outside', async () => {
    const page = await openPage(env, pageAddress('KYMO-STA', { trace: true }),
        { viewport: { width: 800, height: 1280 }, hasTouch: true, isMobile: true });
    await untilWaiting(page);
    const barShown = () => page.evaluate(() => {
        const b = document.getElementById('traka');
        return !b.hidden && b.getClientRects().length > 0;
    });
    assert.equal(await barShown(), false);
    await page.tap('#cijeli');
    await page.waitForFunction(() => document.fullscreenElement === document.getElementById('zaslon'));
    assert.equal(await barShown(), false, 'no bar before a tap');
    // A tap on the picture: the bar, and the run starts as a tap starts it
    // outside full screen.
    await page.tap('#slika');
    assert.equal(await barShown(), true);
    await page.waitForFunction(() => kymo.running() && document.body.dataset.waiting === '0');
    const keys = async () => (await pageTrace(page)).filter(l => l.startsWith('getch'));
    assert.deepEqual(await keys(), ['getch 32']);
    const buttons = await page.$$eval('#traka button', bs => bs.map(b => {
        const r = b.getBoundingClientRect();
        return [b.textContent, r.width >= 44 && r.height >= 44];
    }));
    assert.deepEqual(buttons, [['Pauza', true], ['Korak', true], ['Sporije', true], ['Brže', true],
        ['Izađi iz cijelog zaslona', true]]);
    if (shot)
        await page.screenshot({ path: `${shot}/touch-fullscreen.png` });
    // Its buttons: the pause, which the title says; a tap on a button is
    // not a tap on the picture.
    await page.tap('#traka [data-key="Pause"]');
    await page.waitForFunction(() => document.title === 'KYMO-STA - pauza');
    await page.tap('#traka [data-key="-"]');
    await page.waitForFunction(() => document.title.includes('1/2'));
    assert.deepEqual(await keys(), ['getch 32'], 'no key of the picture\'s');
    // The bar hides by itself (a few seconds after the last tap).
    await page.waitForFunction(() => document.getElementById('traka').hidden, null, { timeout: 60000 });
    // Shown again, its last button leaves full screen.
    await page.tap('#slika');
    assert.equal(await barShown(), true);
    await page.tap('#izlaz');
    await page.waitForFunction(() => document.fullscreenElement === null);
    assert.equal(await barShown(), false);
    await closePage(page, assert);
});
