// Opened straight from the disk, with no server: the program draws its
// first frame, and nothing is fetched from elsewhere.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
    startBrowser, stopBrowser, openPage, closePage, untilWaiting, canvasPixels, withScratch,
    headless, pngRgba, difference, fileAddress,
} from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

for (const name of ['KYMO-STA', 'UPUTE']) {
    test(`${name} from file://`, () => withScratch(async dir => {
        const page = await openPage(env, fileAddress(`${name}.html`));
        await untilWaiting(page);
        if (name === 'UPUTE') {
            assert.match(await page.textContent('#konzola'), /Valoviriziranje zaslona/);
        } else {
            const ref = headless(dir, name, []);
            assert.equal(difference(await canvasPixels(page), pngRgba(ref.frames.at(-1))), null);
        }
        await closePage(page, assert);
    }));
}

test('the launcher lists the six programs and its links lead to their pages', async () => {
    const page = await openPage(env, fileAddress('index.html'));
    const links = await page.$$eval('.karta a.gumb', a => a.map(l => l.getAttribute('href')));
    assert.deepEqual(links.map(l => l.split('?')[0]), ['KYMO-GEN.html', 'KYMO-STA.html',
        'KYMO-PHS.html', 'KYMO-COR.html', 'KYMO-CTR.html', 'UPUTE.html']);
    await Promise.all([page.waitForNavigation(), page.click('a[href^="KYMO-COR.html"]')]);
    await untilWaiting(page);
    assert.equal(await page.evaluate(() => kymo.figures.shown > 0), true);
    await closePage(page, assert);
});
