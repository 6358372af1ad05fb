// The lab's test (lab.test.mjs) with axe-core: it finds nothing on any
// animation's page with every tool of the lab shown, in Croatian and in
// English; a file of its own, with a browser of its own, as each run of
// axe-core takes a while.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { test, top, startBrowser, stopBrowser, openPage, closePage, untilWaiting, together } from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// The tests one after another would leave the browser idle while each
// waits on its page: they go pagesAtOnce at a time (common.mjs).
together('lab-axe', () => {
    const axeFile = path.join(top, 'node_modules/axe-core/axe.min.js');
    for (const locale of ['hr-HR', 'en-US'])
        for (const name of ['KYMO-GEN', 'KYMO-STA', 'KYMO-PHS', 'KYMO-COR', 'KYMO-CTR', 'KYMO-REF']) {
            test(`axe-core finds nothing on ${name} with every tool shown, in ${locale}`, async () => {
                const page = await openPage(env, `${name}.html`, { locale });
                await untilWaiting(page);
                await page.click('#lab-ravnalo');
                await page.click('#lab-stoperica');
                await page.click('#lab-krug');
                await page.fill('#lab-duljina', '2');
                await page.click('#lab-sakrij');
                if (name === 'KYMO-COR')
                    await page.getByRole('button', { name: locale === 'en-US' ? 'Beats' : 'Udari', exact: true }).click();
                await page.addScriptTag({ path: axeFile });
                const found = await page.evaluate(async () => (await axe.run(document)).violations.map(
                    v => `${v.id}: ${v.nodes.map(n => n.target.join(' ')).join(', ')}`));
                assert.deepEqual(found, []);
                await closePage(page, assert);
            });
        }
});
