// Opened straight from the disk, with no server: the program draws its
// first frame, and nothing is fetched from elsewhere. The page takes its
// program's WebAssembly as the script NAME-wasm.js there, and from a server
// that does not give NAME.wasm; from one that does, NAME.wasm alone.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
    test, startBrowser, stopBrowser, openPage, closePage, untilWaiting, canvasPixels, withScratch,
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
            const ref = await headless(dir, name, []);
            assert.equal(difference(await canvasPixels(page), pngRgba(ref.frames.at(-1))), null);
        }
        await closePage(page, assert);
    }));
}

test('the launcher lists the seven programs and its links lead to their pages', async () => {
    const page = await openPage(env, fileAddress('index.html'));
    const links = await page.$$eval('.karta a.gumb', a => a.map(l => l.getAttribute('href')));
    assert.deepEqual(links.map(l => l.split('?')[0]), ['KYMO-GEN.html', 'KYMO-STA.html',
        'KYMO-PHS.html', 'KYMO-COR.html', 'KYMO-CTR.html', 'KYMO-REF.html', 'KYMO-REF.html',
        'UPUTE.html']);
    // KYMO-REF's second button: the free end.
    assert.equal(links[6], 'KYMO-REF.html?args=0+1');
    await Promise.all([page.waitForNavigation(), page.click('a[href^="KYMO-COR.html"]')]);
    await untilWaiting(page);
    assert.equal(await page.evaluate(() => kymo.figures.shown > 0), true);
    await closePage(page, assert);
});

test('from a server the page takes NAME.wasm; from one without it, NAME-wasm.js', () => withScratch(async dir => {
    const ref = await headless(dir, 'KYMO-STA', []);
    for (const wasm of [true, false]) {
        const page = await openPage(env, 'index.html');
        const taken = [];
        page.on('request', r => taken.push(new URL(r.url()).pathname.split('/').pop()));
        if (!wasm)
            await page.route('**/*.wasm', r => r.fulfill({ status: 404, body: 'not found' }));
        await page.goto(env.url + 'KYMO-STA.html');
        await untilWaiting(page);
        assert.equal(difference(await canvasPixels(page), pngRgba(ref.frames.at(-1))), null);
        const programs = taken.filter(f => f.startsWith('KYMO-STA') && !f.endsWith('.html'));
        assert.deepEqual(programs.sort(), wasm ? ['KYMO-STA.js', 'KYMO-STA.wasm']
            : ['KYMO-STA-wasm.js', 'KYMO-STA.js', 'KYMO-STA.wasm']);
        // The browser's own word on the missing file is not the page's error.
        page.problems = page.problems.filter(p => wasm || !/404/.test(p));
        await closePage(page, assert);
    }
}));

test('a page that finds its program nowhere says so', async () => {
    const page = await openPage(env, 'index.html');
    await page.route(/KYMO-GEN(\.wasm|-wasm\.js)$/, r => r.fulfill({ status: 404, body: 'not found' }));
    await page.goto(env.url + 'KYMO-GEN.html');
    await page.waitForFunction(() => /nije mogao učitati/.test(document.getElementById('stanje').textContent));
    assert.match(await page.textContent('#znak'), /ne nalazi KYMO-GEN\.wasm ni KYMO-GEN-wasm\.js/);
    assert.equal(await page.evaluate(() => kymo.running()), false);
    page.problems = page.problems.filter(p => !/404/.test(p));
    await closePage(page, assert);
});
