// The benchmark of the browser edition, in headless Chromium:
//   - the transfer of each page, every file it loads gzip-compressed (a
//     program's page at most 150 KB), the landing page's pictures, and the
//     whole folder as the service worker keeps it;
//   - the first frame drawn after navigation (at most 300 ms), the best and
//     the median of several loads;
//   - a frame's own computing time in the page (the program's drawing
//     between its yields, plus putting the picture on the canvas; under
//     2 ms), over 5 s of a KYMO-STA run, and the pace of that run (70
//     pages a second, within 3 %);
//   - the main thread's time while KYMO-STA animates, side by side with a
//     floor page (floor.html) that only puts one 640 x 350 picture on a
//     canvas at each display refresh: Chromium's own count of the time its
//     tasks took (TaskDuration) over the same 5 s of wall time, the pages
//     taken in turn, five times, and the main thread's CPU time (ThreadTime)
//     beside it; then the two pages at the same time, five times; the pages
//     as shipped, without the tests' instruments. The ratio should be at
//     most 1.5. And KYMO-STA's time once its tab has gone to the
//     background, where the run is held.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { webDir, startBrowser, stopBrowser, openPage, animations } from './common.mjs';

const names = ['UPUTE', ...new Set(animations.map(a => a[0]))];
const median = v => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const gz = file => zlib.gzipSync(fs.readFileSync(path.join(webDir, file)), { level: 9 }).length;
const kb = bytes => `${(bytes / 1024).toFixed(1)} KB`;
const floor = pathToFileURL(path.join(path.dirname(fileURLToPath(import.meta.url)), 'floor.html')).href;
const address = (name, args) => `${name}.html` + (args.length ? '?args=' + args.join('+') : '');

const env = await startBrowser();

// The files a page loads, as it loads them from the server.
async function loaded(file) {
    const page = await openPage(env, file, { bare: true });
    const files = new Set([path.basename(new URL(page.url()).pathname)]);
    page.on('request', r => {
        const u = new URL(r.url());
        if (u.origin === new URL(env.url).origin)
            files.add(decodeURIComponent(u.pathname.slice(1)));
    });
    await page.reload({ waitUntil: 'load' });
    await page.context().close();
    return [...files];
}

console.log('Transfer of a page, every file it loads, gzip -9:');
for (const file of ['index.html', ...animations.map(([n, a]) => address(n, a)), 'UPUTE.html']) {
    const files = await loaded(file);
    const bytes = files.reduce((n, f) => n + gz(f), 0);
    const name = file.split(/[.?]/)[0];
    const over = name !== 'index' && bytes > 150 * 1024 ? '  (over 150 KB)' : '';
    console.log(`  ${name.padEnd(9)} ${kb(bytes).padStart(9)} in ${files.length} files${over}`);
}
const pictures = names.slice(1).reduce((n, name) => n + fs.statSync(path.join(webDir, `${name}.png`)).size, 0);
console.log(`  the landing page's six pictures together: ${kb(pictures)}` + (pictures > 300 * 1024 ? '  (over 300 KB)' : ''));
// All but the programs' NAME-wasm.js, which only a page opened from the disk
// takes (web/offline.cmake).
const all = fs.readdirSync(webDir).filter(f => !f.endsWith('-wasm.js'));
console.log(`  the whole folder, as the service worker keeps it after the first visit: ` +
    `${kb(all.reduce((n, f) => n + gz(f), 0))} in ${all.length} files`);

// The first frame is timed without the tests' stop on requests, which takes
// every request through this process first (50 ms or so more for a page of
// nine files); the pages ask for nothing but their own files, as make test
// holds.
console.log('First frame drawn after navigation, 7 loads:');
for (const [name, args] of animations) {
    const times = [];
    for (let i = 0; i < 7; i++) {
        const page = await openPage(env, address(name, args), { unwatched: true });
        await page.waitForFunction(() => kymo.figures.firstFrame !== null);
        times.push(await page.evaluate(() => kymo.figures.firstFrame));
        await page.context().close();
    }
    console.log(`  ${name.padEnd(9)} best ${Math.min(...times).toFixed(0)} ms, median ${median(times).toFixed(0)} ms`);
}

console.log("A frame's own computing time, KYMO-STA at 70 fps over 5 s:");
{
    const page = await openPage(env, 'KYMO-STA.html?keys=space');
    await page.waitForFunction(() => kymo.figures.flips.length > 35);
    const a = await page.evaluate(() => ({ ...kymo.figures, flips: kymo.figures.flips.length }));
    await page.waitForTimeout(5000);
    const b = await page.evaluate(() => ({ ...kymo.figures, flips: kymo.figures.flips.length }));
    const frames = b.flips - a.flips, shown = b.shown - a.shown;
    const compute = (b.computeMs - a.computeMs) / frames, show = (b.showMs - a.showMs) / shown;
    console.log(`  ${frames} frames: program ${compute.toFixed(3)} ms a frame, ` +
        `canvas ${show.toFixed(3)} ms a picture (${shown} pictures), together ${(compute + show).toFixed(3)} ms`);
    // The pace over the same 5 s, on the program's own clock: 70 pages a
    // second when the machine keeps up.
    const fps = await page.evaluate(n => {
        const f = kymo.figures.flips, last = f.length - 1;
        return (last - n) / ((f[last] - f[n]) / 1000);
    }, a.flips - 1);
    console.log(`The pace: ${fps.toFixed(2)} pages a second` +
        (Math.abs(fps - 70) > 70 * 0.03 ? '  (more than 3 % off 70)' : ''));
    await page.context().close();
}

