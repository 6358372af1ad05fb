// A tab in the background: while the page is hidden the run is held as the
// Pause key holds it, no page is shown, and when the page shows again the run
// goes on from the same picture; a pause of the reader's own stays a pause,
// and the start screen still waits for its key. Counted in pages shown,
// never in time.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { test, startBrowser, stopBrowser, openPage, closePage, untilWaiting, canvasPixels, difference } from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// The browser's own word that the page is hidden or visible again, as a
// tab put in the background and brought back gives it.
const setHidden = (page, hidden) => page.evaluate(hidden => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

const flips = page => page.evaluate(() => kymo.figures.flips.length);
const paused = page => page.evaluate(() => document.title.endsWith(' - pauza'));
const untilPaused = (page, on) => page.waitForFunction(on => document.title.endsWith(' - pauza') === on, on);

// Long enough for some 60 pages of a run that was not held: 60 display
// refreshes of the page.
const refreshes = (page, n = 60) => page.evaluate(n => new Promise(resolve => {
    const next = () => (--n <= 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
}), n);

test('a run is held while the page is hidden and goes on from the same picture when it shows', async () => {
    const page = await openPage(env, 'KYMO-STA.html?keys=space');
    await page.waitForFunction(() => kymo.figures.flips.length > 35);
    await setHidden(page, true);
    await untilPaused(page, true);
    const held = await flips(page);
    await refreshes(page);
    const still = await canvasPixels(page);
    await refreshes(page);
    assert.equal(await flips(page), held, 'no page shown while hidden');
    assert.equal(difference(await canvasPixels(page), still), null, 'the picture stands');
    await setHidden(page, false);
    await untilPaused(page, false);
    await page.waitForFunction(n => kymo.figures.flips.length > n + 20, held);
    assert.equal(await page.evaluate(() => kymo.figures.waiting), false, 'the run goes on');
    await closePage(page, assert);
});

test('a pause of the reader\'s own outlasts the hidden page; their next key ends it', async () => {
    const page = await openPage(env, 'KYMO-STA.html?keys=space');
    await page.waitForFunction(() => kymo.figures.flips.length > 35);
    await page.keyboard.press('Pause');
    await untilPaused(page, true);
    const held = await flips(page);
    await setHidden(page, true);
    await setHidden(page, false);
    await refreshes(page);
    assert.equal(await paused(page), true, 'still paused');
    assert.equal(await flips(page), held, 'no page shown');
    await page.keyboard.press('x');
    await untilPaused(page, false);
    await page.waitForFunction(n => kymo.figures.flips.length > n + 20, held);
    await closePage(page, assert);
});

test('hidden on the start screen: it is held, and when it shows it waits for its key again', async () => {
    const page = await openPage(env, 'KYMO-STA.html');
    await untilWaiting(page);
    const before = await flips(page);
    await setHidden(page, true);
    await untilPaused(page, true);
    await setHidden(page, false);
    await untilPaused(page, false);
    await untilWaiting(page);
    await refreshes(page);
    assert.equal(await flips(page), before, 'the waves have not started');
    await page.keyboard.press('Space');
    await page.waitForFunction(n => kymo.figures.flips.length > n + 20, before);
    await closePage(page, assert);
});
