// The picture's place: 640 x 350 stretched to 4:3 with sharp pixels, and in
// full screen (the button and Alt+Enter) the largest 4:3 place with black
// borders on the screen's other shape; Alt+Enter does not reach the program.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { test, startBrowser, stopBrowser, openPage, closePage, untilWaiting, pageTrace, pageAddress } from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

const place = page => page.evaluate(() => {
    const r = document.getElementById('slika').getBoundingClientRect();
    const b = document.getElementById('zaslon').getBoundingClientRect();
    return {
        canvas: [r.x - b.x, r.y - b.y, r.width, r.height], box: [b.width, b.height],
        full: document.fullscreenElement ? document.fullscreenElement.id : null,
        rendering: getComputedStyle(document.getElementById('slika')).imageRendering,
        black: getComputedStyle(document.getElementById('zaslon')).backgroundColor,
    };
});
// Two refreshes of the display: the picture's box has been measured again
// since the last change of its size (its ResizeObserver places the picture
// at the first refresh after it).
const rendered = page => page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
const inFull = (page, id) => page.waitForFunction(
    id => (document.fullscreenElement ? document.fullscreenElement.id : null) === id, id);

test('the picture at 4:3 in the page and in full screen, by the button and by Alt+Enter', async () => {
    const page = await openPage(env, pageAddress('KYMO-STA', { trace: true }));
    await page.setViewportSize({ width: 1000, height: 500 });
    await untilWaiting(page);
    let p = await place(page);
    assert.ok(['pixelated', 'crisp-edges'].includes(p.rendering), p.rendering);
    assert.equal(p.black, 'rgb(0, 0, 0)');
    const [, , w, h] = p.canvas;
    assert.ok(Math.abs(w / h - 4 / 3) < 0.01, `${w} x ${h} is 4:3`);

    await page.click('#cijeli');
    await inFull(page, 'zaslon');
    await rendered(page);
    p = await place(page);
    // 1000 x 500: a place of 666 x 500 in the middle, black on both sides.
    assert.deepEqual(p.box, [1000, 500]);
    assert.deepEqual(p.canvas.map(Math.round), [167, 0, 666, 500]);
    await page.keyboard.press('Alt+Enter');
    await inFull(page, null);

    // 600 x 900: 600 x 450, black above and below. The browser's window
    // takes a new size only out of full screen.
    await page.setViewportSize({ width: 600, height: 900 });
    await page.keyboard.press('Alt+Enter');
    await inFull(page, 'zaslon');
    await rendered(page);
    p = await place(page);
    assert.deepEqual(p.box, [600, 900]);
    assert.deepEqual(p.canvas.map(Math.round), [0, 225, 600, 450]);
    await page.keyboard.press('Alt+Enter');
    await inFull(page, null);
    assert.deepEqual((await pageTrace(page)).filter(l => l.startsWith('getch')), [],
        'Alt+Enter is no key of the program');
    await closePage(page, assert);
});
