// The pages that the tests share (common.mjs, openPage and closePage): a
// page given back is the next test's page of the same settings, with
// nothing of the earlier test's left: the local storage of the server's
// pages and of the disk's, the service worker that a page registered, the
// viewport that a test asked for. A page that its test changed for itself
// (a route of its own, say) is not given again: its context is, with a
// fresh page.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { test, startBrowser, stopBrowser, openPage, closePage, fileAddress } from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

test('a page given back is the next page, with nothing of the earlier test left', async () => {
    const allow = { serviceWorkers: 'allow' };
    const first = await openPage(env, 'index.html', { ...allow, viewport: { width: 390, height: 844 } });
    assert.equal(await first.evaluate(() => innerWidth), 390);
    await first.evaluate(async () => {
        localStorage.setItem('left', 'yes');
        await navigator.serviceWorker.ready;
    });
    await first.goto(fileAddress('index.html'));
    await first.evaluate(() => localStorage.setItem('left', 'yes'));
    await closePage(first, assert);

    const next = await openPage(env, 'index.html', allow);
    assert.equal(next, first, 'the same page');
    assert.deepEqual(next.viewportSize(), { width: 1280, height: 720 });
    assert.deepEqual(await next.evaluate(() => [innerWidth, localStorage.getItem('left'),
        navigator.serviceWorker.controller]), [1280, null, null]);
    await next.goto(fileAddress('index.html'));
    assert.equal(await next.evaluate(() => localStorage.getItem('left')), null);
    await next.route('**/nothing', r => r.abort());
    await closePage(next, assert);

    const fresh = await openPage(env, 'index.html', allow);
    assert.notEqual(fresh, next, 'not the page with a route of its test');
    assert.equal(fresh.context(), next.context());
    assert.equal(next.isClosed(), true);
    await closePage(fresh, assert);
});
