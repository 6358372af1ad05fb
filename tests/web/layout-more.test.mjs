// The layout's test (layout.test.mjs) on the other five of the classroom's
// screens, three of them at a browser zoom of 200 %.
import { before, after } from 'node:test';
import { startBrowser, stopBrowser, together } from './common.mjs';
import { sizes, startScreens } from './layout.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// The tests one after another would leave the browser idle while each
// waits on its page: they go pagesAtOnce at a time (common.mjs).
together('layout-more', () => {
    startScreens(() => env, sizes.slice(6));
});
