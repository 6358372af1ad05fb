// The README's picture of the browser edition: KYMO-STA's page in headless
// Chromium, a standing wave forming, saved as docs/web-KYMO-STA.png.
import path from 'node:path';
import { top, startBrowser, stopBrowser, openPage } from '../tests/web/common.mjs';

const env = await startBrowser();
const page = await openPage(env, 'KYMO-STA.html?keys=space+@330+x');
await page.setViewportSize({ width: 1366, height: 768 });
await page.waitForFunction(() => kymo.figures.flips.length >= 300, null, { timeout: 20000 });
await page.evaluate(() => document.querySelector('#tipke [data-key="Pause"]').click());
await page.waitForTimeout(200);
const file = path.join(top, 'docs/web-KYMO-STA.png');
await page.screenshot({ path: file });
console.log('docs/web-KYMO-STA.png');
await page.context().close();
await stopBrowser(env);
