// A program's page with ?embed in a frame of another page, as a learning
// platform shows it: the picture and its controls alone, in view in the
// frame; a click on the picture starts the waves; full screen works from
// the frame that allows it.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { test, startBrowser, stopBrowser, openPage, closePage, together } from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// The tests one after another would leave the browser idle while each
// waits on its page: they go pagesAtOnce at a time (common.mjs).
together('embed', () => {
    // The snippet of the manual (docs/manual.md), in a page of the same server.
    async function host(address, width, height) {
        const page = await openPage(env, 'index.html');
        await page.setContent(`<!DOCTYPE html><html lang="hr"><title>Nastava</title><body>` +
            `<iframe src="${env.url}${address}" width="${width}" height="${height}" allow="fullscreen" ` +
            `title="Valovi"></iframe></body></html>`);
        const frame = page.frames().find(f => f.url().includes(address.split('?')[0]));
        await frame.waitForFunction(() => typeof kymo !== 'undefined' && kymo.figures.waiting);
        return { page, frame };
    }

    const frameSizes = [[800, 600], [560, 420], [900, 400], [800, 450], [640, 480]];
    for (const [w, h] of frameSizes) {
        for (const name of ['KYMO-STA', 'KYMO-COR']) {
            test(`${name}?embed in a frame of ${w} x ${h}: the picture and its controls, in view`, async () => {
                const { page, frame } = await host(`${name}.html?embed`, w, h);
                const p = await frame.evaluate(() => {
                    const at = el => el.getBoundingClientRect();
                    const inside = r => r.x >= 0 && r.y >= 0 && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5;
                    return {
                        picture: inside(at(document.getElementById('zaslon'))),
                        buttons: Array.from(document.querySelectorAll('#tipke button'))
                            .filter(b => b.getClientRects().length).map(b => inside(at(b))),
                        status: inside(at(document.getElementById('stanje'))),
                        link: document.querySelector('#zaglavlje a').getClientRects().length,
                        form: document.querySelector('#obrazac, #parametri')?.getClientRects().length ?? 0,
                        height: at(document.getElementById('zaslon')).height,
                    };
                });
                assert.equal(p.picture, true, 'the picture is in the frame');
                assert.ok(p.buttons.length >= 5 && p.buttons.every(b => b), 'the controls are in the frame');
                assert.equal(p.status, true);
                assert.deepEqual([p.link, p.form], [0, 0], 'no link away, no form');
                assert.ok(p.height >= 0.6 * Math.min(h, w * 3 / 4), `the picture is ${p.height} px tall`);
                await closePage(page, assert);
            });
        }
    }

    // Tab goes through every control of the frame and never scrolls the
    // picture out of it: the controls that do not fit beside the picture scroll
    // in their own column.
    for (const [w, h] of [[800, 450], [640, 480]]) {
        test(`KYMO-STA?embed in a frame of ${w} x ${h}: Tab through the controls keeps the picture in view`, async () => {
            const { page, frame } = await host('KYMO-STA.html?embed', w, h);
            await frame.focus('#zaslon');
            const seen = new Set();
            for (let i = 0; i < 40; i++) {
                await page.keyboard.press('Tab');
                const p = await frame.evaluate(() => {
                    const r = document.getElementById('zaslon').getBoundingClientRect();
                    const a = document.activeElement;
                    const ar = a.getBoundingClientRect();
                    return {
                        picture: r.x >= 0 && r.y >= 0 && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5,
                        focused: a === document.body ? null : a.outerHTML.slice(0, 60),
                        focusShown: ar.bottom > 0 && ar.y < innerHeight,
                    };
                });
                if (p.focused === null)
                    break;
                assert.equal(p.picture, true, `the picture is in the frame with the focus on ${p.focused}`);
                assert.equal(p.focusShown, true, `${p.focused} is in view`);
                seen.add(p.focused);
            }
            assert.ok(seen.size >= 8, `${seen.size} controls reached`);
            await closePage(page, assert);
        });
    }

    test('in the frame a click on the picture starts the waves, and full screen works', async () => {
        const { page, frame } = await host('KYMO-STA.html?embed&trace', 800, 600);
        await frame.click('#zaslon');
        await frame.waitForFunction(() => !kymo.figures.waiting);
        assert.ok((await frame.evaluate(() => kymo.traceNow())).includes('getch 32'));
        await frame.click('#cijeli');
        await frame.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'zaslon');
        await closePage(page, assert);
    });
});
