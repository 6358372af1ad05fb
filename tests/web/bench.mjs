// The benchmark of the browser edition, in headless Chromium:
//   - transfer of one program's page, all its files gzip-compressed (at most
//     150 KB);
//   - the first frame drawn after navigation (at most 300 ms), the best and
//     the median of several loads;
//   - a frame's own computing time in the page (the program's drawing
//     between its yields, plus putting the picture on the canvas; under
//     2 ms), over 5 s of a KYMO-STA run, and the pace of that run (70
//     pages a second, within 3 %).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { webDir, startBrowser, stopBrowser, openPage, animations } from './common.mjs';

const names = ['UPUTE', ...animations.map(a => a[0])];
const median = v => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

console.log('Transfer of a page, gzip -9:');
for (const name of names) {
    const files = [`${name}.html`, 'kymo.css', 'kymo.js', `${name}.js`];
    const bytes = files.reduce((n, f) =>
        n + zlib.gzipSync(fs.readFileSync(path.join(webDir, f)), { level: 9 }).length, 0);
    console.log(`  ${name.padEnd(9)} ${(bytes / 1024).toFixed(1)} KB` + (bytes > 150 * 1024 ? '  (over 150 KB)' : ''));
}

const env = await startBrowser();
console.log('First frame drawn after navigation, 7 loads:');
for (const [name, args] of animations) {
    const times = [];
    for (let i = 0; i < 7; i++) {
        const q = args.length ? '?args=' + args.join('+') : '';
        const page = await openPage(env, `${name}.html${q}`);
        await page.waitForFunction(() => kymo.figures.firstFrame !== null);
        times.push(await page.evaluate(() => kymo.figures.firstFrame));
        await page.context().close();
    }
    console.log(`  ${name.padEnd(9)} best ${Math.min(...times).toFixed(0)} ms, median ${median(times).toFixed(0)} ms`);
}

console.log("A frame's own computing time, KYMO-STA at 70 fps over 5 s:");
const page = await openPage(env, 'KYMO-STA.html?keys=space');
await page.waitForFunction(() => kymo.figures.flips.length > 35);
const a = await page.evaluate(() => ({ ...kymo.figures, flips: kymo.figures.flips.length }));
await page.waitForTimeout(5000);
const b = await page.evaluate(() => ({ ...kymo.figures, flips: kymo.figures.flips.length }));
const frames = b.flips - a.flips, shown = b.shown - a.shown;
const compute = (b.computeMs - a.computeMs) / frames, show = (b.showMs - a.showMs) / shown;
console.log(`  ${frames} frames: program ${compute.toFixed(3)} ms a frame, ` +
    `canvas ${show.toFixed(3)} ms a picture (${shown} pictures), together ${(compute + show).toFixed(3)} ms`);
// The pace over the same 5 s, on the program's own clock: 70 pages a second
// when the machine keeps up.
const fps = await page.evaluate(n => {
    const f = kymo.figures.flips, last = f.length - 1;
    return (last - n) / ((f[last] - f[n]) / 1000);
}, a.flips - 1);
console.log(`The pace: ${fps.toFixed(2)} pages a second` +
    (Math.abs(fps - 70) > 70 * 0.03 ? '  (more than 3 % off 70)' : ''));
await page.context().close();
await stopBrowser(env);
