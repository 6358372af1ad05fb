// The pictures in the page's language: an English page runs the programs
// with `language = en`, its picture the native program's English headless
// frame; ?lang= opens a page and its picture in that language; the Croatian
// original kept on an English page, remembered; the landing page's pictures
// and UPUTE's text in the same language.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
    test, animations, startBrowser, stopBrowser, openPage, closePage, untilWaiting, untilEnded,
    canvasPixels, withScratch, headless, pngRgba, difference, pageAddress, top, together,
} from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// The tests one after another would leave the browser idle while each
// waits on its page: they go pagesAtOnce at a time (common.mjs).
together('english', () => {
    const english = 'language = en\n';

    // The start screen of a page against the headless start screen in the
    // language given.
    async function startScreen(page, dir, name, args, more) {
        const ref = await headless(dir, name, args, undefined, more);
        await untilWaiting(page);
        return difference(await canvasPixels(page), pngRgba(ref.frames.at(-1)));
    }

    for (const [name, args] of animations) {
        test(`${name}: an English page shows the English picture, a Croatian one the Croatian`,
            () => withScratch(async dir => {
                for (const [locale, more] of [['en-US', english], ['hr-HR', '']]) {
                    const page = await openPage(env, pageAddress(name, { args }), { locale });
                    assert.equal(await startScreen(page, dir, name, args, more), null, locale);
                    await closePage(page, assert);
                }
            }));
    }

    test('?lang= opens the page and its picture in that language, whatever the browser prefers',
        () => withScratch(async dir => {
            for (const [locale, lang, more] of [['hr-HR', 'en', english], ['en-US', 'hr', '']]) {
                const page = await openPage(env, `KYMO-STA.html?lang=${lang}`, { locale });
                assert.equal(await page.getAttribute('html', 'lang'), lang);
                assert.equal(await startScreen(page, dir, 'KYMO-STA', [], more), null, lang);
                await closePage(page, assert);
            }
        }));

    test('the Croatian original kept on an English page, remembered; the next run takes a switch',
        () => withScratch(async dir => {
            const page = await openPage(env, 'KYMO-GEN.html', { locale: 'en-US' });
            await untilWaiting(page);
            assert.equal(await page.isVisible('.izvornik'), true);
            await page.check('.izvornik input');
            await page.reload();
            assert.equal(await page.getAttribute('html', 'lang'), 'en');
            assert.equal(await page.isChecked('.izvornik input'), true);
            assert.equal(await startScreen(page, dir, 'KYMO-GEN', [], ''), null, 'kept Croatian');
            // The switch to Croatian hides the choice; the run goes on in its
            // language, and the next run is Croatian.
            const again = async () => {
                await page.focus('#zaslon');
                await page.keyboard.press('Escape');
                await untilEnded(page);
                await page.keyboard.press('Enter');
            };
            await page.click('button.jezik');
            assert.equal(await page.isVisible('.izvornik'), false);
            await again();
            assert.equal(await startScreen(page, dir, 'KYMO-GEN', [], ''), null, 'Croatian page');
            // Back to English: the original still kept, until the reader lets
            // it go; the next run is then English.
            await page.click('button.jezik');
            assert.equal(await page.isChecked('.izvornik input'), true);
            await page.uncheck('.izvornik input');
            await again();
            assert.equal(await startScreen(page, dir, 'KYMO-GEN', [], english), null, 'English again');
            await closePage(page, assert);
        }));

    test('the landing page\'s pictures follow the pictures\' language', async () => {
        const page = await openPage(env, 'index.html', { locale: 'en-US' });
        const sources = () => page.$$eval('.karta img', list => list.map(i => i.getAttribute('src')));
        const names = ['KYMO-GEN', 'KYMO-STA', 'KYMO-PHS', 'KYMO-COR', 'KYMO-CTR', 'KYMO-REF'];
        assert.deepEqual(await sources(), names.map(n => `${n}-en.png`));
        await page.waitForFunction(() => Array.from(document.images).every(i => i.complete && i.naturalWidth === 640));
        await page.check('.izvornik input');
        assert.deepEqual(await sources(), names.map(n => `${n}.png`));
        await page.uncheck('.izvornik input');
        await page.click('button.jezik');
        assert.deepEqual(await sources(), names.map(n => `${n}.png`));
        assert.equal(await page.isVisible('.izvornik'), false);
        await closePage(page, assert);
    });

    test('UPUTE on an English page: the English pages', async () => {
        const text = fs.readFileSync(path.join(top, 'tests/fixtures/upute-en.txt'), 'latin1');
        const page = await openPage(env, 'UPUTE.html', { locale: 'en-GB' });
        await untilWaiting(page);
        await page.keyboard.press('Enter');
        await untilEnded(page);
        assert.equal(await page.textContent('#konzola'), text);
        assert.equal(await page.getAttribute('#konzola', 'lang'), 'en');
        await closePage(page, assert);
    });
});
