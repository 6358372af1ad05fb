// What the tests of the pages' layout share (layout.test.mjs,
// layout-more.test.mjs, layout-tools.test.mjs): the classroom's screens, the
// places of a page's parts, and the tests of each screen, for the file's
// browser env(). The screens are in three files, each with a browser of its
// own, so that their many page loads share the machine's cores.
import assert from 'node:assert/strict';
import { test, openPage, closePage, untilWaiting } from './common.mjs';

export const sizes = [
    [1366, 768, 'school laptop'],
    [1920, 1080, 'projector'],
    [820, 1180, 'tablet'],
    [390, 844, 'phone'],
    [844, 390, 'phone on its side'],
    [1280, 800, 'laptop'],
    [1024, 768, '4:3 projector'],
    [1280, 1024, 'square monitor'],
    [683, 384, '1366 x 768 at 200 %'],
    [960, 540, '1920 x 1080 at 200 %'],
    [410, 590, '820 x 1180 at 200 %'],
];
export const pages = ['KYMO-GEN', 'KYMO-STA', 'KYMO-PHS', 'KYMO-COR', 'KYMO-CTR', 'KYMO-REF'];

// The places of the page's parts, in CSS pixels of the viewport.
export const places = page => page.evaluate(() => {
    const at = el => {
        const r = el.getBoundingClientRect();
        return { x: r.x, y: r.y, right: r.right, bottom: r.bottom, w: r.width, h: r.height };
    };
    const shown = el => el.getClientRects().length > 0;
    return {
        scroll: [scrollX, scrollY],
        box: at(document.getElementById('zaslon')),
        canvas: at(document.getElementById('slika')),
        status: at(document.getElementById('stanje')),
        buttons: Array.from(document.querySelectorAll('#tipke button')).filter(shown).map(at),
        pane: shown(document.getElementById('konzola')) ? at(document.getElementById('konzola')) : null,
        line: parseFloat(getComputedStyle(document.getElementById('konzola')).lineHeight),
        boxShown: shown(document.getElementById('zaslon')),
    };
});
export const inside = (r, w, h) => r.x >= 0 && r.y >= 0 && r.right <= w + 0.5 && r.bottom <= h + 0.5;

// Every page at each of the screens given, right after it opens.
export function startScreens(env, screens) {
    for (const [w, h, what] of screens) {
        // The largest 4:3 box of the viewport, and 80 % of its height.
        const least = 0.8 * Math.min(h, w * 3 / 4);
        for (const name of pages) {
            test(`${name} at ${w} x ${h} (${what}): picture and controls in view, the picture at least ${Math.ceil(least)} px tall`, async () => {
                const page = await openPage(env(), `${name}.html`, { viewport: { width: w, height: h } });
                await untilWaiting(page);
                const p = await places(page);
                assert.deepEqual(p.scroll, [0, 0]);
                assert.ok(inside(p.box, w, h), `the picture ${JSON.stringify(p.box)} is in view`);
                assert.ok(Math.abs(p.box.w * 3 - p.box.h * 4) <= 4, `${p.box.w} x ${p.box.h} is 4:3`);
                assert.ok(p.box.w - p.canvas.w <= 1 && p.box.h - p.canvas.h <= 1,
                    `the picture ${p.canvas.w} x ${p.canvas.h} fills its box`);
                assert.ok(p.box.h >= least, `${p.box.h} px tall, at least ${least}`);
                assert.ok(p.buttons.length >= 5, 'the row of controls');
                for (const b of p.buttons)
                    assert.ok(inside(b, w, h), `a button ${JSON.stringify(b)} is in view`);
                assert.ok(inside(p.status, w, h), 'the status line is in view');
                await closePage(page, assert);
            });
        }

        test(`UPUTE at ${w} x ${h} (${what}): the text from its first line, its button in view, no picture`, async () => {
            const page = await openPage(env(), 'UPUTE.html', { viewport: { width: w, height: h } });
            await untilWaiting(page);
            const p = await places(page);
            assert.equal(p.boxShown, false, 'no picture box');
            assert.ok(p.pane && p.pane.y >= 0 && p.pane.y + 6 * p.line <= h,
                `the first lines of the text (${JSON.stringify(p.pane)}) are in view`);
            assert.ok(p.pane.x >= 0 && p.pane.right <= w + 0.5, 'the text is as wide as the screen at most');
            assert.equal(p.buttons.length, 1, 'one button: the next page');
            assert.ok(inside(p.buttons[0], w, h), 'the button is in view');
            await closePage(page, assert);
        });
    }
}

// On the classroom's screens the lesson's tools are in view with the
// picture, without scrolling: the buttons of the pace and the recording,
// the figures and the chart of a point, during a run with a point chosen.
export function lessonTools(env) {
    for (const [w, h] of [[1024, 768], [800, 600], [1280, 1024], [1366, 768], [1920, 1080]]) {
        for (const name of pages) {
            test(`${name} at ${w} x ${h}: the lesson's buttons, figures and chart in view with the picture`, async () => {
                const page = await openPage(env(), `${name}.html?keys=space`, { viewport: { width: w, height: h } });
                await page.waitForFunction(() => kymo.running() && document.body.dataset.waiting === '0');
                await page.click('#tocka');
                await page.click('#zaslon');
                await page.waitForFunction(() => document.getElementById('grafikon').getClientRects().length > 0);
                const p = await page.evaluate(() => {
                    const at = el => {
                        const r = el.getBoundingClientRect();
                        return { x: r.x, y: r.y, right: r.right, bottom: r.bottom, w: r.width, h: r.height };
                    };
                    return {
                        scroll: [scrollX, scrollY],
                        box: at(document.getElementById('zaslon')),
                        tools: Array.from(document.querySelectorAll('#alati button')).map(at),
                        figures: at(document.getElementById('mjere')),
                        chart: at(document.getElementById('grafikon')),
                    };
                });
                assert.deepEqual(p.scroll, [0, 0]);
                assert.ok(inside(p.box, w, h), `the picture ${JSON.stringify(p.box)} is in view`);
                assert.ok(p.tools.length >= 5);
                for (const b of p.tools)
                    assert.ok(b.w > 0 && inside(b, w, h), `a button ${JSON.stringify(b)} is in view`);
                assert.ok(inside(p.figures, w, h), `the figures ${JSON.stringify(p.figures)} are in view`);
                assert.ok(p.chart.h > 0 && inside(p.chart, w, h), `the chart ${JSON.stringify(p.chart)} is in view`);
                await closePage(page, assert);
            });
        }
    }
}
