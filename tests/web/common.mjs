// What the tests of the pages share: the browser (Debian's Chromium, its
// headless shell, through playwright-core, never a downloaded one), the
// static server, the watch on every page for requests that leave the machine
// and for errors in its console, the headless device's runs of the native
// programs as the reference, and a reader of their PNG frames.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { describe, test as nodeTest } from 'node:test';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

export const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = path.join(top, 'build/web');
export const binDir = path.join(top, 'build/bin');
export const W = 640, H = 350;

// The instructions' example line of KYMO-COR and KYMO-CTR.
export const example = ['10', '50', '2.5', '45', '50', '1.97', '51', '4', '1', '15', '50', '3'];

// The six animations and the command lines each is tested with (KYMO-REF
// with its fixed end and with its free end).
export const animations = [
    ['KYMO-GEN', []],
    ['KYMO-STA', []],
    ['KYMO-PHS', []],
    ['KYMO-COR', example],
    ['KYMO-CTR', example],
    ['KYMO-REF', []],
    ['KYMO-REF', ['0', '1']],
];

function onPath(name) {
    for (const dir of (process.env.PATH || '').split(':')) {
        const file = path.join(dir, name);
        try {
            fs.accessSync(file, fs.constants.X_OK);
            return file;
        } catch {}
    }
    throw new Error(`${name} is not on PATH`);
}

// The browser and the server, started once per test file. The browser
// keeps its caches and settings in a folder of its own, removed with it.
export async function startBrowser() {
    const home = fs.mkdtempSync(path.join(os.tmpdir(), 'kymo-web-browser-'));
    const browser = await chromium.launch({
        executablePath: onPath('chromium-headless-shell'),
        env: { ...process.env, XDG_CACHE_HOME: home, XDG_CONFIG_HOME: home },
        args: [
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            '--no-first-run', '--no-default-browser-check', '--disable-domain-reliability',
            '--disable-client-side-phishing-detection', '--disable-features=Translate,MediaRouter',
            '--metrics-recording-only', '--no-pings',
        ],
    });
    const { server, url } = await serve(webDir);
    return { browser, server, url, home, idle: new Map() };
}

export async function stopBrowser({ browser, server, home }) {
    await browser.close();
    await new Promise(r => server.close(r));
    fs.rmSync(home, { recursive: true, force: true });
}

// The tests of a file, each on a page of its own (see openPage) in the file's
// one browser, `pagesAtOnce` at a time: most of a test's time is the
// page's own (its load, its frames), so a few pages at once keep the browser
// busy while one waits. KYMO_WEB_PAGES sets how many; unset, one a core the
// process may run on, from 2 to 4.
export const pagesAtOnce = Number(process.env.KYMO_WEB_PAGES) ||
    Math.min(4, Math.max(2, os.availableParallelism()));
export function together(name, fn) {
    describe(name, { concurrency: pagesAtOnce }, fn);
}

// A test of the pages, with a time limit of its own: two minutes. (The
// runner's --test-timeout bounds each file as a whole in node 20, and a
// file's tests together may take longer on a starved machine.)
export function test(name, fn) {
    return nodeTest(name, { timeout: 120000 }, fn);
}

// A fresh page whose every request and console message is watched: a
// request to anything but 127.0.0.1, file://, data: or blob: and any error
// in the console go to problems, which the test checks at its end.
// Such a request is also stopped, so that nothing leaves the machine.
const local = u => u.protocol === 'file:' || u.protocol === 'data:' || u.protocol === 'blob:' ||
    (u.protocol === 'http:' && u.hostname === '127.0.0.1');

// The instruments (instruments.js) are put into every page first, unless
// bare is set: the page as it is shipped. The page's own texts follow the
// browser's language: Croatian unless the test asks for another (locale);
// the viewport is the page's, and the other options go to the browser
// context as they are (hasTouch, ...). unwatched leaves out the stop on
// requests that would leave the machine, which takes each request through
// the test process first (for the bench's timing of the first frame).
// driven puts in the clock and the display that the test drives
// (display.js). The pages register no service worker, which would fetch the
// whole suite behind each test's back, unless the test allows it
// (serviceWorkers: 'allow', as the tests of the offline edition do).
export const instruments = path.join(top, 'tests/web/instruments.js');
const display = path.join(top, 'tests/web/display.js');