// The pace at each factor of Sporije and Brže: pages a second over 3 s,
// against 70 times the factor (1/fps + a pause of 0, divided by it); and
// KYMO-PHS, which reads no pause, slowed as well.
console.log('The pace at each factor, pages a second over 3 s (70 x the factor due):');
for (const [name, ups] of [['KYMO-STA', [-3, 1, 1, 1, 1]], ['KYMO-PHS', [-2]]]) {
    const page = await openPage(env, `${name}.html?keys=space`);
    await page.waitForFunction(() => kymo.figures.flips.length > 35);
    let factor = 0;
    const line = [];
    for (const step of ups) {
        for (let i = 0; i < Math.abs(step); i++)
            await page.evaluate(k => kymo.press(k), step < 0 ? '-' : '+');
        factor += step;
        await page.waitForTimeout(300);
        const a = await page.evaluate(() => kymo.figures.flips.length);
        await page.waitForTimeout(3000);
        const b = await page.evaluate(() => kymo.figures.flips.length);
        const f = factor >= 0 ? `${2 ** factor}` : `1/${2 ** -factor}`;
        line.push(`x${f} ${((b - a) / 3).toFixed(1)} (${(70 * 2 ** factor).toFixed(2)})`);
    }
    console.log(`  ${name.padEnd(9)} ${line.join(', ')}`);
    await page.context().close();
}

// The main thread's busy time over 5 s of wall time, from Chromium's own
// metrics, once the pages have run for a second, each page in a browser
// context (and so a main thread) of its own, all of them at the same time;
// hidden: with the page told that its tab has gone to the background (the
// display refreshes, which a real background tab does not have, go on).
async function mainThreads(targets, hidden = false) {
    const open = await Promise.all(targets.map(async target => {
        const page = await openPage(env, target, { bare: true });
        await page.setViewportSize({ width: 1366, height: 768 });
        const cdp = await page.context().newCDPSession(page);
        await cdp.send('Performance.enable');
        return { page, cdp };
    }));
    await open[0].page.waitForTimeout(1000);
    if (hidden)
        for (const { page } of open)
            await page.evaluate(() => {
                Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
                Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
                document.dispatchEvent(new Event('visibilitychange'));
            });
    const metrics = () => Promise.all(open.map(async ({ cdp }) => Object.fromEntries(
        (await cdp.send('Performance.getMetrics')).metrics.map(m => [m.name, m.value]))));
    const a = await metrics();
    await open[0].page.waitForTimeout(5000);
    const b = await metrics();
    for (const { page } of open)
        await page.context().close();
    return a.map((a, i) => {
        const wall = b[i].Timestamp - a.Timestamp;
        return {
            task: (b[i].TaskDuration - a.TaskDuration) / wall,
            script: (b[i].ScriptDuration - a.ScriptDuration) / wall,
            cpu: (b[i].ThreadTime - a.ThreadTime) / wall,
        };
    });
}
const mainThread = async (target, hidden) => (await mainThreads([target], hidden))[0];

console.log('Main thread busy while animating, share of one core over 5 s, the pages in turn:');
console.log('  (tasks: the time its tasks took; CPU: the time the main thread ran)');
const ratios = [], cpuRatios = [];
for (let round = 1; round <= 5; round++) {
    const sta = await mainThread('KYMO-STA.html?keys=space');
    const base = await mainThread(floor);
    ratios.push(sta.task / base.task);
    cpuRatios.push(sta.cpu / base.cpu);
    const pc = v => `${(v * 100).toFixed(1)} %`;
    console.log(`  ${round}: KYMO-STA tasks ${pc(sta.task)} (script ${pc(sta.script)}), CPU ${pc(sta.cpu)}; ` +
        `floor tasks ${pc(base.task)} (script ${pc(base.script)}), CPU ${pc(base.cpu)}; ` +
        `ratio ${(sta.task / base.task).toFixed(2)}, CPU ${(sta.cpu / base.cpu).toFixed(2)}`);
}
const ratio = median(ratios), cpuRatio = median(cpuRatios);
console.log(`  median ratio ${ratio.toFixed(2)}` + (ratio > 1.5 ? '  (over 1.5)' : '') +
    `, of the CPU time ${cpuRatio.toFixed(2)}` + (cpuRatio > 1.5 ? '  (over 1.5)' : ''));
// The same two pages at the same time, which the machine's own changes of
// pace then touch alike.
console.log('The same, the two pages at the same time, five times:');
const together = [];
for (let round = 1; round <= 5; round++) {
    const [sta, base] = await mainThreads(['KYMO-STA.html?keys=space', floor]);
    together.push(sta.task / base.task);
}
const both = median(together);
console.log(`  ratios ${together.map(r => r.toFixed(2)).join(', ')}; median ${both.toFixed(2)}` +
    (both > 1.5 ? '  (over 1.5)' : ''));
const held = await mainThread('KYMO-STA.html?keys=space', true);
console.log(`  KYMO-STA with its tab in the background, held: ${(held.task * 100).toFixed(1)} %`);
await stopBrowser(env);
