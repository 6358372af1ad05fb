// Real key presses through the browser, and the touch buttons doing the
// same: start and switch off, the arrows of KYMO-PHS, Esc and the page's
// message, Enter and the button that start the program again, Pause, and
// the picture saved as a PNG of the visible page, pixel for pixel.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {
    test, startBrowser, stopBrowser, openPage, closePage, untilWaiting, untilEnded, pageTrace,
    withScratch, headless, readPng, pngRgba, difference, pageAddress, scaledRgba, saved, together,
    drive, refreshes,
} from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// The tests one after another would leave the browser idle while each
// waits on its page: they go pagesAtOnce at a time (common.mjs).
together('keys', () => {
    // Each way of giving the program a key: the keyboard, and the buttons.
    const ways = [
        ['keyboard', {
            start: p => p.keyboard.press('Space'),
            esc: p => p.keyboard.press('Escape'),
            right: p => p.keyboard.press('ArrowRight'),
            left: p => p.keyboard.press('ArrowLeft'),
            pause: p => p.keyboard.press('Pause'),
            picture: p => p.keyboard.press('PrintScreen'),
            again: p => p.keyboard.press('Enter'),
        }],
        ['buttons', {
            start: p => p.click('#tipke [data-key=" "]'),
            esc: p => p.click('#tipke [data-key="Escape"]'),
            right: p => p.click('#tipke [data-key="ArrowRight"]'),
            left: p => p.click('#tipke [data-key="ArrowLeft"]'),
            pause: p => p.click('#tipke [data-key="Pause"]'),
            picture: p => p.click('#tipke [data-key="PrintScreen"]'),
            again: p => p.click('#ponovo'),
        }],
    ];

    const flips = p => p.evaluate(() => kymo.figures.flips.length);
    const waiting = p => p.evaluate(() => kymo.figures.waiting);

    for (const [way, key] of ways) {
        // On the clock and display that the test drives: the run's frames come
    // as fast as the page can draw them, as many as at 60 Hz.
    test(`KYMO-STA by ${way}: start, switch off, Esc, start again`, async () => {
        const page = await openPage(env, pageAddress('KYMO-STA', { trace: true }), { driven: true });
        await drive(page, () => kymo.figures.waiting);
        const before = await flips(page);
        await key.start(page);
        await drive(page, n => kymo.figures.flips.length > n + 20, before);
        assert.equal(await waiting(page), false, 'the run goes on');
        // The next key switches the sources off; the run ends by itself.
        await key.start(page);
        await drive(page, () => kymo.figures.waiting);
        const trace = await pageTrace(page);
        assert.deepEqual(trace.filter(l => l.startsWith('getch')), ['getch 32', 'getch 32']);
        assert.equal(await page.isVisible('#kraj'), false);
        await key.esc(page);
        await drive(page, () => kymo.ended());
        assert.equal(await page.isVisible('#kraj'), true, 'the page offers to start it again');
        assert.match(await page.textContent('#stanje'), /KYMO-STA je završio/);
        assert.equal(await page.evaluate(() => kymo.figures.exitStatus), 0);
        await key.again(page);
        await drive(page, () => kymo.running() && kymo.figures.waiting);
        assert.equal(await page.isVisible('#kraj'), false);
        await closePage(page, assert);
    });

    test(`KYMO-PHS by ${way}: Right arrow gives 1/8, Left back 0/8, Esc in a run`, async () => {
        // The arrows act only once wave 2 has covered the string, which
        // takes some 500 frames: on the clock and display that the test
        // drives, as fast as the page can draw them.
        const page = await openPage(env, pageAddress('KYMO-PHS', { trace: true }), { driven: true });
        await drive(page, () => kymo.figures.waiting);
        await key.start(page);
        await drive(page, () => kymo.figures.flips.length > 700);
        const title = d => `outtextxy 150 24 "     Razlika hoda valova: ${d}/8 valne duljine"`;
        const count = async d => (await pageTrace(page)).filter(l => l === title(d)).length;
        assert.equal(await count(1), 0);
        await key.right(page);
        // The static screen is drawn again, on both pages.
        await drive(page, t => kymo.traceNow().includes(t), title(1));
        const now = await flips(page);
        await drive(page, n => kymo.figures.flips.length > n + 700, now);
        const zeros = await count(0);
        await key.left(page);
        await drive(page, n => kymo.traceNow().split('\n').filter(
            l => l.endsWith('0/8 valne duljine"')).length > n, zeros);
        await key.esc(page);
        await drive(page, () => kymo.ended());
        assert.equal(await page.evaluate(() => kymo.figures.exitStatus), 0);
        await closePage(page, assert);
    });

    // On the clock and display that the test drives: the pause stands
    // through 30 refreshes (half a second at 60 Hz).
    test(`KYMO-STA by ${way}: Pause holds the run, the next key goes no further`, async () => {
        const page = await openPage(env, pageAddress('KYMO-STA', { keys: 'space', trace: true }), { driven: true });
        await drive(page, () => kymo.figures.flips.length > 20);
        await key.pause(page);
        await drive(page, () => kymo.paused());
        await refreshes(page, 2);
        const held = await flips(page);
        await refreshes(page, 30);
        assert.equal(await flips(page), held, 'no page is shown in the pause');
        assert.equal(await page.title(), 'KYMO-STA - pauza');
        await page.keyboard.press('a');
        await drive(page, n => kymo.figures.flips.length > n + 20, held);
        const keys = (await pageTrace(page)).filter(l => l.startsWith('getch'));
        assert.deepEqual(keys, ['getch 32'], 'the key that ended the pause did not switch off');
        await closePage(page, assert);
    });

    test(`KYMO-STA by ${way}: the picture is the visible page as a PNG of 1280 x 960, as the window shows it`,
            () => withScratch(async dir => {
                const ref = scaledRgba(pngRgba((await headless(dir, 'KYMO-STA', [])).frames.at(-1)));
                const page = await openPage(env, pageAddress('KYMO-STA'));
                await untilWaiting(page);
                for (const n of ['0001', '0002']) {
                    const [download] = await Promise.all([page.waitForEvent('download'), key.picture(page)]);
                    assert.equal(download.suggestedFilename(), `KYMO-STA-${n}.png`);
                    // The status line says where it went, for a few seconds.
                    await page.waitForFunction(t => document.getElementById('stanje').textContent === t,
                        `slika: KYMO-STA-${n}.png`);
                    const file = `${dir}/${n}.png`;
                    await download.saveAs(file);
                    const png = readPng(fs.readFileSync(file));
                    assert.deepEqual([png.width, png.height], saved);
                    assert.equal(difference(png.rgba, ref), null);
                }
                await closePage(page, assert);
            }));
    }

    // The codes that keys pressed in the page give, as on a PC keyboard: the
    // codes read by getch after the key and then Esc, on KYMO-STA's start screen.
    // (Tab is the page's own: it moves the focus, a11y.test.mjs.)
    const codes = [
        ['F1', [0, 59, 27]],
        ['Home', [0, 71, 27]],
        ['Control+c', [3, 27]],
        ['Shift+A', [65, 27]],
        ['Enter', [13, 27]],
        ['Backspace', [8, 27]],
        ['Alt+x', [27]],
    ];
    for (const [name, want] of codes) {
        test(`the key ${name} gives ${want.join(' ')}`, async () => {
            const page = await openPage(env, pageAddress('KYMO-STA', { trace: true }));
            await untilWaiting(page);
            await page.keyboard.press(name);
            await page.keyboard.press('Escape');
            await untilEnded(page);
            const got = (await pageTrace(page)).filter(l => l.startsWith('getch'));
            assert.deepEqual(got, want.map(c => `getch ${c}`));
            await closePage(page, assert);
        });
    }

    // The device keys of the key script at the start screen and after a run:
    // each is followed by the rest of the script; a pause ended by the next
    // group's keys swallows them (y), as the window's Pause does. On the clock
    // and display that the test drives: the script's thousand polls as fast as
    // the page can draw them.
    test('the key script\'s device keys at the start screen and after a run', async () => {
        const page = await openPage(env, pageAddress('KYMO-GEN', {
            keys: 'pause faster slower y @50 z @100 x @900 slower pause pause q @1000 esc', trace: true,
        }), { driven: true });
        await drive(page, () => kymo.ended());
        const got = (await pageTrace(page)).filter(l => l.startsWith('getch'));
        assert.deepEqual(got, ['getch 122', 'getch 120', 'getch 113', 'getch 27']);
        await closePage(page, assert);
    });
});
