// The layout's test (layout.test.mjs) of the lesson's tools: in view with
// the picture on the classroom's screens.
import { before, after } from 'node:test';
import { startBrowser, stopBrowser, together } from './common.mjs';
import { lessonTools } from './layout.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// The tests one after another would leave the browser idle while each
// waits on its page: they go pagesAtOnce at a time (common.mjs).
together('layout-tools', () => {
    lessonTools(() => env);
});
