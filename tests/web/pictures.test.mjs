// The same program, the same picture: each animation's page against the
// native program on the headless device, pixel for pixel and call for call.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
    test, animations, startBrowser, stopBrowser, openPage, closePage, untilWaiting, untilEnded,
    canvasPixels, pageTrace, withScratch, headless, pngRgba, difference, pageAddress, example,
    together, drive, refreshes,
} from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// The tests one after another would leave the browser idle while each
// waits on its page: they go pagesAtOnce at a time (common.mjs).
together('pictures', () => {
    for (const [name, args] of animations) {
        test(`${name}: the start screen equals the headless frame`, () => withScratch(async dir => {
            // No key script: the headless device's last frame is the one of the
            // first getch, which finds no key; then it makes up an Esc.
            const ref = await headless(dir, name, args);
            const page = await openPage(env, pageAddress(name, { args }));
            await untilWaiting(page);
            const diff = difference(await canvasPixels(page), pngRgba(ref.frames.at(-1)));
            assert.equal(diff, null);
            await closePage(page, assert);
        }));

        // KYMO-PHS's runs never end by themselves: its script ends with an Esc,
        // and the picture is the one the program showed last.
        const phs = name === 'KYMO-PHS';
        const keys = phs ? 'space @301 right @400 esc' : 'space @301 x';
        test(`${name}: after "${keys}", picture and trace equal the headless ones`,
            () => withScratch(async dir => {
                const ref = await headless(dir, name, args, keys);
                // fps 0: the program runs as fast as it can; neither the pictures
                // nor the trace depend on the pace. Its pages are shown at the
                // display's refreshes, which the test drives as fast as the page
                // can draw them; the two after the last show the newest picture.
                const page = await openPage(env, pageAddress(name, { args, keys, fps: 0, trace: true }),
                    { driven: true });
                if (!phs) {
                    await drive(page, () => kymo.figures.waiting);
                    await refreshes(page, 2);
                    assert.equal(difference(await canvasPixels(page), pngRgba(ref.frames.at(-1))), null);
                    // The script is used up: the keyboard has taken over, and its
                    // Esc ends the program where the headless device made one up.
                    await page.keyboard.press('Escape');
                }
                await drive(page, () => kymo.ended());
                if (phs) {
                    await refreshes(page, 2);
                    assert.equal(difference(await canvasPixels(page), pngRgba(ref.frames.at(-1))), null);
                }
                const trace = await pageTrace(page);
                assert.equal(trace.length, ref.trace.length, 'as many calls');
                for (let i = 0; i < trace.length; i++)
                    if (trace[i] !== ref.trace[i])
                        assert.fail(`line ${i + 1}: page "${trace[i]}", headless "${ref.trace[i]}"`);
                await closePage(page, assert);
            }));
    }

    // A title typed with Croatian letters: the page gives it to the program in
    // UTF-8, and the picture shows the letters as the native program draws them
    // (their glyphs held against the font's style in the native tests), traced
    // as typed; the 7-bit title shows the font's own characters there.
    test('KYMO-COR: a title with Croatian letters is drawn as the native program draws it', () =>
        withScratch(async dir => {
            const utf8 = [...example, 'Dva vala – čvorovi: šćčžđ ŠĆČŽĐ'];
            const sevenBit = [...example, 'Dva vala - ~vorovi: {}~`| []^@\\'];
            const cells = [];
            for (const args of [utf8, sevenBit]) {
                const ref = await headless(dir, 'KYMO-COR', args);
                const page = await openPage(env, pageAddress('KYMO-COR', { args, trace: true }));
                await untilWaiting(page);
                const pixels = await canvasPixels(page);
                assert.equal(difference(pixels, pngRgba(ref.frames.at(-1))), null);
                const title = (await pageTrace(page)).find(l => l.startsWith('outtextxy 200 20 '));
                assert.equal(title, args === utf8
                    ? 'outtextxy 200 20 "Dva vala - \\xc4\\x8dvorovi: \\xc5\\xa1\\xc4\\x87\\xc4\\x8d\\xc5\\xbe\\xc4\\x91 ' +
                      '\\xc5\\xa0\\xc4\\x86\\xc4\\x8c\\xc5\\xbd\\xc4\\x90"'
                    : 'outtextxy 200 20 "Dva vala - ~vorovi: {}~`| []^@\\\\"');
                // The cell of the c-caron, the 12th character, at (288, 20).
                const cell = [];
                for (let r = 0; r < 8; r++)
                    cell.push(pixels.subarray(((20 + r) * 640 + 288) * 4, ((20 + r) * 640 + 296) * 4).toString('hex'));
                cells.push(cell.join());
                await closePage(page, assert);
            }
            assert.notEqual(cells[0], cells[1], 'the c-caron is not the tilde');
        }));
});
