// The pages for the keyboard, touch and screen readers: Tab and Shift+Tab
// move the focus through the page's controls and never reach the program;
// the focus is seen; keys go to the program while the picture or the page
// itself has the focus; a tap on the picture is any key; the picture has a
// name, and the status line says what it shows as that changes, KYMO-PHS's
// path difference with it. axe-core finds nothing on any page, in Croatian
// and in English.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import {
    test, top, startBrowser, stopBrowser, openPage, closePage, untilWaiting, untilEnded, pageTrace, pageAddress,
    together, drive, refreshes,
} from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// The tests one after another would leave the browser idle while each
// waits on its page: they go pagesAtOnce at a time (common.mjs).
together('a11y', () => {
    const getch = async page => ((await pageTrace(page)) || []).filter(l => l.startsWith('getch'));
    const focused = page => page.evaluate(() => {
        const e = document.activeElement;
        return e.id ? '#' + e.id : e.dataset.key !== undefined ? `key ${e.dataset.key}` : e.className || e.tagName;
    });
    const statusText = page => page.textContent('#stanje');
    const untilStatus = (page, re) => page.waitForFunction(
        s => new RegExp(s).test(document.getElementById('stanje').textContent), re.source, { timeout: 20000 });
    // The same on a page on the clock and display that the test drives, whose
    // runs go as fast as the page can draw them.
    const driveStatus = (page, re) => drive(page,
        s => new RegExp(s).test(document.getElementById('stanje').textContent), re.source);
    const driveWaiting = page => drive(page, () => kymo.figures.waiting);

    // The page's controls in Tab order, on the start screen.
    const orders = [
        ['KYMO-STA', ['A', 'jezik', '#zaslon', 'key  ', 'key Escape', 'key Pause', 'key PrintScreen', '#cijeli',
            'key Korak', 'key -', 'key +', 'key F12', '#tocka', 'SUMMARY']],
        ['KYMO-PHS', ['A', 'jezik', '#zaslon', 'key  ', 'key Escape', 'key ArrowLeft', 'key ArrowRight',
            'key Pause', 'key PrintScreen', '#cijeli', 'key Korak', 'key -', 'key +', 'key F12', '#tocka', 'SUMMARY']],
        ['KYMO-COR', ['A', 'jezik', '#zaslon', 'key  ', 'key Escape', 'key Pause', 'key PrintScreen', '#cijeli',
            'key Korak', 'key -', 'key +', 'key F12', '#tocka', 'SUMMARY', 'SUMMARY']],
        ['UPUTE', ['A', 'jezik', '#konzola', 'key  ']],
    ];
    for (const [name, order] of orders) {
        test(`${name}: Tab and Shift+Tab go through the page's controls, the program gets none of them`, async () => {
            const page = await openPage(env, pageAddress(name, { trace: true }));
            await untilWaiting(page);
            const pane = await page.textContent('#konzola');
            const forth = [];
            for (const _ of order) {
                await page.keyboard.press('Tab');
                forth.push(await focused(page));
            }
            assert.deepEqual(forth, order);
            const back = [];
            for (const _ of order.slice(1)) {
                await page.keyboard.press('Shift+Tab');
                back.push(await focused(page));
            }
            assert.deepEqual(back, order.slice(0, -1).reverse());
            assert.equal(await page.evaluate(() => kymo.running() && kymo.figures.waiting), true, 'still waiting');
            assert.deepEqual(await getch(page), [], 'no key reached the program');
            assert.equal(await page.textContent('#konzola'), pane, 'UPUTE shows no second page');
            await closePage(page, assert);
        });
    }

    test('the focus is seen, on the picture and on a button', async () => {
        const page = await openPage(env, 'KYMO-STA.html');
        await untilWaiting(page);
        const outline = () => page.evaluate(() => {
            const s = getComputedStyle(document.activeElement);
            return [s.outlineStyle, parseFloat(s.outlineWidth) >= 3];
        });
        await page.keyboard.press('Tab');
        await page.keyboard.press('Tab');
        await page.keyboard.press('Tab');
        assert.equal(await focused(page), '#zaslon');
        assert.deepEqual(await outline(), ['solid', true]);
        await page.keyboard.press('Tab');
        assert.deepEqual(await outline(), ['solid', true]);
        await closePage(page, assert);
    });

    test('keys go to the program from the picture and the page, not from a focused control', async () => {
        const page = await openPage(env, pageAddress('KYMO-STA', { trace: true }), { driven: true });
        await driveWaiting(page);
        await page.focus('#cijeli');
        await page.keyboard.press('x');
        await page.focus('.jezik');
        await page.keyboard.press('ArrowRight');
        await refreshes(page, 2);
        assert.deepEqual(await getch(page), [], 'a focused button keeps its keys');
        await page.focus('#zaslon');
        await page.keyboard.press('x');
        await drive(page, () => !kymo.figures.waiting);
        assert.deepEqual(await getch(page), ['getch 120'], 'the picture hands them over');
        await page.evaluate(() => document.activeElement.blur());
        await page.keyboard.press('y');
        await driveWaiting(page);
        assert.deepEqual(await getch(page), ['getch 120', 'getch 121'], 'and so does the page itself');
        await closePage(page, assert);
    });

    test('a tap on the picture starts the waves, switches them off, and starts the program again after its end', async () => {
        const page = await openPage(env, pageAddress('KYMO-STA', { trace: true }), { hasTouch: true, driven: true });
        await driveWaiting(page);
        await page.tap('#zaslon');
        await drive(page, () => !kymo.figures.waiting);
        await page.tap('#zaslon');
        await driveWaiting(page);
        assert.deepEqual(await getch(page), ['getch 32', 'getch 32']);
        await page.keyboard.press('Escape');
        await drive(page, () => kymo.ended());
        await page.tap('#zaslon');
        await drive(page, () => kymo.running() && kymo.figures.waiting);
        assert.deepEqual(await getch(page), [], 'a new run of the program, with a new trace');
        await closePage(page, assert);
    });

    test('the picture and the status line have their names and roles', async () => {
        const page = await openPage(env, 'KYMO-STA.html');
        await untilWaiting(page);
        assert.equal(await page.getByRole('group', { name: /^Slika programa KYMO-STA/ }).count(), 1);
        assert.equal(await page.getByRole('img', { name: /nit s valovima/ }).count(), 1);
        assert.deepEqual(await page.$eval('#stanje', s => [s.getAttribute('role'), s.getAttribute('aria-live')]),
            ['status', 'polite']);
        assert.equal(await page.$eval('#zaslon', z => z.getAttribute('aria-describedby')), 'stanje');
        await closePage(page, assert);
    });

    test('KYMO-STA: the status line through a run, the pause and the end', async () => {
        const page = await openPage(env, 'KYMO-STA.html', { driven: true });
        await driveWaiting(page);
        assert.match(await statusText(page), /^KYMO-STA čeka tipku: pritisnite razmak ili dodirnite sliku/);
        await page.keyboard.press('Space');
        await driveStatus(page, /^KYMO-STA: valovi putuju\. Tipka ili dodir slike isključuje izvore\.$/);
        await page.keyboard.press('Pause');
        await driveStatus(page, /^KYMO-STA: pauza\./);
        await page.keyboard.press('a');
        await driveStatus(page, /^KYMO-STA: valovi putuju\./);
        await page.keyboard.press('Space');
        await driveStatus(page, /^KYMO-STA: izvori su isključeni; valovi odlaze s niti\.$/);
        await driveStatus(page, /^KYMO-STA: valovi su otišli s niti\. Tipka ili dodir slike pokreće ih ponovo/);
        await page.keyboard.press('Escape');
        await driveStatus(page, /^KYMO-STA je završio\. Dodirnite sliku ili pritisnite Enter/);
        await closePage(page, assert);
    });

    test('KYMO-PHS: the arrows wait for wave 2, then the status line follows the path difference', async () => {
        // At 70 frames a second wave 2 covers the string some 7 seconds after
        // the start: long after the first look and the arrow pressed before, on
        // the clock and display that the test drives.
        const slow = await openPage(env, pageAddress('KYMO-PHS', { trace: true }), { driven: true });
        await driveWaiting(slow);
        await slow.keyboard.press('Space');
        await driveStatus(slow, /^KYMO-PHS: valovi putuju\. Strelice rade kad drugi val prijeđe cijelu nit\.$/);
        await slow.keyboard.press('ArrowRight');
        await drive(slow, () => kymo.traceNow().split('\n').filter(l => l.startsWith('getch')).length === 3);
        assert.match(await statusText(slow), /Strelice rade kad drugi val prijeđe cijelu nit/);
        await closePage(slow, assert);

        const page = await openPage(env, pageAddress('KYMO-PHS', { fps: 0 }));
        await untilWaiting(page);
        await page.keyboard.press('Space');
        const eighths = n => new RegExp(`^KYMO-PHS: razlika hoda valova ${n}/8 valne duljine\\. Strelice lijevo i desno`);
        await untilStatus(page, eighths(0));
        for (const [key, n] of [['ArrowRight', 1], ['ArrowRight', 2], ['ArrowLeft', 1]]) {
            await page.keyboard.press(key);
            await untilStatus(page, eighths(n));
        }
        await closePage(page, assert);
    });

    test('the status line in English, and the switch back to Croatian', async () => {
        const page = await openPage(env, 'KYMO-GEN.html', { locale: 'en-GB' });
        await untilWaiting(page);
        assert.equal(await page.getAttribute('html', 'lang'), 'en');
        assert.match(await statusText(page), /^KYMO-GEN waits for a key: press Space or tap the picture/);
        await page.click('.jezik');
        assert.equal(await page.getAttribute('html', 'lang'), 'hr');
        assert.match(await statusText(page), /^KYMO-GEN čeka tipku/);
        assert.equal(await page.textContent('#cijeli'), 'Cijeli zaslon');
        await page.reload();
        await untilWaiting(page);
        assert.equal(await page.getAttribute('html', 'lang'), 'hr', 'the choice is remembered');
        await closePage(page, assert);
    });

    // axe-core in the page, from node_modules.
    const axeFile = path.join(top, 'node_modules/axe-core/axe.min.js');
    async function violations(page) {
        await page.addScriptTag({ path: axeFile });
        return page.evaluate(async () => (await axe.run(document)).violations.map(
            v => `${v.id}: ${v.nodes.map(n => n.target.join(' ')).join(', ')}`));
    }

    const states = [
        ['index.html', null],
        ['UPUTE.html', null],
        ['UPUTE.html', 'ended'],
        ['KYMO-GEN.html', null],
        ['KYMO-STA.html', 'paused'],
        ['KYMO-PHS.html', null],
        ['KYMO-COR.html', 'form'],
        ['KYMO-CTR.html?args=10+50+2.5+45+50+1.97+51+4+1+15+99+3', 'refused'],
        ['KYMO-STA.html?embed', null],
    ];
    for (const locale of ['hr-HR', 'en-US']) {
        for (const [address, state] of states) {
            test(`axe-core finds nothing on ${address}${state ? ` (${state})` : ''} in ${locale}`, async () => {
                const page = await openPage(env, address, { locale });
                if (address !== 'index.html') {
                    if (state !== 'refused')
                        await untilWaiting(page);
                    if (state === 'ended')
                        await page.keyboard.press('Enter');
                    if (state === 'refused' || state === 'ended')
                        await untilEnded(page);
                }
                if (state === 'paused') {
                    await page.keyboard.press('Pause');
                    await untilStatus(page, /pauza|paused/);
                }
                if (state === 'form') {
                    await page.click('#obrazac summary');
                    await page.fill('#p11', '99');
                    await page.fill('#p4', '2,5');
                }
                assert.deepEqual(await violations(page), []);
                await closePage(page, assert);
            });
        }
    }
});
