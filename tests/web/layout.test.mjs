// Every page on the screens of a classroom: right after it opens, without
// scrolling, the whole picture and the row of controls are in view, the
// picture 4:3 and at least 80 % as tall as the largest 4:3 box that the
// screen holds; the status line is in view beside or under it. UPUTE's page
// shows its text from the first line. The same at a browser zoom of 200 %
// (half the CSS pixels of the screen). The first six screens here, the other
// five in layout-more.test.mjs, the lesson's tools in layout-tools.test.mjs.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { test, startBrowser, stopBrowser, openPage, closePage, untilWaiting, together } from './common.mjs';
import { sizes, places, startScreens } from './layout.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// The tests one after another would leave the browser idle while each
// waits on its page: they go pagesAtOnce at a time (common.mjs).
together('layout', () => {
    startScreens(() => env, sizes.slice(0, 6));

    test('on the projector the picture is at least 864 px tall', async () => {
        const page = await openPage(env, 'KYMO-STA.html', { viewport: { width: 1920, height: 1080 } });
        await untilWaiting(page);
        assert.ok((await places(page)).box.h >= 864);
        await closePage(page, assert);
    });

    // A hidden part is hidden whatever the style sheet's display: the picture
    // box and the button row are display: flex.
    test('hidden wins over a display of the style sheet', async () => {
        const page = await openPage(env, 'KYMO-STA.html');
        await untilWaiting(page);
        const displays = await page.evaluate(() => ['zaslon', 'tipke'].map(id => {
            const el = document.getElementById(id);
            const before = getComputedStyle(el).display;
            el.hidden = true;
            return [before, getComputedStyle(el).display];
        }));
        assert.deepEqual(displays, [['flex', 'none'], ['flex', 'none']]);
        await closePage(page, assert);
    });
});
