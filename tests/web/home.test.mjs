// The landing page: a card for each program with its picture, what it
// teaches and the button that starts it, from the server and from the disk;
// its texts in Croatian or English; no accessibility violation; no sideways
// scrolling on a classroom's screens; the manifest that makes the suite
// installable, linked from every page, with its icons. And the pages as
// shipped, without the tests' instruments.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import {
    test, webDir, startBrowser, stopBrowser, openPage, closePage, untilWaiting, fileAddress, example, together,
} from './common.mjs';

const axeFile = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// The tests one after another would leave the browser idle while each
// waits on its page: they go pagesAtOnce at a time (common.mjs).
together('home', () => {
    // Each card: its heading's program, the page its button leads to, and the
    // command line that page is given.
    const cards = [
        ['KYMO-GEN', 'KYMO-GEN.html', null],
        ['KYMO-STA', 'KYMO-STA.html', null],
        ['KYMO-PHS', 'KYMO-PHS.html', null],
        ['KYMO-COR', 'KYMO-COR.html', example.join(' ')],
        ['KYMO-CTR', 'KYMO-CTR.html', example.join(' ')],
        ['KYMO-REF', 'KYMO-REF.html', null],
        ['UPUTE', 'UPUTE.html', null],
    ];
    const pages = ['index.html', ...cards.map(c => c[1])];
    const sizes = [[1366, 768], [1920, 1080], [820, 1180], [390, 844], [844, 390]];

    const cardsOf = page => page.$$eval('.karta', list => list.map(k => {
        const img = k.querySelector('img');
        return {
            name: k.querySelector('h3').firstChild.textContent.trim(),
            href: k.querySelector('a.gumb').getAttribute('href'),
            button: k.querySelector('a.gumb').textContent,
            picture: img && { src: img.getAttribute('src'), alt: img.alt, w: img.naturalWidth, h: img.naturalHeight, done: img.complete },
        };
    }));

    for (const [where, address] of [['the server', 'index.html'], ['the disk', fileAddress('index.html')]]) {
        test(`from ${where}: every card's picture loads, has a text, and its button starts the program`, async () => {
            const page = await openPage(env, address, { locale: 'hr-HR' });
            await page.waitForFunction(() => Array.from(document.images).every(i => i.complete));
            const found = await cardsOf(page);
            assert.deepEqual(found.map(c => c.name), cards.map(c => c[0]));
            for (const [i, [name, file, args]] of cards.entries()) {
                const c = found[i];
                const url = new URL(c.href, 'http://x/');
                assert.equal(url.pathname, '/' + file, name);
                assert.equal(url.searchParams.get('args'), args, name);
                assert.equal(c.button, name === 'UPUTE' ? 'Otvori UPUTE' : `Pokreni ${name}`);
                if (name === 'UPUTE')
                    continue;
                // The program's own picture: 640 x 350, shown in the 4:3 shape.
                assert.deepEqual([c.picture.src, c.picture.w, c.picture.h], [`${name}.png`, 640, 350], name);
                assert.ok(c.picture.alt.length > 20, `${name}'s picture says what it shows`);
            }
            const shape = await page.$eval('.karta img', i => i.getBoundingClientRect().width / i.getBoundingClientRect().height);
            assert.ok(Math.abs(shape - 4 / 3) < 0.01, `the picture's shape ${shape}`);
            await closePage(page, assert);

            // Each button leads to its page, whose program starts.
            for (const [name, file] of cards) {
                const p = await openPage(env, address, { locale: 'hr-HR' });
                await Promise.all([p.waitForNavigation(), p.click(`.karta a.gumb[href^="${file}"]`)]);
                assert.equal(path.basename(new URL(p.url()).pathname), file);
                await untilWaiting(p);
                if (name === 'UPUTE')
                    assert.match(await p.textContent('#konzola'), /Valoviriziranje zaslona/);
                else
                    assert.ok(await p.evaluate(() => kymo.figures.shown > 0), `${name} shows its picture`);
                await closePage(p, assert);
            }
        });
    }

    test('the landing pictures together are light enough for a school network (at most 300 KB)', () => {
        const bytes = cards.filter(c => c[0] !== 'UPUTE')
            .reduce((n, [name]) => n + fs.statSync(path.join(webDir, `${name}.png`)).size, 0);
        assert.ok(bytes <= 300 * 1024, `${bytes} bytes`);
    });

    // The browser's language chooses, the switch overrides and is remembered.
    const languages = [
        ['hr-HR', 'hr', 'Valovi na niti', 'Pokreni KYMO-STA', 'English'],
        ['en-US', 'en', 'Waves on a string', 'Start KYMO-STA', 'Hrvatski'],
    ];
    test('the texts in Croatian, or in English when the browser prefers it, and the switch remembered', async () => {
        for (const [locale, lang, heading, button, other] of languages) {
            const page = await openPage(env, 'index.html', { locale });
            const seen = () => page.evaluate(() => [document.documentElement.lang,
                document.querySelector('h1 span[data-en]').textContent,
                document.querySelector('a[href="KYMO-STA.html"]').textContent,
                document.querySelector('button.jezik').textContent]);
            assert.deepEqual(await seen(), [lang, heading, button, other], locale);
            await page.click('button.jezik');
            const flipped = languages.find(l => l[1] !== lang);
            assert.deepEqual(await seen(), flipped.slice(1), `${locale} switched`);
            await page.reload();
            assert.deepEqual(await seen(), flipped.slice(1), `${locale} switched and reloaded`);
            await closePage(page, assert);
        }
    });

    test('axe-core finds no violation on the landing page, in either language, wide and narrow', async () => {
        for (const locale of ['hr-HR', 'en-US'])
            for (const [width, height] of [[1366, 768], [390, 844]]) {
                const page = await openPage(env, 'index.html', { locale });
                await page.setViewportSize({ width, height });
                await page.addScriptTag({ path: axeFile });
                const violations = await page.evaluate(async () =>
                    (await axe.run()).violations.map(v => `${v.id}: ${v.nodes.map(n => n.target).join(', ')}`));
                assert.deepEqual(violations, [], `${locale} at ${width}x${height}`);
                await closePage(page, assert);
            }
    });

    test('at each classroom size the landing page does not scroll sideways and the cards fit, in either language', async () => {
        // The English page's heading row also holds the switch to the
        // Croatian pictures.
        for (const locale of ['hr-HR', 'en-US']) {
            const page = await openPage(env, 'index.html', { locale });
            for (const [width, height] of sizes) {
                await page.setViewportSize({ width, height });
                const m = await page.evaluate(() => ({
                    scroll: document.documentElement.scrollWidth,
                    right: Math.max(...Array.from(document.querySelectorAll('.karta, .karta img, a.gumb, .zaglavlje > *'),
                        e => e.getBoundingClientRect().right)),
                    columns: getComputedStyle(document.querySelector('.karte')).gridTemplateColumns.split(' ').length,
                }));
                assert.ok(m.scroll <= width && m.right <= width, `${locale} ${width}x${height}: ${JSON.stringify(m)}`);
                // Two cards side by side wherever two pictures of 17 em fit.
                assert.equal(m.columns, width >= 1000 ? 3 : width >= 600 ? 2 : 1, `${locale} ${width}x${height}`);
            }
            await closePage(page, assert);
        }
    });

    test('the manifest: its fields, its icons of 192 and 512 pixels, and a link to it from every page', async () => {
        const manifest = JSON.parse(fs.readFileSync(path.join(webDir, 'kymo.webmanifest'), 'utf8'));
        assert.equal(manifest.start_url, 'index.html');
        assert.equal(manifest.display, 'standalone');
        assert.equal(manifest.short_name, 'KYMO');
        assert.match(manifest.name, /KYMO/);
        for (const colour of [manifest.theme_color, manifest.background_color])
            assert.match(colour, /^#[0-9a-f]{6}$/);
        assert.deepEqual(manifest.icons.map(i => i.sizes), ['192x192', '512x512']);

        for (const file of pages) {
            const page = await openPage(env, file);
            const links = await page.evaluate(() => ({
                manifest: document.querySelector('link[rel="manifest"]')?.href,
                icon: document.querySelector('link[rel="icon"]')?.href,
                touch: document.querySelector('link[rel="apple-touch-icon"]')?.href,
            }));
            assert.equal(links.manifest, env.url + 'kymo.webmanifest', file);
            assert.ok(links.icon && links.touch, file);
            // Chromium's own reading of it: no error, the start page and the icons.
            const cdp = await page.context().newCDPSession(page);
            const read = await cdp.send('Page.getAppManifest');
            assert.deepEqual(read.errors, [], file);
            if (file === 'index.html') {
                const sizes = await page.evaluate(async icons => Promise.all(icons.map(i => new Promise(resolve => {
                    const img = new Image();
                    img.onload = () => resolve(`${img.naturalWidth}x${img.naturalHeight}`);
                    img.onerror = () => resolve('none');
                    img.src = i.src;
                }))), manifest.icons);
                assert.deepEqual(sizes, ['192x192', '512x512']);
            }
            await closePage(page, assert);
        }
    });

    test('the pages as shipped carry no instruments, and the program runs without them', async () => {
        const page = await openPage(env, 'KYMO-STA.html?keys=space', { bare: true });
        await page.waitForFunction(() => typeof kymo === 'object' && kymo.running());
        assert.equal(await page.evaluate(() => kymo.figures), undefined);
        // The run shows pictures: the canvas is no longer blank.
        await page.waitForFunction(() => {
            const c = document.getElementById('slika');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            return d.some((v, i) => i % 4 !== 3 && v !== 0);
        });
        assert.equal(fs.existsSync(path.join(webDir, 'instruments.js')), false);
        await closePage(page, assert);
    });
});
