// After a click or a tap on any control the keys go to the program again,
// while Tab still moves on from that control; on a touch screen every
// target is at least 44 x 44 CSS pixels.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
    test, startBrowser, stopBrowser, openPage, closePage, untilWaiting, untilEnded, pageTrace, pageAddress,
} from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

const getches = async page => (await pageTrace(page)).filter(l => l.startsWith('getch'));

// The getch results of the trace, once there are at least n of them.
async function untilKeys(page, n) {
    for (;;) {
        const keys = await getches(page);
        if (keys.length >= n)
            return keys;
        await page.waitForTimeout(50);
    }
}

test('a click on a control leaves Space, the arrows and Esc to the program; Tab goes on from it', async () => {
    const page = await openPage(env, pageAddress('KYMO-STA', { trace: true }));
    await untilWaiting(page);
    // "English", then Space: the program starts its run; the click did
    // what it does.
    await page.click('#zaglavlje .jezik');
    assert.equal(await page.textContent('#zaglavlje .jezik'), 'Hrvatski');
    await page.keyboard.press('Space');
    assert.deepEqual(await untilKeys(page, 1), ['getch 32']);
    // The folded list of keys opens at a click; an arrow then reaches the
    // program, whose first key in a run switches the sources off.
    await page.click('#popis-tipki summary');
    assert.equal(await page.getAttribute('#popis-tipki', 'open'), '');
    await page.keyboard.press('ArrowRight');
    assert.deepEqual((await untilKeys(page, 2)).slice(0, 2), ['getch 32', 'getch 0']);
    // Tab from the clicked control goes to the next one in the page's order.
    const next = await page.evaluate(() => {
        const all = Array.from(document.querySelectorAll('a[href], button, summary, input, [tabindex="0"]'))
            .filter(e => e.getClientRects().length > 0);
        return all[all.indexOf(document.querySelector('#tocka')) + 1].outerHTML;
    });
    await page.click('#tocka');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.outerHTML), next);
    // A click on the language switch, then Esc: the program ends.
    await page.click('#zaglavlje .jezik');
    await page.keyboard.press('Escape');
    await untilEnded(page);
    assert.equal((await getches(page)).at(-1), 'getch 27');
    await closePage(page, assert);
});

test('on a touch screen every target is at least 44 x 44 CSS pixels', async () => {
    for (const name of ['KYMO-COR', 'KYMO-STA']) {
        const page = await openPage(env, `${name}.html`,
            { viewport: { width: 800, height: 600 }, hasTouch: true, isMobile: true });
        await untilWaiting(page);
        assert.equal(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), true);
        if (name === 'KYMO-COR')
            await page.tap('#obrazac summary');
        const small = await page.evaluate(() => Array.from(document.querySelectorAll(
            'a[href], button, summary, input:not([type="radio"]), .uzorak span'))
            .filter(e => e.getClientRects().length > 0)
            .map(e => [e.id || e.className || e.textContent.trim().slice(0, 20), e.getBoundingClientRect()])
            .filter(([, r]) => r.width < 44 || r.height < 44)
            .map(([n, r]) => `${n}: ${r.width} x ${r.height}`));
        assert.deepEqual(small, [], name);
        await closePage(page, assert);
    }
});
