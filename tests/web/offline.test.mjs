// Without the network: once the landing page has been opened from the web
// server, the service worker keeps every file of the pages' folder that a
// page from a server takes, and with
// the network cut and the server gone every page starts again and its
// program runs, addresses with a command line too; the suite is then
// installable. A new build replaces the files kept.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { serve } from './serve.mjs';
import {
    test, top, webDir, startBrowser, stopBrowser, openPage, closePage, untilWaiting, pageAddress, example,
    withScratch,
} from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// Each address opened without the network, and what shows that it works:
// the landing page's pictures, the instructions' text, or the program's
// picture on the canvas.
const addresses = [
    ['', 'pictures'],
    ['index.html', 'pictures'],
    ['UPUTE.html', 'text'],
    ['KYMO-GEN.html', 'picture'],
    ['KYMO-STA.html', 'picture'],
    ['KYMO-PHS.html?args=5', 'picture'],
    [pageAddress('KYMO-COR', { args: example }), 'picture'],
    [pageAddress('KYMO-CTR', { args: [...example, 'Bez mreže'] }), 'picture'],
    ['KYMO-REF.html?args=0+1', 'picture'],
];

test('every page starts and runs with the network cut, after one visit to the landing page', async () => {
    const page = await openPage(env, 'index.html', { serviceWorkers: 'allow' });
    const kept = await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        const names = await caches.keys();
        const cache = await caches.open(names[0]);
        return { names, files: (await cache.keys()).map(r => new URL(r.url).pathname.slice(1)).sort() };
    });
    assert.equal(kept.names.length, 1, 'one cache');
    assert.match(kept.names[0], /^kymo \/ [0-9a-f]{16}$/);
    // All but the programs' WebAssembly as scripts, which only a page
    // opened from the disk takes.
    const all = fs.readdirSync(webDir).filter(f => f !== 'sw.js' && !f.endsWith('-wasm.js')).sort();
    assert.deepEqual(kept.files, all, 'every file of the folder is kept');

    // Installable: Chromium finds nothing missing (but that the test's
    // browser is a private one).
    const cdp = await page.context().newCDPSession(page);
    const errors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors;
    assert.deepEqual(errors.map(e => e.errorId).filter(e => e !== 'in-incognito'), []);

    // The network cut, and the server gone as well.
    await page.context().setOffline(true);
    env.server.closeAllConnections();
    await new Promise(r => env.server.close(r));
    for (const [address, sign] of addresses) {
        page.problems.length = 0;
        await page.goto(env.url + address);
        if (sign === 'pictures') {
            await page.waitForFunction(() => Array.from(document.images).every(i => i.complete));
            const widths = await page.$$eval('.karta img', l => l.map(i => i.naturalWidth));
            assert.deepEqual(widths, [640, 640, 640, 640, 640, 640], address);
        } else {
            await untilWaiting(page);
            if (sign === 'text')
                assert.match(await page.textContent('#konzola'), /Valoviriziranje zaslona/);
            else
                assert.ok(await page.evaluate(() => kymo.figures.shown > 0), address);
        }
        assert.deepEqual(page.problems, [], address);
    }
    await closePage(page, assert);
});

test('a new build replaces the files kept, and the old ones go', () => withScratch(async dir => {
    // A copy of the folder on a server of its own, built again below.
    fs.cpSync(webDir, dir, { recursive: true });
    const own = await serve(dir);
    // The cache that the folder's service worker keeps, by its version.
    const cacheOf = () => 'kymo / ' + fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/version = '(\w+)'/)[1];
    const kept = page => page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        return caches.keys();
    });
    try {
        const page = await openPage({ ...env, url: own.url }, 'index.html', { serviceWorkers: 'allow' });
        const before = cacheOf();
        assert.deepEqual(await kept(page), [before]);
        const index = path.join(dir, 'index.html');
        fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<head>', '<head><meta name="build" content="new">'));
        execFileSync('cmake', ['-DDIR=' + dir, '-DTEMPLATE=' + path.join(top, 'web/sw.js'),
            '-P', path.join(top, 'web/offline.cmake')]);
        const after = cacheOf();
        assert.notEqual(after, before, 'a new version');
        // The browser looks for a new service worker at each visit; here at once.
        await page.evaluate(() => navigator.serviceWorker.getRegistration().then(r => r.update()));
        while (!(await page.evaluate(async name => {
            const reg = await navigator.serviceWorker.getRegistration();
            const k = await caches.keys();
            return !reg.installing && !reg.waiting && k.length === 1 && k[0] === name;
        }, after)))
            await page.waitForTimeout(50);
        await page.context().setOffline(true);
        await page.reload();
        assert.equal(await page.getAttribute('meta[name="build"]', 'content'), 'new');
        assert.deepEqual(await kept(page), [after]);
        await closePage(page, assert);
    } finally {
        own.server.closeAllConnections();
        await new Promise(r => own.server.close(r));
    }
}));