// A test's page is the page of an earlier test of the file with the same
// settings, given back by closePage, or else a fresh one: loading the next
// address into it costs the browser a third of a fresh page in a fresh
// context (the processes that it starts for each). Nothing of the earlier
// test is left: closePage takes its page to about:blank, so that whatever the
// page stores as it goes is stored, then clears the storage of every place it
// showed (local storage, IndexedDB, caches, service workers, cookies), the
// context's permissions and network state, and moves the mouse off the page.
// A page that the test changed for itself (its own listeners or routes, its
// size, a button held down, a DevTools session of its own: spoilers below)
// is closed and only its context kept, for a fresh page; a test that ends
// without closePage (one that failed) keeps both out of use.
const spoilers = ['on', 'once', 'addListener', 'route', 'routeFromHAR', 'exposeFunction', 'exposeBinding',
    'addInitScript', 'setViewportSize', 'emulateMedia', 'setExtraHTTPHeaders'];

async function freshPage(env, context) {
    const page = await context.newPage();
    page.kymoEnv = env;
    page.on('framenavigated', f => {
        const u = new URL(f.url());
        if (u.protocol === 'http:' || u.protocol === 'file:')
            page.kymoPlaces.add(u.protocol === 'file:' ? 'file://' : u.origin);
    });
    page.on('request', r => {
        if (!local(new URL(r.url())))
            page.problems.push('request to ' + r.url());
    });
    page.on('console', m => {
        if (m.type() === 'error')
            page.problems.push('console error: ' + m.text());
    });
    page.on('pageerror', e => page.problems.push('page error: ' + e.message));
    page.kymoResize = page.setViewportSize.bind(page);
    for (const [on, name] of [...spoilers.map(n => [page, n]), [page.mouse, 'down'], [page.keyboard, 'down']]) {
        const own = on[name].bind(on);
        on[name] = (...a) => {
            page.kymoSpoilt = true;
            return own(...a);
        };
    }
    return page;
}

// The viewport is the page's own, set before each address (Playwright's 1280
// x 720 unless the test asks for another), so that the tests of a file at
// the classroom's many screens share their pages too.
async function pageFor(env, settings) {
    const key = JSON.stringify(settings);
    const kept = env.idle && env.idle.get(key);
    if (kept && kept.length) {
        const { context, page } = kept.pop();
        return page || freshPage(env, context);
    }
    const { unwatched, driven, bare, options } = settings;
    const context = await env.browser.newContext({
        acceptDownloads: true, locale: 'hr-HR', serviceWorkers: 'block', ...options,
    });
    context.kymoKey = key;
    context.kymoSession = context.newCDPSession.bind(context);
    context.newCDPSession = target => {
        target.kymoSpoilt = true;
        return context.kymoSession(target);
    };
    if (!unwatched)
        await context.route(u => !local(u), r => r.abort());
    if (driven)
        await context.addInitScript({ path: display });
    if (!bare)
        await context.addInitScript({ path: instruments });
    return freshPage(env, context);
}

export async function openPage(env, address,
    { bare = false, unwatched = false, driven = false, viewport = { width: 1280, height: 720 }, ...options } = {}) {
    const page = await pageFor(env, { bare, unwatched, driven, options });
    const now = page.viewportSize();
    if (now.width !== viewport.width || now.height !== viewport.height)
        await page.kymoResize(viewport);
    page.kymoPlaces = new Set();
    page.problems = [];
    const target = address.startsWith('file:') ? address : env.url + address;
    await page.goto(target);
    return page;
}

export function fileAddress(name) {
    return pathToFileURL(path.join(webDir, name)).href;
}

// The page given back for the file's next test of the same settings, its
// context cleared (see pageFor), and the page's problems checked.
export async function closePage(page, assert) {
    const problems = page.problems;
    const context = page.context();
    const keep = !page.kymoSpoilt && !page.isClosed() && context.pages().length === 1;
    if (!page.isClosed())
        await page.goto('about:blank');
    const cdp = await context.kymoSession(context.pages()[0] || await context.newPage());
    for (const origin of page.kymoPlaces)
        await cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'all' });
    await cdp.detach();
    for (const p of context.pages())
        if (!keep || p !== page)
            await p.close();
    await context.clearCookies();
    await context.clearPermissions();
    await context.setOffline(false);
    if (keep)
        await page.mouse.move(-1, -1);
    const idle = page.kymoEnv.idle;
    if (idle)
        idle.set(context.kymoKey, [...(idle.get(context.kymoKey) || []), { context, page: keep ? page : null }]);
    assert.deepEqual(problems, [], 'the page made no outside request and had no error');
}

