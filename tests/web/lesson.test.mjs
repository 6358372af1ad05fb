// The lesson's tools on the page: the recording of the button "Snimi",
// decoded by Pillow (Debian's python3-pil) and held against the canvas.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import {
    startBrowser, stopBrowser, openPage, closePage, untilWaiting, canvasPixels, withScratch,
    difference, pageAddress,
} from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

const flips = p => p.evaluate(() => kymo.figures.flips.length);
const moreFlips = (p, n) => p.waitForFunction(k => kymo.figures.flips.length >= k, n,
    { timeout: 20000 });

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
function decodeGif(file) {
    const text = execFileSync('/usr/bin/python3', ['-c', pillow, file], { maxBuffer: 1 << 30 });
    const g = JSON.parse(text);
    for (const p of g.pictures)
        p.rgba = Buffer.from(p.rgba, 'base64');
    return g;
}

test('Snimi records the moving picture as KYMO-STA-0001.gif, its last picture the canvas', () =>
    withScratch(async dir => {
        const page = await openPage(env, pageAddress('KYMO-STA', { keys: 'space' }));
        const record = () => page.click('#tipke [data-key="F12"]');
        const on = () => page.evaluate(() =>
            document.querySelector('#tipke [data-key="F12"]').classList.contains('ukljuceno'));
        for (const n of ['0001', '0002']) {
            await moreFlips(page, (await flips(page)) + 20);
            await record();
            assert.equal(await on(), true, 'the button shows the recording going on');
            await moreFlips(page, (await flips(page)) + 40);
            // Frozen, so that the canvas holds the recording's last picture.
            await page.click('#tipke [data-key="Pause"]');
            await page.waitForTimeout(200);
            await page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
            const canvas = await canvasPixels(page);
            const [download] = await Promise.all([page.waitForEvent('download'), record()]);
            assert.equal(download.suggestedFilename(), `KYMO-STA-${n}.gif`);
            assert.equal(await on(), false);
            const file = `${dir}/${n}.gif`;
            await download.saveAs(file);
            const gif = decodeGif(file);
            assert.deepEqual(gif.size, [640, 350]);
            // The moving run: many pictures, each shown a whole number of
            // 2 hundredths; the last one, the frozen canvas, until the
            // recording stopped.
            assert.ok(gif.pictures.length >= 10, `${gif.pictures.length} pictures`);
            for (const p of gif.pictures.slice(0, -1))
                assert.ok(p.duration >= 20 && p.duration % 20 === 0, `a picture of ${p.duration} ms`);
            assert.ok(gif.pictures.at(-1).duration >= 200, 'the frozen picture lasts');
            assert.equal(difference(gif.pictures.at(-1).rgba, canvas), null);
            assert.notEqual(difference(gif.pictures[0].rgba, canvas), null, 'the wave moved');
            // Any key ends the pause; the run goes on.
            await page.keyboard.press('x');
        }
        await closePage(page, assert);
    }));
