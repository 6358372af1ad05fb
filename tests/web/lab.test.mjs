// The lab around the picture: a slider moved by keys runs its new line at
// once (the canvas against the headless device's frames of that line, the
// trace against its trace) and the address follows; each preset runs its
// line; the ruler reads the distance of its ends in the picture's
// coordinates at two page sizes, and in the real unit; the stopwatch on a
// clock that the test drives stands in a pause and runs at the pace's
// factor; the units beside the px figures; the figures hidden and shown;
// the canvas's pixels untouched by the tools (axe-core with every tool
// shown: lab-axe.test.mjs).
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import {
    test, binDir, example, startBrowser, stopBrowser, openPage, closePage, untilWaiting, canvasPixels,
    pageTrace, withScratch, pngRgba, difference, pageAddress, together,
} from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// The tests one after another would leave the browser idle while each
// waits on its page: they go pagesAtOnce at a time (common.mjs).
together('lab', () => {
    // The headless device's frames and trace of a line whose run starts at the
    // first key wait and goes on for `polls` polls; a child process of its own,
    // so that the file's other tests go on while it runs.
    const execute = promisify(execFile);
    async function headlessRun(dir, name, args, polls) {
        fs.writeFileSync(path.join(dir, 'VGA.DRV'),
            `device = headless\nfps = 0\nkeys = space\nlimit = ${polls}\nframes = frames\ntrace = trace.txt\n`);
        try {
            const running = execute(path.join(binDir, name), args, { cwd: dir, timeout: 120000, maxBuffer: 1 << 28 });
            running.child.stdin.end();
            await running;
        } catch (e) {
            if (typeof e.code !== 'number')
                throw e;
        }
        const framesDir = path.join(dir, 'frames');
        return {
            frames: fs.readdirSync(framesDir).sort().map(f => path.join(framesDir, f)),
            trace: fs.readFileSync(path.join(dir, 'trace.txt'), 'latin1').split('\n').filter(l => l !== ''),
        };
    }

    // One refresh of the display that the test drives, of ms.
    const refresh = (page, ms = 16.667) => page.evaluate(t => kymoDisplay.refresh(t), ms);
    async function refreshUntil(page, f, arg, most = 3000) {
        for (let i = 0; i < most; i++) {
            if (await page.evaluate(f, arg))
                return;
            await refresh(page);
        }
        assert.fail(`not reached after ${most} refreshes: ${f}`);
    }

    test('KYMO-COR: a slider moved by a key runs the new line at once, and the address has it', () => withScratch(async dir => {
        const page = await openPage(env, pageAddress('KYMO-COR', { args: example, trace: true }), { driven: true });
        await refreshUntil(page, () => kymo.figures.waiting);
        await page.focus('#lab-k1');
        await page.keyboard.press('ArrowRight');
        // The amplitude of wave 1 one step up, from 50 to 51.
        const line = ['10', '51', ...example.slice(2)];
        assert.equal(new URL(page.url()).searchParams.get('args'), line.join(' '));
        await refreshUntil(page, l => kymo.running() && kymo.args().join(' ') === l, line.join(' '));
        const from = await page.evaluate(() => kymo.figures.flips.length);
        // The run goes without another key: 20 pages into it, the waves are out
        // on the string (wave 2's front leaves its source in the run's 8th frame).
        await refreshUntil(page, n => kymo.figures.flips.length >= n, from + 20);
        const ref = await headlessRun(dir, 'KYMO-COR', line, 300);
        const trace = await pageTrace(page);
        assert.deepEqual(trace, ref.trace.slice(0, trace.length), 'the trace of the line\'s run so far');
        assert.equal(trace.filter(l => l.startsWith('getch')).join(), 'getch 32', 'the run started at the first key wait');
        const shown = await canvasPixels(page);
        const k = ref.frames.findIndex(f => difference(shown, pngRgba(f)) === null);
        assert.ok(k >= 8, `the canvas is frame ${k} of the line's run, a frame with the waves out`);
        // The form's field has the slider's value; Reset brings the page's line back.
        assert.equal(await page.$eval('#p2', f => f.value), '51');
        await page.click('#lab-vrati');
        assert.equal(new URL(page.url()).searchParams.get('args'), example.join(' '));
        assert.equal(await page.$eval('#lab-k1', f => f.value), '50');
        await refreshUntil(page, l => kymo.running() && kymo.args().join(' ') === l && !kymo.figures.waiting,
            example.join(' '));
        // In a pause too: the pause is ended and the new line runs.
        await page.evaluate(() => kymo.press('Pause'));
        await refreshUntil(page, () => kymo.paused());
        await page.focus('#lab-k6');
        await page.keyboard.press('ArrowLeft');
        const slower = [...example.slice(0, 6), '50.5', ...example.slice(7)];
        await refreshUntil(page, l => kymo.running() && kymo.args().join(' ') === l && !kymo.paused() &&
            !kymo.figures.waiting, slower.join(' '));
        await closePage(page, assert);
    }));

    test('KYMO-COR: a number the form refuses is marked and runs nothing', async () => {
        const page = await openPage(env, pageAddress('KYMO-COR', { args: example }));
        await untilWaiting(page);
        await page.fill('#lab-b2', '0');
        assert.equal(await page.$eval('#lab-b2', f => f.getAttribute('aria-invalid')), 'true');
        assert.match(await page.textContent('#lab-p2'), /brzina vala ne smije biti 0/);
        assert.equal(new URL(page.url()).searchParams.get('args'), example.join(' '));
        await closePage(page, assert);
    });

    // The presets, each on its page: its line (hand-written from the case) and a
    // figure that the case shows.
    const colours = '4 1 15 50 3';
    const presets = [
        ['KYMO-COR', 'Udari', `10 40 2.5 45 40 2.25 50 ${colours}`, /udari: T = /],
        ['KYMO-CTR', 'Stojni val', `10 50 2.5 45 50 2.5 45 ${colours}`, /čvorovi svakih λ\/2 = /],
        ['KYMO-COR', 'Ista frekvencija, dvije brzine', `10 40 2.5 45 40 1.5 45 ${colours}`, /1\. val: .*2\. val: /],
        ['KYMO-COR', 'Suprotna faza', `10 50 2.5 45 -50 2.5 45 ${colours}`, /^λ = /],
        ['KYMO-COR', 'Dvostruka frekvencija', `10 40 2.5 30 40 1.25 60 ${colours}`, /1\. val: .*2\. val: /],
    ];
    for (const [name, label, line, figures] of presets) {
        test(`${name}: the preset "${label}" runs its line`, async () => {
            const other = name === 'KYMO-COR' ? 'KYMO-CTR' : 'KYMO-COR';
            // From its own page a button, from the other page a link to it.
            const page = await openPage(env, `${other}.html`);
            await untilWaiting(page);
            await page.getByRole('link', { name: `${label} (${name})` }).click();
            await page.waitForURL(u => u.pathname.endsWith(`/${name}.html`));
            assert.equal(new URL(page.url()).searchParams.get('args'), line);
            await untilWaiting(page);
            const look = await page.textContent('#lab-opis');
            assert.notEqual(look, '', 'the case\'s sentence stands on the page it opens');
            await page.fill('#lab-b0', '20');
            await page.waitForFunction(() => kymo.running() && !kymo.figures.waiting && kymo.args()[0] === '20');
            await page.getByRole('button', { name: label, exact: true }).click();
            await page.waitForFunction(l => kymo.running() && kymo.args().join(' ') === l && !kymo.figures.waiting,
                line, { timeout: 20000 });
            assert.equal(new URL(page.url()).searchParams.get('args'), line);
            assert.equal(await page.textContent('#lab-opis'), look);
            await page.waitForFunction(re => new RegExp(re).test(document.getElementById('mjere').textContent), figures.source);
            await closePage(page, assert);
        });
    }

    // The reading of the ruler: its ends' distance, 1 decimal, a decimal comma.
    const px = (a, b) => Math.hypot(b[0] - a[0], b[1] - a[1]).toFixed(1).replace('.', ',');
    const handleCentre = (page, k) => page.evaluate(k => {
        const r = document.querySelectorAll('.lab-kraj')[k].getBoundingClientRect();
        const c = document.getElementById('slika').getBoundingClientRect();
        return [(r.x + r.width / 2 - c.x) * 640 / c.width, (r.y + r.height / 2 - c.y) * 350 / c.height];
    }, k);
    for (const [[w, h], [w2, h2]] of [[[1366, 768], [390, 844]], [[820, 1180], [1920, 1080]]]) {
        test(`the ruler at ${w} x ${h} and then ${w2} x ${h2}: its reading is its ends' distance in the picture`, async () => {
            const page = await openPage(env, pageAddress('KYMO-GEN', { trace: true }), { viewport: { width: w, height: h } });
            await untilWaiting(page);
            await page.click('#lab-ravnalo');
            assert.deepEqual(await page.evaluate(() => kymoLab.ends()), [[120, 60], [320, 60]]);
            assert.equal(await page.textContent('#lab-ravnalo-mjera'), 'Ravnalo: 200,0 px');
            // End 2 by keys: 5 right, 3 down, and 10 more right with Shift.
            await page.focus('.lab-kraj >> nth=1');
            for (const k of ['ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight',
                'ArrowDown', 'ArrowDown', 'ArrowDown', 'Shift+ArrowRight'])
                await page.keyboard.press(k);
            assert.deepEqual(await page.evaluate(() => kymoLab.ends()[1]), [335, 63]);
            assert.equal(await page.textContent('#lab-ravnalo-mjera'), `Ravnalo: ${px([120, 60], [335, 63])} px`);
            // End 1 dragged with the mouse to the picture's (50, 200).
            const [x0, y0] = await handleCentre(page, 0);
            const c = await page.locator('#slika').boundingBox();
            const client = (x, y) => [c.x + (x + 0.5) * c.width / 640, c.y + (y + 0.5) * c.height / 350];
            await page.mouse.move(...client(x0, y0));
            await page.mouse.down();
            await page.mouse.move(...client(100, 150), { steps: 3 });
            await page.mouse.move(...client(50, 200), { steps: 3 });
            await page.mouse.up();
            assert.deepEqual(await page.evaluate(() => kymoLab.ends()), [[50, 200], [335, 63]]);
            assert.equal(await page.textContent('#lab-ravnalo-mjera'), `Ravnalo: ${px([50, 200], [335, 63])} px`);
            // 1.2 m for 600 px: 0.2 cm a pixel.
            await page.fill('#lab-duljina', '1,2');
            const d = Math.hypot(285, 137);
            assert.equal(await page.textContent('#lab-ravnalo-mjera'),
                `Ravnalo: ${px([50, 200], [335, 63])} px = ${(d * 0.2).toFixed(1).replace('.', ',')} cm`);
            // Another page size: the ends stay where they were in the picture.
            await page.setViewportSize({ width: w2, height: h2 });
            await page.waitForTimeout(0);
            await page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
            for (const [k, at] of [[0, [50, 200]], [1, [335, 63]]]) {
                const [x, y] = await handleCentre(page, k);
                assert.ok(Math.abs(x - at[0]) < 1 && Math.abs(y - at[1]) < 1, `end ${k + 1} at (${x}, ${y})`);
            }
            assert.deepEqual(await page.evaluate(() => kymoLab.ends()), [[50, 200], [335, 63]]);
            // Nothing of it reached the program.
            assert.deepEqual((await pageTrace(page)).filter(l => l.startsWith('getch')), []);
            assert.equal(await page.evaluate(() => kymo.figures.waiting), true);
            await closePage(page, assert);
        });
    }

    test('the stopwatch on the program\'s clock: it stands in a pause and runs at the pace\'s factor', async () => {
        const page = await openPage(env, 'KYMO-GEN.html?keys=space', { driven: true });
        await refreshUntil(page, () => kymo.running() && kymo.figures.flips.length > 3);
        await page.click('#lab-stoperica');
        await page.click('#lab-kreni');
        const read = () => page.evaluate(() => kymoLab.seconds());
        const run = async (n, ms) => {
            for (let i = 0; i < n; i++)
                await refresh(page, ms);
        };
        await refresh(page);
        let from = await read();
        await run(100, 10);
        assert.ok(Math.abs(await read() - from - 1) < 1e-9, '1 s of the page at x1');
        assert.equal(await page.textContent('#lab-vrijeme'), `${(await read()).toFixed(2).replace('.', ',')} s`);
        await page.evaluate(() => kymo.press('Pause'));
        await refreshUntil(page, () => kymo.paused());
        await refresh(page);
        from = await read();
        await run(100, 10);
        assert.equal(await read(), from, 'standing in the pause');
        await page.evaluate(() => kymo.press(' '));
        await refreshUntil(page, () => !kymo.paused());
        await page.evaluate(() => { kymo.press('-'); kymo.press('-'); });
        await refreshUntil(page, () => kymo.module()._web_lesson_speed() === -2);
        await refresh(page);
        from = await read();
        await run(100, 10);
        assert.ok(Math.abs(await read() - from - 0.25) < 1e-9, '1 s of the page at x1/4 is 0.25 s');
        // Lap and reset.
        await page.click('#lab-krug');
        assert.equal(await page.locator('#lab-krugovi li').count(), 1);
        await page.click('#lab-kreni');
        await page.click('#lab-nula');
        assert.equal(await page.textContent('#lab-vrijeme'), '0,00 s');
        assert.equal(await page.locator('#lab-krugovi li').count(), 0);
        await closePage(page, assert);
    });

    // The figures' numbers: "λ = 200 px = 40,1 cm, ..., v = 107 px/s = 0,213 m/s".
    const num = s => Number(s.replace(',', '.'));
    test('KYMO-GEN: with the string 1.2 m long the figures have cm and m/s beside px, and keep it', async () => {
        const page = await openPage(env, 'KYMO-GEN.html?keys=space');
        await page.waitForFunction(() => /px\/s/.test(document.getElementById('mjere').textContent));
        const plain = await page.textContent('#mjere');
        await page.fill('#lab-duljina', '1,2');
        await page.waitForFunction(() => /cm/.test(document.getElementById('mjere').textContent));
        const t = await page.textContent('#mjere');
        const [, l, lc] = /λ = ([\d,]+) px = ([\d,]+) cm/.exec(t);
        const [, v, vm] = /v = ([\d,]+) px\/s = ([\d,]+) m\/s/.exec(t);
        assert.equal(t.replace(/ = [\d,]+ (cm|m\/s)/g, ''), plain, 'the px figures as they were');
        // 1.2 m / 600 px = 0.2 cm a pixel; each figure rounded to three
        // significant digits, half a unit of its last one either way.
        const half = x => Math.pow(10, Math.floor(Math.log10(x)) - 2) / 2;
        assert.ok(Math.abs(num(lc) - num(l) * 0.2) <= half(num(l)) * 0.2 + half(num(lc)), `${l} px is ${lc} cm`);
        assert.ok(Math.abs(num(vm) - num(v) * 0.002) <= half(num(v)) * 0.002 + half(num(vm)),
            `${v} px/s is ${vm} m/s`);
        // A new page remembers it.
        await page.reload();
        await page.waitForFunction(() => /cm/.test(document.getElementById('mjere').textContent));
        assert.equal(await page.inputValue('#lab-duljina'), '1,2');
        await closePage(page, assert);
    });

    test('KYMO-COR: "Hide the figures" hides the figures and the period marks, says so, and is remembered', async () => {
        const page = await openPage(env, pageAddress('KYMO-COR', { args: example, keys: 'space' }));
        await page.waitForFunction(() => document.getElementById('mjere').textContent !== '');
        // A point charted: its caption has the periods.
        await page.click('#tocka');
        const c = await page.locator('#slika').boundingBox();
        await page.mouse.click(c.x + c.width / 2, c.y + c.height / 2);
        await page.waitForFunction(() => /T = /.test(document.getElementById('grafikon-opis').textContent));
        await page.click('#lab-sakrij');
        assert.equal(await page.isVisible('#mjere'), false);
        await page.waitForFunction(() => !/T = /.test(document.getElementById('grafikon-opis').textContent));
        assert.match(await page.textContent('#stanje'), /Mjere su skrivene/);
        assert.equal(await page.textContent('#lab-o2'), '', 'the lab\'s own figures hidden too');
        await page.reload();
        await page.waitForFunction(() => kymo.running());
        assert.equal(await page.isVisible('#mjere'), false);
        assert.equal(await page.getAttribute('#lab-sakrij', 'aria-pressed'), 'true');
        await page.click('#lab-sakrij');
        assert.equal(await page.isVisible('#mjere'), true);
        assert.doesNotMatch(await page.textContent('#stanje'), /skrivene/);
        await closePage(page, assert);
    });

    test('KYMO-STA: the ruler and the stopwatch shown leave the canvas\'s pixels as the headless device draws them', () => withScratch(async dir => {
        fs.writeFileSync(path.join(dir, 'VGA.DRV'), 'device = headless\nframes = frames\n');
        const running = execute(path.join(binDir, 'KYMO-STA'), [], { cwd: dir, maxBuffer: 1 << 28 });
        running.child.stdin.end();
        await running;
        const frames = fs.readdirSync(path.join(dir, 'frames')).sort();
        const ref = pngRgba(path.join(dir, 'frames', frames.at(-1)));
        const page = await openPage(env, 'KYMO-STA.html');
        await untilWaiting(page);
        await page.click('#lab-ravnalo');
        await page.click('#lab-stoperica');
        await page.click('#lab-kreni');
        await page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
        assert.equal(difference(await canvasPixels(page), ref), null);
        await closePage(page, assert);
    }));

    // On the screens of a classroom every control of the lab, with every tool
    // shown, can be brought into view beside the picture that stays in view:
    // none wider than the screen, none under the picture.
    for (const [w, h] of [[1024, 768], [1920, 1080], [820, 1180], [390, 844], [844, 390]]) {
        test(`KYMO-COR at ${w} x ${h}: each control of the lab comes into view, the picture with it`, async () => {
            const page = await openPage(env, 'KYMO-COR.html', { viewport: { width: w, height: h } });
            await untilWaiting(page);
            for (const b of ['#lab-ravnalo', '#lab-stoperica'])
                await page.click(b);
            const hidden = await page.evaluate(async () => {
                const wrong = [];
                if (document.documentElement.scrollWidth > innerWidth)
                    wrong.push(`the page is ${document.documentElement.scrollWidth} px wide`);
                for (const c of document.querySelectorAll('#lab input, #lab button, #lab a, #lab-sloj [tabindex]')) {
                    c.focus();
                    await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
                    const r = c.getBoundingClientRect();
                    const x = r.x + r.width / 2, y = r.y + r.height / 2;
                    const top = document.elementFromPoint(x, y);
                    // Within a pixel: the browser's scrolling to the focus rounds.
                    if (r.x < -1 || r.right > innerWidth + 1 || r.y < -1 || r.bottom > innerHeight + 1 || !top ||
                        !(c === top || c.contains(top)))
                        wrong.push(`${c.id || c.className || c.textContent} at ${Math.round(x)}, ${Math.round(y)}`);
                }
                const p = document.getElementById('slika').getBoundingClientRect();
                if (p.bottom <= 0 || p.y >= innerHeight)
                    wrong.push('the picture out of view');
                return wrong;
            });
            assert.deepEqual(hidden, []);
            await closePage(page, assert);
        });
    }
});