// Waits until the program waits for a key and the canvas shows its newest
// picture.
export async function untilWaiting(page, timeout = 60000) {
    await page.waitForFunction(() => kymo.figures.waiting, null, { timeout, polling: 20 });
    await page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
}

export async function untilEnded(page, timeout = 60000) {
    await page.waitForFunction(() => kymo.ended(), null, { timeout, polling: 20 });
}

// On a page opened with driven: the display refreshed, ms a refresh (a
// display of 60 Hz unless told), until until(arg) holds in the page, checked
// before each refresh; it fails after most refreshes. The loop runs in the
// page, so that a refresh costs no round trip, and it counts refreshes, not
// time, so that a slow machine takes longer but sees the same run.
export async function drive(page, until, arg = null, { ms = 1000 / 60, most = 20000 } = {}) {
    const done = await page.evaluate(`(async () => {
        const until = (${until}), arg = ${JSON.stringify(arg)};
        for (let i = 0; i < ${most}; i++) {
            if (await until(arg))
                return true;
            await kymoDisplay.refresh(${ms});
        }
        return !!(await until(arg));
    })()`);
    if (!done)
        throw new Error(`not reached after ${most} refreshes: ${until}`);
}

// On a page opened with driven: n refreshes of ms.
export async function refreshes(page, n, ms = 1000 / 60) {
    await page.evaluate(async ([n, ms]) => {
        for (let i = 0; i < n; i++)
            await kymoDisplay.refresh(ms);
    }, [n, ms]);
}

// The canvas as RGBA bytes.
export async function canvasPixels(page) {
    const b64 = await page.evaluate(() => {
        const c = document.getElementById('slika');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let s = '';
        for (let i = 0; i < d.length; i += 0x8000)
            s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
        return btoa(s);
    });
    return Buffer.from(b64, 'base64');
}

// The live trace of the page so far, as lines.
export async function pageTrace(page) {
    const text = await page.evaluate(() => kymo.traceNow());
    return text === null ? null : text.split('\n').filter(l => l !== '');
}

// A scratch folder for fn: removed when fn succeeds, kept with its path
// printed when it fails.
export async function withScratch(fn) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kymo-web-'));
    try {
        const result = await fn(dir);
        fs.rmSync(dir, { recursive: true, force: true });
        return result;
    } catch (e) {
        console.log(`Scratch folder kept: ${dir}`);
        throw e;
    }
}

// Runs the native program name with args in dir on the headless device with
// the key script keys (and the driver file's lines more, when given),
// collecting its frames and trace: { frames (the PNG files in order), trace
// (lines), out (standard output), status }. The run is a child process of
// its own, so that the file's other tests go on while it runs.
const run = promisify(execFile);
export async function headless(dir, name, args, keys, more = '') {
    let drv = 'device = headless\nframes = frames\ntrace = trace.txt\n' + more;
    if (keys !== undefined)
        drv += `keys = ${keys}\n`;
    fs.writeFileSync(path.join(dir, 'VGA.DRV'), drv);
    let out = '', status = 0;
    const running = run(path.join(binDir, name), args, {
        cwd: dir, encoding: 'latin1', timeout: 120000, maxBuffer: 1 << 28,
    });
    running.child.stdin.end();
    try {
        const r = await running;
        out = r.stdout;
        process.stderr.write(r.stderr);
    } catch (e) {
        if (typeof e.code !== 'number')
            throw e;
        status = e.code;
        out = e.stdout;
        process.stderr.write(e.stderr);
    }
    const framesDir = path.join(dir, 'frames');
    const frames = fs.existsSync(framesDir)
        ? fs.readdirSync(framesDir).sort().map(f => path.join(framesDir, f)) : [];
    const traceFile = path.join(dir, 'trace.txt');
    const trace = fs.existsSync(traceFile)
        ? fs.readFileSync(traceFile, 'latin1').split('\n').filter(l => l !== '') : [];
    return { frames, trace, out, status };
}

