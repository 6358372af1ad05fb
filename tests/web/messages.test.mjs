// What the page says, where the eye is: a refusal of the parameter line
// over the picture, the pause, the end and the way to start again beside
// it, all inside the viewport of a school laptop right after they happen;
// and a start that fails for the page's own reasons says so. UPUTE's page:
// the second page follows the first, its start in view, then a way to read
// the text again.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
    test, top, example, startBrowser, stopBrowser, openPage, closePage, untilWaiting, untilEnded, fileAddress,
    pageAddress, together,
} from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// The tests one after another would leave the browser idle while each
// waits on its page: they go pagesAtOnce at a time (common.mjs).
together('messages', () => {
    const laptop = { viewport: { width: 1366, height: 768 } };
    const inView = (page, selector) => page.$eval(selector, e => {
        const r = e.getBoundingClientRect();
        return r.width > 0 && r.x >= 0 && r.y >= 0 && r.right <= innerWidth && r.bottom <= innerHeight;
    });

    test('a refused line: the program\'s words over the picture, the page\'s beside it, in view', async () => {
        const args = [...example.slice(0, 11), '2'];
        const page = await openPage(env, pageAddress('KYMO-COR', { args }), laptop);
        await untilEnded(page);
        assert.equal(await page.textContent('#konzola'), 'KYMO-COR: debljina niti mora biti 1 ili 3\n');
        assert.equal(await page.$eval('#konzola', p => p.parentElement.id), 'zaslon', 'over the picture');
        assert.equal(await inView(page, '#konzola'), true);
        assert.match(await page.textContent('#stanje'), /^KYMO-COR nije pokrenut: ne prihvaća ove parametre/);
        assert.equal(await inView(page, '#stanje'), true);
        assert.doesNotMatch(await page.textContent('#stanje'), /status/i, 'plain words, no exit status');
        await closePage(page, assert);
    });

    test('a driver file that cannot be read: its message over the picture, what to do beside it', async () => {
        const page = await openPage(env, pageAddress('KYMO-GEN', { keys: 'nokey' }), laptop);
        await untilWaiting(page);
        assert.match(await page.textContent('#konzola'), /^Greška: VGA\.DRV, redak 2: keys: nepoznata tipka "nokey"/);
        assert.equal(await inView(page, '#konzola'), true);
        assert.match(await page.textContent('#stanje'), /^KYMO-GEN ne može otvoriti grafiku \(razlog piše na slici\)\. Pritisnite tipku ili dodirnite sliku\.$/);
        await page.click('#zaslon');
        await untilEnded(page);
        assert.match(await page.textContent('#stanje'), /^KYMO-GEN je završio bez slike/);
        await closePage(page, assert);
    });

    test('a key script that starts the run: the status line follows it', async () => {
        const page = await openPage(env, pageAddress('KYMO-GEN', { keys: 'space' }), laptop);
        await page.waitForFunction(() => /^KYMO-GEN: val putuje\. Tipka ili dodir slike isključuje izvor\.$/.test(
            document.getElementById('stanje').textContent));
        await closePage(page, assert);
    });

    test('the pause and the end, with the way to start again, in view beside the picture', async () => {
        const page = await openPage(env, pageAddress('KYMO-STA', { keys: 'space' }), laptop);
        await page.waitForFunction(() => kymo.figures.flips.length > 10);
        await page.keyboard.press('Pause');
        await page.waitForFunction(() => /pauza/.test(document.getElementById('stanje').textContent));
        assert.equal(await inView(page, '#stanje'), true);
        await page.keyboard.press('a');
        await page.keyboard.press('Escape');
        await untilEnded(page);
        assert.match(await page.textContent('#stanje'), /^KYMO-STA je završio\. Dodirnite sliku ili pritisnite Enter/);
        assert.equal(await inView(page, '#stanje'), true);
        assert.equal(await inView(page, '#ponovo'), true);
        await closePage(page, assert);
    });

    test('in full screen the page\'s words stand over the picture', async () => {
        const page = await openPage(env, 'KYMO-GEN.html', laptop);
        await untilWaiting(page);
        assert.equal(await page.isVisible('#znak'), false, 'not beside the status line');
        await page.click('#cijeli');
        await page.waitForFunction(() => document.fullscreenElement !== null);
        assert.equal(await page.isVisible('#znak'), true);
        assert.equal(await page.textContent('#znak'), await page.textContent('#stanje'));
        await closePage(page, assert);
    });

    // The program counts at most 32,767 arguments, its name the first: the
    // page passes on 32,766 words of the address, however many it has. More
    // than a million characters would not fit the program's stack: refused,
    // and said. Addresses this long go by file://, which takes them.
    test('an address of 350,000 words runs the program with the 32,766 it counts', async () => {
        const page = await openPage(env, fileAddress('KYMO-STA.html') + '?args=' + Array(350000).fill('40').join('+'));
        await untilWaiting(page);
        const args = await page.evaluate(() => kymo.args());
        assert.equal(args.length, 32766);
        assert.ok(args.every(a => a === '40'));
        assert.match(await page.textContent('#stanje'), /^KYMO-STA čeka tipku/);
        await closePage(page, assert);
    });

    test('a command line of more than a million characters is refused with a message', async () => {
        const page = await openPage(env, fileAddress('KYMO-STA.html') + '?args=' + 'x'.repeat(1000000));
        await page.waitForFunction(() => document.getElementById('stanje').textContent !== '');
        assert.equal(await page.textContent('#stanje'),
            'Adresa je preduga: naredbeni redak smije imati najviše 1.000.000 znakova, a ima ih 1.000.001. ' +
            'Program nije pokrenut.');
        assert.equal(await page.evaluate(() => kymo.running() || kymo.figures.shown > 0), false);
        await closePage(page, assert);
    });

    test('UPUTE: the second page follows the first, its start in view; the text can be read again', async () => {
        const text = fs.readFileSync(path.join(top, 'tests/fixtures/upute.txt'), 'latin1');
        const prompt = '...Pritisnite bilo koju tipku za nastavak...';
        const firstLength = text.indexOf(prompt) + prompt.length;
        const page = await openPage(env, 'UPUTE.html', { viewport: { width: 1366, height: 768 }, hasTouch: true });
        await untilWaiting(page);
        assert.equal((await page.textContent('#konzola')).length, firstLength);
        assert.equal(await inView(page, '#tipke [data-key=" "]'), true);
        await page.tap('#konzola');
        await untilEnded(page);
        // The second page comes after the first, nothing cleared; its first
        // line is in view.
        assert.equal((await page.textContent('#konzola')).length, text.length);
        const second = await page.$eval('#konzola span', s => {
            const r = s.getClientRects()[0];
            return [s.textContent.length, r.top >= 0 && r.bottom <= innerHeight];
        });
        assert.deepEqual(second, [text.length - firstLength, true]);
        assert.match(await page.textContent('#stanje'), /^Kraj uputa\./);
        assert.equal(await page.textContent('#ponovo'), 'Pročitaj ponovo (Enter)');
        assert.equal(await inView(page, '#ponovo'), true);
        await page.click('#ponovo');
        await untilWaiting(page);
        assert.equal((await page.textContent('#konzola')).length, firstLength, 'the first page again');
        await closePage(page, assert);
    });
});
