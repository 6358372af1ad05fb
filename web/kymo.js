// The page of one program: starts the program (KymoProgram, made by
// Emscripten from the C++ sources) with the command line and the driver
// file taken from the page's address, shows its pictures on the canvas and
// its console output in the text pane, and hands the page's keys and touch
// buttons over. Drawing, keys, the key script and the trace are the
// program's own: this script only shows pixels and passes keys on.
//
// The address: args (the command line; words apart, "..." one argument),
// fps and keys (driver file settings; the keys script is played first, then
// the keyboard takes over) and trace (the call trace, which kymo.trace()
// gives back). A value with a control character is refused.
'use strict';

const kymo = (() => {
    const W = 640, H = 350;
    const program = document.body.dataset.program;
    const address = new URLSearchParams(location.search);
    const canvas = document.getElementById('slika');
    const box = document.getElementById('zaslon');
    const pane = document.getElementById('konzola');
    const status = document.getElementById('stanje');
    const endNote = document.getElementById('kraj');
    const title = document.title;
    const ctx = canvas.getContext('2d', { alpha: false });
    const image = ctx.createImageData(W, H);

    let M = null;          // the running program's module
    let running = false;   // a program runs (and takes keys)
    let ended = false;     // it has ended; Enter starts it again
    let dirty = false;     // a new picture stands
    let queue = [];        // keys handed over, oldest first
    let wake = null;       // ends the program's current sleep
    let letters = {};      // 7-bit character -> letter, from the program
    let paneText = '';     // console output not yet in the pane
    let traceText = null;  // the trace, once the program has ended
    let name = program;    // the program's name, as the title says it

    let paused = false;       // the layer's pause (the Pause key) holds the run
    let pausedHidden = false; // the page paused it while the tab is hidden

    // The instruments of the tests and the benchmark, when a test has put
    // them into the page (window.kymoInstruments): told of each page shown,
    // each wait and its end, each picture put on the canvas and the end.
    const instruments = window.kymoInstruments || { note() {} };
    const note = instruments.note;

    // Short yields without the timer: a message to ourselves.
    const hops = [];
    const channel = new MessageChannel();
    channel.port1.onmessage = () => { const f = hops.shift(); if (f) f(); };
    function hop(f) { hops.push(f); channel.port2.postMessage(0); }

    function setWaiting(on) {
        note('waiting', on);
        document.body.dataset.waiting = on ? '1' : '0';
    }

    // What the program calls (platform/web/browser.cpp, platform/web/console.cpp).
    const hooks = {
        present(flip) {
            dirty = true;
            if (flip)
                note('flip');
        },
        takeKey() { return queue.shift() || null; },
        sleep(ms, waiting) {
            note('sleep');
            setWaiting(!!waiting);
            return new Promise(resolve => {
                let timer = null, done = false;
                const end = () => {
                    if (done)
                        return;
                    done = true;
                    if (wake === end)
                        wake = null;
                    if (timer !== null)
                        clearTimeout(timer);
                    setWaiting(false);
                    note('wake');
                    resolve();
                };
                wake = end;
                if (queue.length)
                    hop(end);
                else if (ms === 0)
                    hop(end);
                else if (ms > 0)
                    timer = setTimeout(end, Math.ceil(ms));
            });
        },
        // Print Screen: what the canvas shows, made the visible page now,
        // through the canvas's own PNG encoder.
        download(name) {
            paint();
            canvas.toBlob(blob => {
                const url = URL.createObjectURL(blob);
                const a = document.createElement('a');
                a.href = url;
                a.download = name;
                document.body.appendChild(a);
                a.click();
                a.remove();
                setTimeout(() => URL.revokeObjectURL(url), 60000);
            }, 'image/png');
        },
        // The name that the title gives while a Pause lasts.
        title(text) { name = text; },
        paused(on) {
            paused = !!on;
            const b = document.querySelector('#tipke [data-key="Pause"]');
            if (b)
                b.classList.toggle('ukljuceno', !!on);
            say(on ? 'Pauza – bilo koja tipka nastavlja.' : '');
            // As the window's title says it.
            document.title = on ? `${name} - pauza` : title;
        },
        letters(table) {
            letters = {};
            const chars = Array.from(table);
            for (let i = 0; i + 1 < chars.length; i += 2)
                letters[chars[i]] = chars[i + 1];
        },
    };

    function say(text, error) {
        status.textContent = text;
        status.classList.toggle('greska', !!error);
    }

    function hand(key, mods) {
        if (!running)
            return;
        queue.push({ key, mods });
        if (wake)
            wake();
    }

    // Console output, byte by byte: the 7-bit letters as letters.
    function output(byte) {
        if (byte === null || byte === undefined)
            return;
        const c = String.fromCharCode(byte);
        paneText += letters[c] || c;
        if (paneText.length === 1)
            queueMicrotask(flushPane);
    }
    function flushPane() {
        if (!paneText)
            return;
        pane.hidden = false;
        pane.append(paneText);
        paneText = '';
    }

    // The canvas made the visible page as it stands.
    function paint() {
        const at = M._web_picture();
        image.data.set(M.HEAPU8.subarray(at, at + W * H * 4));
        ctx.putImageData(image, 0, 0);
    }

    // Each display refresh shows the newest picture.
    function refresh() {
        requestAnimationFrame(refresh);
        if (!dirty || !M)
            return;
        dirty = false;
        note('show');
        paint();
        note('shown');
    }

    // The largest 4:3 place in the box, centred; the rest stays black.
    function fit() {
        const bw = box.clientWidth, bh = box.clientHeight;
        const wide = bw * 3 > bh * 4;
        canvas.style.width = (wide ? Math.floor(bh * 4 / 3) : bw) + 'px';
        canvas.style.height = (wide ? bh : Math.floor(bw * 3 / 4)) + 'px';
    }

    function fullscreen() {
        if (document.fullscreenElement)
            document.exitFullscreen();
        else if (box.requestFullscreen)
            box.requestFullscreen().catch(() => {});
    }

    // A command line as the programs' own start-up code splits it: words
    // apart, "..." one argument without its quotes.
    function split(line) {
        const args = [];
        const re = /"([^"]*)"?|[^\s"]+/g;
        let m, word = null, last = -1;
        while ((m = re.exec(line)) !== null) {
            const part = m[1] !== undefined ? m[1] : m[0];
            if (word !== null && m.index === last)
                word += part;
            else {
                if (word !== null)
                    args.push(word);
                word = part;
            }
            last = re.lastIndex;
        }
        if (word !== null)
            args.push(word);
        return args;
    }

    // The driver file from the address; null (and a message) when a value
    // could add lines of its own.
    function driverFile() {
        let text = 'device = window\n';
        for (const name of ['fps', 'keys']) {
            const v = address.get(name);
            if (v === null)
                continue;
            if (/[\x00-\x1f\x7f]/.test(v)) {
                say(`Neispravna vrijednost u adresi: ${name} sadrži kontrolni znak.`, true);
                return null;
            }
            text += `${name} = ${v}\n`;
        }
        if (address.has('trace'))
            text += 'trace = trace.txt\n';
        return text;
    }

    function start() {
        const drv = driverFile();
        if (drv === null)
            return;
        const args = split(address.get('args') || '');
        queue = [];
        wake = null;
        traceText = null;
        note('start');
        paused = pausedHidden = false;
        running = true;
        ended = false;
        endNote.hidden = true;
        say('');
        pane.textContent = '';
        pane.hidden = program !== 'UPUTE';
        const options = {
            arguments: args,
            thisProgram: program,
            kymo: hooks,
            preRun: [m => {
                m.FS.init(() => null, output, output);
                m.FS.writeFile('/VGA.DRV', drv);
            }],
            onExit: code => finish(code),
            onAbort: what => finish(null, what),
        };
        KymoProgram(options).then(m => { M = m; }, () => {});
        // The module is known to the hooks at once (M is only set when it
        // is ready, which is after main has started).
        M = options;
    }

    function finish(code, what) {
        flushPane();
        running = false;
        ended = true;
        note('exit', code);
        setWaiting(false);
        try {
            traceText = M.FS.readFile('/trace.txt', { encoding: 'utf8' });
        } catch (e) {
            traceText = null;
        }
        endNote.hidden = false;
        if (what !== undefined)
            say('Program se srušio: ' + what, true);
        else
            say(code === 0 ? '' : `Izlazni status ${code}.`);
    }

    // Keys: those a PC keyboard has go to the program; the form's fields and
    // a focused button keep theirs.
    document.addEventListener('keydown', e => {
        if (e.target.closest && e.target.closest('input, textarea, select, button, a'))
            return;
        if (e.key === 'Enter' && e.altKey) {
            e.preventDefault();
            if (!e.repeat)
                fullscreen();
            return;
        }
        if (ended) {
            if (e.key === 'Enter') {
                e.preventDefault();
                start();
            }
            return;
        }
        if (!running || e.key === 'PrintScreen')
            return;
        const mods = (e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.metaKey ? 4 : 0);
        if (!mods)
            e.preventDefault();
        if (!e.repeat || (e.key !== 'Pause'))
            hand(e.key, mods);
    });
    // Print Screen: some browsers deliver only its release.
    document.addEventListener('keyup', e => {
        if (e.key === 'PrintScreen' && running)
            hand('PrintScreen', 0);
    });
    // An Esc or any ending of the program's wait that the browser swallows
    // as a promise rejection is the program's exit, not an error.
    window.addEventListener('unhandledrejection', e => {
        if (e.reason && e.reason.name === 'ExitStatus')
            e.preventDefault();
    });

    for (const b of document.querySelectorAll('#tipke [data-key]')) {
        b.addEventListener('mousedown', e => e.preventDefault());
        b.addEventListener('click', () => hand(b.dataset.key, 0));
    }
    document.getElementById('cijeli').addEventListener('click', fullscreen);
    document.getElementById('ponovo').addEventListener('click', start);

    // The form of the two-wave programs: the twelve numbers and the title
    // make the line; starting it puts the line into the address.
    const form = document.getElementById('parametri');
    if (program === 'KYMO-COR' || program === 'KYMO-CTR') {
        form.hidden = false;
        const fields = Array.from(form.querySelectorAll('input[name="p"]'));
        const title = form.querySelector('input[name="naslov"]');
        const given = split(address.get('args') || '');
        if (given.length >= 12) {
            fields.forEach((f, i) => { f.value = given[i]; });
            title.value = given.length > 12 ? given.slice(12).join(' ') : '';
        }
        const line = () => {
            const words = fields.map(f => f.value.trim() || '0');
            if (title.value !== '')
                words.push('"' + title.value.replace(/"/g, '') + '"');
            return words.join(' ');
        };
        const show = () => {
            document.getElementById('redak').textContent = program + ' ' + line();
        };
        form.addEventListener('input', show);
        form.addEventListener('submit', e => {
            e.preventDefault();
            const next = new URLSearchParams(location.search);
            next.set('args', line());
            location.search = next.toString();
        });
        show();
    }
    // The arrows are KYMO-PHS's keys.
    if (program !== 'KYMO-PHS')
        for (const b of document.querySelectorAll('#tipke [data-key^="Arrow"]'))
            b.hidden = true;
    if (program === 'UPUTE') {
        box.hidden = true;
        document.getElementById('tipke').hidden = true;
    }

    // A tab in the background holds the run as the Pause key does, and lets
    // it go on where it was when the tab comes back. A pause of the reader's
    // own stays as it is.
    function visibility() {
        if (document.hidden) {
            if (running && !paused && !pausedHidden) {
                pausedHidden = true;
                hand('Pause', 0);
            }
        } else if (pausedHidden) {
            pausedHidden = false;
            hand('Pause', 0);
        }
    }
    document.addEventListener('visibilitychange', visibility);

    new ResizeObserver(fit).observe(box);
    fit();
    requestAnimationFrame(refresh);

    return {
        start,
        figures: instruments.figures,
        trace: () => traceText,
        // The trace as the program has written it so far.
        traceNow() {
            if (traceText !== null || !M || !M.FS)
                return traceText;
            try {
                return M.FS.readFile('/trace.txt', { encoding: 'utf8' });
            } catch (e) {
                return null;
            }
        },
        running: () => running,
        ended: () => ended,
    };
})();

function kymoStart() {
    kymo.start();
}