// A PNG file: indexed (as the layer writes them, 1 to 8 bits a pixel) gives
// its size, its palette as [r, g, b] and its pixels as palette indices;
// 8-bit RGB or RGBA (as a browser's canvas encodes them) gives its size and
// its pixels in RGBA, as the canvas holds them.
export function readPng(bytes) {
    if (bytes.readUInt32BE(0) !== 0x89504e47)
        throw new Error('not a PNG');
    let at = 8, width = 0, height = 0, depth = 0, type = 0, palette = [];
    const idat = [];
    while (at < bytes.length) {
        const len = bytes.readUInt32BE(at);
        const kind = bytes.toString('latin1', at + 4, at + 8);
        const data = bytes.subarray(at + 8, at + 8 + len);
        if (kind === 'IHDR') {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            depth = data[8];
            type = data[9];
        } else if (kind === 'PLTE') {
            for (let i = 0; i + 2 < data.length; i += 3)
                palette.push([data[i], data[i + 1], data[i + 2]]);
        } else if (kind === 'IDAT') {
            idat.push(data);
        }
        at += 12 + len;
    }
    const channels = { 3: 1, 2: 3, 6: 4 }[type];
    if (channels === undefined || (type !== 3 && depth !== 8))
        throw new Error('neither an indexed PNG nor one of 8-bit RGB or RGBA');
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = Math.ceil(width * channels * depth / 8);
    const bpp = Math.max(1, channels * depth / 8);
    const rows = [];
    let prev = Buffer.alloc(stride);
    for (let y = 0; y < height; y++) {
        const f = raw[y * (stride + 1)];
        const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; i++) {
            const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
            let p;
            if (f === 0) p = 0;
            else if (f === 1) p = a;
            else if (f === 2) p = b;
            else if (f === 3) p = (a + b) >> 1;
            else {
                const q = a + b - c, qa = Math.abs(q - a), qb = Math.abs(q - b), qc = Math.abs(q - c);
                p = qa <= qb && qa <= qc ? a : qb <= qc ? b : c;
            }
            line[i] = (line[i] + p) & 255;
        }
        rows.push(line);
        prev = line;
    }
    if (type !== 3) {
        const rgba = Buffer.alloc(width * height * 4, 255);
        for (let y = 0; y < height; y++)
            for (let x = 0; x < width; x++)
                for (let k = 0; k < channels; k++)
                    rgba[(y * width + x) * 4 + k] = rows[y][x * channels + k];
        return { width, height, rgba };
    }
    const pixels = new Uint8Array(width * height);
    const per = 8 / depth, mask = (1 << depth) - 1;
    for (let y = 0; y < height; y++)
        for (let x = 0; x < width; x++) {
            const byte = rows[y][Math.floor(x / per)];
            pixels[y * width + x] = (byte >> (8 - depth * (x % per + 1))) & mask;
        }
    return { width, height, palette, pixels };
}

// A PNG file's pixels in RGBA, as the canvas holds them.
export function pngRgba(file) {
    const png = readPng(fs.readFileSync(file));
    const out = Buffer.alloc(png.width * png.height * 4);
    png.pixels.forEach((p, i) => {
        const [r, g, b] = png.palette[p];
        out[i * 4] = r;
        out[i * 4 + 1] = g;
        out[i * 4 + 2] = b;
        out[i * 4 + 3] = 255;
    });
    return out;
}

// Where two RGBA pictures differ: null when they are equal, else the first
// differing pixel and how many differ.
export function difference(a, b) {
    if (a.length !== b.length)
        return `sizes ${a.length} and ${b.length}`;
    let first = -1, count = 0;
    for (let i = 0; i < a.length; i += 4)
        if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2] || a[i + 3] !== b[i + 3]) {
            if (first < 0)
                first = i / 4;
            count++;
        }
    return count === 0 ? null
        : `${count} pixels differ, the first at (${first % W}, ${Math.floor(first / W)})`;
}

// A 640 x 350 RGBA picture as a saved picture of w x h: each pixel the page
// pixel under its centre, as the window places the page in a place of that
// size (1280 x 960 unless the driver file says otherwise).
export const saved = [1280, 960];
export function scaledRgba(rgba, w = saved[0], h = saved[1]) {
    const out = Buffer.alloc(w * h * 4);
    for (let j = 0; j < h; j++)
        for (let i = 0; i < w; i++) {
            const from = (Math.floor((j + 0.5) * H / h) * W + Math.floor((i + 0.5) * W / w)) * 4;
            rgba.copy(out, (j * w + i) * 4, from, from + 4);
        }
    return out;
}

// The address of a program's page with the given settings.
export function pageAddress(name, { args, keys, fps, trace } = {}) {
    const q = new URLSearchParams();
    if (args && args.length)
        q.set('args', args.map(a => /\s/.test(a) ? `"${a}"` : a).join(' '));
    if (keys !== undefined)
        q.set('keys', keys);
    if (fps !== undefined)
        q.set('fps', String(fps));
    if (trace)
        q.set('trace', '');
    const s = q.toString();
    return `${name}.html${s ? '?' + s : ''}`;
}
