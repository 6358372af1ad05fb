// The lesson's tools on the page: the recording of the button "Snimi",
// decoded by Pillow (Debian's python3-pil) and held against the canvas; the
// chart of one point against the trace; Korak, Sporije and Brže.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import {
    test, startBrowser, stopBrowser, openPage, closePage, untilWaiting, canvasPixels, withScratch,
    difference, pageAddress, pageTrace, headless, scaledRgba, saved, example, together,
    drive, refreshes,
} from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// The tests one after another would leave the browser idle while each
// waits on its page: they go pagesAtOnce at a time (common.mjs).
together('lesson', () => {
    // The pages here are on the clock and display that the test drives
    // (display.js): the runs' frames come as fast as the page can draw them,
    // and a pause stands for as many refreshes as the test lets by.
    const flips = p => p.evaluate(() => kymo.figures.flips.length);
    const moreFlips = (p, n) => drive(p, k => kymo.figures.flips.length >= k, n);
    // The Pause button, and the refreshes after it that show the held picture.
    async function pause(page, settle = 2) {
        await page.click('#tipke [data-key="Pause"]');
        await drive(page, () => kymo.paused());
        await refreshes(page, settle);
    }

    // A GIF file as Pillow decodes it: its size, and each picture as RGBA bytes
    // with its duration in milliseconds.
    const pillow = `
import sys, json, base64
from PIL import Image, ImageSequence
im = Image.open(sys.argv[1])
out = {'size': im.size, 'pictures': []}
for f in ImageSequence.Iterator(im):
    out['pictures'].append({'duration': f.info.get('duration'),
        'rgba': base64.b64encode(f.convert('RGBA').tobytes()).decode()})
print(json.dumps(out))
`;
    // Pillow runs in a child process of its own, so that the file's other
    // tests go on while it decodes.
    async function decodeGif(file) {
        const { stdout } = await promisify(execFile)('/usr/bin/python3', ['-c', pillow, file],
            { maxBuffer: 1 << 30 });
        const g = JSON.parse(stdout);
        for (const p of g.pictures)
            p.rgba = Buffer.from(p.rgba, 'base64');
        return g;
    }

    test('Snimi records the moving picture as KYMO-STA-0001.gif, its last picture the canvas', () =>
        withScratch(async dir => {
            const page = await openPage(env, pageAddress('KYMO-STA', { keys: 'space' }), { driven: true });
            const record = () => page.click('#alati [data-key="F12"]');
            const on = () => page.evaluate(() =>
                document.querySelector('#alati [data-key="F12"]').classList.contains('ukljuceno'));
            for (const n of ['0001', '0002']) {
                await moreFlips(page, (await flips(page)) + 20);
                await record();
                assert.equal(await on(), true, 'the button shows the recording going on');
                await moreFlips(page, (await flips(page)) + 40);
                // Frozen, so that the canvas holds the recording's last picture,
                // for 15 refreshes (250 ms).
                await pause(page, 15);
                const canvas = await canvasPixels(page);
                const [download] = await Promise.all([page.waitForEvent('download'), record()]);
                assert.equal(download.suggestedFilename(), `KYMO-STA-${n}.gif`);
                // The status line says where it went, for a few seconds.
                await page.waitForFunction(t => document.getElementById('stanje').textContent === t,
                    `snimka: KYMO-STA-${n}.gif`, { polling: 20 });
                assert.equal(await on(), false);
                const file = `${dir}/${n}.gif`;
                await download.saveAs(file);
                const gif = await decodeGif(file);
                assert.deepEqual(gif.size, saved);
                // The moving run: many pictures, each shown a whole number of
                // 2 hundredths; the last one, the frozen canvas, until the
                // recording stopped.
                assert.ok(gif.pictures.length >= 10, `${gif.pictures.length} pictures`);
                for (const p of gif.pictures.slice(0, -1))
                    assert.ok(p.duration >= 20 && p.duration % 20 === 0, `a picture of ${p.duration} ms`);
                assert.ok(gif.pictures.at(-1).duration >= 200, 'the frozen picture lasts');
                assert.equal(difference(gif.pictures.at(-1).rgba, scaledRgba(canvas)), null);
                assert.notEqual(difference(gif.pictures[0].rgba, scaledRgba(canvas)), null, 'the wave moved');
                // Any key ends the pause; the run goes on.
                await page.keyboard.press('x');
            }
            await closePage(page, assert);
        }));

    // The samples of point p in each frame of a trace: the frames of a run, each
    // from its kbhit (the last one, held by a pause, before its next kbhit), and
    // in each the string of colour `colour` drawn by the renderer, its vertex at
    // the column of point p (lineto there, or the moveto that starts it; the
    // moveto that restores the position after a bead, to where the renderer
    // stood before it, is none); null where the frame drew none there.
    function traceSamples(trace, colour, column) {
        const frames = [];
        let cur = null, colourNow = 15, inString = false, afterBead = false;
        for (const l of trace) {
            const [name, ...a] = l.split(' ');
            if (name === 'kbhit') {
                if (cur && cur.drawn)
                    frames.push(cur.sample);
                cur = { sample: null, drawn: false };
            } else if (name === 'setcolor') {
                colourNow = Number(a[0]);
            } else if (name === 'setlinestyle') {
                inString = true;
            } else if (name === 'bar') {
                afterBead = true;
            } else if (name === 'lineto' || name === 'moveto') {
                const restore = afterBead && name === 'moveto';
                afterBead = false;
                if (cur && inString && colourNow === colour && !restore) {
                    cur.drawn = true;
                    if (Number(a[0]) === column && cur.sample === null)
                        cur.sample = 174 - Number(a[1]);
                }
            }
        }
        if (cur && cur.drawn)
            frames.push(cur.sample);
        return frames;
    }

    const pickCases = [
        // A point of KYMO-STA's resultant between nodes, and a node: point 12,
        // 24 - 12 = 12 points from the middle, 4.71 / 2.55 radians, where the two
        // waves' sum stays below a pixel once both have come; KYMO-GEN's one wave
        // near its source; KYMO-COR's sum.
        ['KYMO-STA', [], 15, 48, 30, false],
        ['KYMO-STA', [], 15, 48, 12, true],
        ['KYMO-GEN', [], 4, 48, 5, false],
        ['KYMO-COR', ['0', '50', '2.5', '45', '50', '1.97', '51', '4', '1', '15', '50', '3'], 15, 50, 20,
            false],
        // KYMO-REF's end point: still at a fixed end in every frame, swinging at
        // a free end once the wave has come (frame 393).
        ['KYMO-REF', [], 15, 48, 48, true],
        ['KYMO-REF', ['0', '1'], 15, 48, 48, false],
    ];
    for (const [name, args, colour, segments, p, still] of pickCases)
        test(`${name}: Točka and a tap at point ${p} chart its samples, as the trace has them`, async () => {
            const page = await openPage(env, pageAddress(name, { args, keys: 'space', trace: true }),
                { driven: true });
            await moreFlips(page, 400);
            await page.click('#tocka');
            assert.equal(await page.evaluate(() => kymoLesson.picking()), true);
            // The column of the point, as a place on the shown picture.
            const r = await page.locator('#slika').boundingBox();
            const column = Math.trunc(p * 600 / segments) + 20;
            const flipsBefore = await flips(page);
            await page.mouse.click(r.x + (column + 0.5) * r.width / 640, r.y + r.height / 2);
            assert.equal(await page.evaluate(() => kymoLesson.point()), p);
            // The tap was no key: the run goes on with its sources on.
            await moreFlips(page, flipsBefore + 200);
            await pause(page);
            const chart = await page.evaluate(() => kymoLesson.samples());
            const trace = traceSamples(await pageTrace(page), colour, column);
            assert.ok(chart.length >= 200, `${chart.length} samples`);
            assert.deepEqual(chart, trace.slice(-chart.length));
            const moves = chart.slice(-100).some(s => Math.abs(s) > 1);
            assert.equal(moves, !still, still ? 'the node stands still' : 'the point moves');
            assert.equal((await pageTrace(page)).filter(l => l.startsWith('getch')).length, 1,
                'only the key that started the run was read');
            // The figures under the picture, Croatian: a decimal comma.
            assert.match(await page.textContent('#mjere'), /T = \d+,\d+ s/);
            await closePage(page, assert);
        });

    // Korak pauses, and in the pause lets exactly one frame through; Sporije and
    // Brže change the factor, which the page and its title say, and the
    // figures' seconds with it; none of them reaches the program, whose trace
    // is the headless run's.
    test('KYMO-STA: Korak steps frame by frame, Sporije and Brže change the pace', () =>
        withScratch(async dir => {
            const page = await openPage(env, pageAddress('KYMO-STA', { keys: 'space', trace: true }),
                { driven: true });
            const click = key => page.click(`#alati [data-key="${key}"]`);
            const until = (f, arg) => drive(page, f, arg);
            await moreFlips(page, 60);
            await click('Korak');
            await until(() => document.title.includes(' - pauza'));
            // The count of pages shown once it has stood still a while (20
            // refreshes, a third of a second).
            const settled = async () => {
                let n = await flips(page);
                for (;;) {
                    await refreshes(page, 20);
                    const m = await flips(page);
                    if (m === n)
                        return n;
                    n = m;
                }
            };
            const n = await settled();
            for (let i = 1; i <= 3; i++) {
                await click('Korak');
                await moreFlips(page, n + i);
                assert.equal(await settled(), n + i, `step ${i}: one frame`);
            }
            await click('-');
            await click('-');
            await until(() => document.getElementById('brzina').textContent === '¼×');
            assert.match(await page.title(), /^KYMO-STA - 1\/4× - pauza$/);
            // 131.5 frames of 4/70 s: T = 7.51 s.
            await until(() => document.getElementById('mjere').textContent.includes('T = 7,51 s'));
            assert.match(await page.textContent('#mjere'), /čvorovi svakih λ\/2 = 100 px/);
            await page.click('button.jezik');
            await until(() => document.getElementById('mjere').textContent.includes('T = 7.51 s'));
            assert.match(await page.textContent('#mjere'), /nodes every λ\/2 = 100 px/);
            // Any other key ends the pause, from the picture (a focused button
            // keeps its keys).
            await page.focus('#zaslon');
            await page.keyboard.press('x');
            await until(() => !document.title.includes('pauza'));
            assert.match(await page.title(), /^KYMO-STA - 1\/4× – /);
            await click('+');
            await click('+');
            await until(() => document.getElementById('brzina').textContent === '');
            assert.match(await page.title(), /^KYMO-STA – /);
            await moreFlips(page, (await flips(page)) + 30);
            await page.keyboard.press('Escape');
            await until(() => kymo.ended());
            const trace = await pageTrace(page);
            assert.deepEqual(trace.filter(l => l.startsWith('getch')), ['getch 32', 'getch 27']);
            // The headless run with the same keys: the same lines, Esc at the
            // same poll.
            const kbhits = trace.filter(l => l.startsWith('kbhit')).length;
            const ref = await headless(dir, 'KYMO-STA', [], `space @${kbhits} esc`);
            assert.deepEqual(trace, ref.trace);
            await closePage(page, assert);
        }));

    // The chart a class can read, at 1366 x 768: until a point is chosen a
    // one-line hint in its place; then at least a third of the side's width and
    // 120 px tall, over a span of at least the beat period (KYMO-COR's example:
    // 328.7 frames of 1/70 s + 10 ms, 7.98 s, so 8 s), with the chosen point
    // marked over the picture at its column (20 points of 50: column 260),
    // outside the picture's own pixels.
    test('the chart: a hint until a point is chosen, then readable, with the point marked over the picture', async () => {
        const page = await openPage(env, pageAddress('KYMO-COR', { args: example, keys: 'space' }),
            { viewport: { width: 1366, height: 768 }, driven: true });
        await moreFlips(page, 100);
        const box = sel => page.evaluate(s => {
            const e = document.querySelector(s);
            if (!e || e.hidden)
                return null;
            const r = e.getBoundingClientRect();
            return { x: r.x, y: r.y, width: r.width, height: r.height };
        }, sel);
        assert.equal(await box('#grafikon'), null, 'no empty chart');
        assert.equal(await box('#tocka-znak'), null);
        const hint = await box('#grafikon-opis');
        const line = await page.evaluate(() => parseFloat(getComputedStyle(document.getElementById('grafikon-opis')).lineHeight)
            || 1.2 * parseFloat(getComputedStyle(document.getElementById('grafikon-opis')).fontSize));
        assert.ok(hint.height > 0 && hint.height < 1.5 * line, `the hint ${hint.height} px tall, a line ${line} px`);
        await page.click('#tocka');
        const r = await page.locator('#slika').boundingBox();
        await page.mouse.click(r.x + 260.5 * r.width / 640, r.y + r.height / 2);
        await drive(page, () => !document.getElementById('grafikon').hidden);
        await page.click('#tocka');
        await pause(page);
        const chart = await box('#grafikon'), side = await box('#strana');
        assert.ok(chart.width >= side.width / 3, `the chart ${chart.width} px wide of ${side.width}`);
        assert.ok(chart.height >= 120, `the chart ${chart.height} px tall`);
        assert.match(await page.textContent('#grafikon-opis'), /^Točka 20: pomak u zadnjih 8,0 s/);
        const mark = await box('#tocka-znak');
        assert.ok(mark, 'the point is marked');
        assert.ok(Math.abs(mark.x + mark.width / 2 - (r.x + 260.5 * r.width / 640)) <= 1.5,
            `the mark at ${mark.x}, the column at ${r.x + 260.5 * r.width / 640}`);
        assert.ok(mark.y >= r.y - 0.5 && mark.y + mark.height <= r.y + r.height + 0.5, 'the mark over the picture');
        // The mark stands over the canvas, whose pixels have none of its colour
        // (#fd6, which the palette of 16 has not).
        const shown = await canvasPixels(page);
        let marked = 0;
        for (let i = 0; i < shown.length; i += 4)
            marked += shown[i] === 0xff && shown[i + 1] === 0xdd && shown[i + 2] === 0x66;
        assert.equal(marked, 0, 'the mark is not in the picture');
        await closePage(page, assert);
    });
});
