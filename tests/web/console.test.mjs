// The console in the page: UPUTE's two pages with the Croatian letters,
// the refusals of the parameter line, a start-up failure with its prompt,
// the form of the two-wave programs, and the address values that are
// refused before anything starts.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
    test, top, example, startBrowser, stopBrowser, openPage, closePage, untilWaiting, untilEnded,
    canvasPixels, withScratch, headless, pngRgba, difference, pageAddress, pageTrace,
    together, drive, refreshes,
} from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// The tests one after another would leave the browser idle while each
// waits on its page: they go pagesAtOnce at a time (common.mjs).
together('console', () => {
    // The 7-bit Croatian letters as the letters they stand for.
    const letters = { '{': 'š', '}': 'ć', '~': 'č', '`': 'ž', '|': 'đ', '[': 'Š', '^': 'Č' };
    const shown = text => Array.from(text, c => letters[c] || c).join('');
    const pane = page => page.textContent('#konzola');

    test('UPUTE: the first page, the wait for a key, the second page', async () => {
        const text = fs.readFileSync(path.join(top, 'tests/fixtures/upute.txt'), 'latin1');
        const prompt = '...Pritisnite bilo koju tipku za nastavak...';
        const first = text.slice(0, text.indexOf(prompt) + prompt.length);
        // On the clock and display that the test drives: the first page stays
        // through 20 refreshes (a third of a second) without a key.
        const page = await openPage(env, 'UPUTE.html', { driven: true });
        await drive(page, () => kymo.figures.waiting);
        await refreshes(page, 20);
        assert.equal(await pane(page), shown(first));
        assert.ok((await pane(page)).includes('dobit će te tako'));
        await page.keyboard.press('Enter');
        await drive(page, () => kymo.ended());
        assert.equal(await pane(page), shown(text));
        assert.equal(await page.evaluate(() => kymo.figures.exitStatus), 0);
        await closePage(page, assert);
    });

    const refusals = [
        [[...example.slice(0, 10), '99', '3'],
            'KYMO-COR: broj segmenata mora biti između 1 i 54\n'],
        [[...example.slice(0, 11), '2'], 'KYMO-COR: debljina niti mora biti 1 ili 3\n'],
        [[...example.slice(0, 5), '0', ...example.slice(6)], 'KYMO-COR: brzina vala ne smije biti 0\n'],
        [example.slice(0, 11),
            'KYMO-COR: premalo parametara. Redom upišite usporenje, amplitudu, brzinu i\n' +
            'frekvenciju prvog vala, amplitudu, brzinu i frekvenciju drugog vala, boje\n' +
            'prvog, drugog i trećeg vala, broj segmenata (1 do 54), debljinu niti\n' +
            '(1 ili 3) i naslov u navodnicima, na primjer:\n' +
            '  KYMO-COR 10 50 2.5 45 50 1.97 51 4 1 15 50 3\n'],
    ];
    for (const [args, text] of refusals) {
        test(`KYMO-COR ${args.join(' ')}: refused in the pane`, async () => {
            const page = await openPage(env, pageAddress('KYMO-COR', { args }));
            await untilEnded(page);
            assert.equal(await pane(page), text);
            assert.equal(await page.evaluate(() => kymo.figures.exitStatus), 2);
            assert.equal(await page.isVisible('#kraj'), true);
            await closePage(page, assert);
        });
    }

    test('a driver file that cannot be read: the failure, its prompt, a key, status 1', async () => {
        const page = await openPage(env, pageAddress('KYMO-STA', { keys: 'space @5 nokey' }));
        await untilWaiting(page);
        assert.equal(await pane(page), 'Greška: VGA.DRV, redak 2: keys: nepoznata tipka "nokey"\n' +
            'Šikni bilo koji botun za prekid:');
        await page.keyboard.press('x');
        await untilEnded(page);
        assert.equal(await page.evaluate(() => kymo.figures.exitStatus), 1);
        await closePage(page, assert);
    });

    // A value with a control character could add lines of its own to the
    // driver file: the page refuses it and starts nothing.
    for (const [name, value] of [['keys', 'space\nrecord = r.gif'], ['fps', '70\rtrace = t'],
        ['keys', 'a\x00b'], ['fps', '\x7f']]) {
        test(`${name} ${JSON.stringify(value)}: refused by the page`, async () => {
            const q = new URLSearchParams({ [name]: value });
            // On the clock and display that the test drives: nothing is shown
            // in the 30 refreshes (half a second) after the refusal.
            const page = await openPage(env, `KYMO-STA.html?${q}`, { driven: true });
            await drive(page, n => document.getElementById('stanje').textContent.includes(
                `Neispravna vrijednost u adresi: ${n}`), name);
            await refreshes(page, 30);
            assert.match(await page.textContent('#stanje'), new RegExp(`Neispravna vrijednost u adresi: ${name}`));
            assert.equal(await page.evaluate(() => kymo.running() || kymo.figures.shown > 0), false);
            await closePage(page, assert);
        });
    }

    for (const name of ['KYMO-COR', 'KYMO-CTR']) {
        test(`${name}: the bare page runs the form's example; the form starts a line and puts it in the address`,
            () => withScratch(async dir => {
                const title = 'Primjer za u~enje';
                const bare = await headless(dir, name, example);
                const page = await openPage(env, `${name}.html`);
                await untilWaiting(page);
                const fields = await page.$$eval('#parametri input[name="p"]', f => f.map(i => i.value));
                assert.deepEqual(fields, example);
                assert.deepEqual(await page.evaluate(() => kymo.args()), example);
                assert.equal(difference(await canvasPixels(page), pngRgba(bare.frames.at(-1))), null);

                fs.rmSync(path.join(dir, 'frames'), { recursive: true });
                const ref = await headless(dir, name, [...example, title]);
                await page.click('#obrazac summary');
                await page.fill('#parametri input[name="naslov"]', title);
                assert.equal(await page.textContent('#redak'), `${name} ${example.join(' ')} "${title}"`);
                await Promise.all([page.waitForNavigation(), page.click('#parametri button[type="submit"]')]);
                const address = new URL(page.url());
                assert.equal(address.searchParams.get('args'), `${example.join(' ')} "${title}"`);
                await untilWaiting(page);
                assert.equal(difference(await canvasPixels(page), pngRgba(ref.frames.at(-1))), null);
                await closePage(page, assert);
            }));
    }

    // The browser hands the address's title over in UTF-8: its Croatian letters
    // are drawn as letters, as in the terminal's line, and traced as typed.
    test('KYMO-COR: a title in UTF-8 from the address is drawn with its letters', async () => {
        const page = await openPage(env,
            pageAddress('KYMO-COR', { args: [...example, 'žičana nit: ŠĆČŽĐ šćčžđ'], trace: true }));
        await untilWaiting(page);
        const titles = (await pageTrace(page)).filter(l => l.startsWith('outtextxy 200 20 '));
        assert.deepEqual(titles, Array(2).fill('outtextxy 200 20 "\\xc5\\xbei\\xc4\\x8dana nit: ' +
            '\\xc5\\xa0\\xc4\\x86\\xc4\\x8c\\xc5\\xbd\\xc4\\x90 \\xc5\\xa1\\xc4\\x87\\xc4\\x8d\\xc5\\xbe\\xc4\\x91"'));
        await closePage(page, assert);
    });
});
