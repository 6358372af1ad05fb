// The page of one program: starts the program (KymoProgram, made by
// Emscripten from the C++ sources) with the command line and the driver
// file taken from the page's address, shows its pictures on the canvas and
// its console output in the text pane, hands the page's keys, the touch
// buttons and a tap on the picture over, and says in the status line what
// the picture shows. Drawing, keys, the key script and the trace are the
// program's own: this script only shows pixels and passes keys on.
//
// The address: args (the command line; words apart, "..." one argument),
// fps and keys (driver file settings; the keys script is played first, then
// the keyboard takes over), trace (the call trace, which kymo.trace() gives
// back) and embed (the picture and its controls alone, for a frame in
// another page). A value with a control character is refused. The program
// counts at most 32,767 arguments, so words after the 32,766th are not
// passed on; a command line of more than a million characters is refused,
// as it would not fit the program's stack.
//
// Keys go to the program while the picture or the page itself has the
// focus; Tab and Shift+Tab always move the focus through the page.
'use strict';

const kymo = (() => {
    const W = 640, H = 350;
    const program = document.body.dataset.program;
    const address = new URLSearchParams(location.search);
    const canvas = document.getElementById('slika');
    const box = document.getElementById('zaslon');
    const pane = document.getElementById('konzola');
    const status = document.getElementById('stanje');
    const sign = document.getElementById('znak');
    const endNote = document.getElementById('kraj');
    const again = document.getElementById('ponovo');
    const buttons = document.getElementById('tipke');
    // The picture only ever comes as pixels put on the canvas: a canvas kept
    // in the page's memory (willReadFrequently) takes them for less of the
    // page's time than one that the graphics card draws.
    const ctx = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
    const twoWaves = program === 'KYMO-COR' || program === 'KYMO-CTR';
    const mostWords = 32766;
    const mostChars = 1000000;

    let M = null;          // the running program's module
    let running = false;   // a program runs (and takes keys)
    let ended = false;     // it has ended; Enter starts it again
    let dirty = false;     // a new picture stands
    let queue = [];        // keys handed over, oldest first
    let wake = null;       // ends the program's current sleep
    let dueNs = null;      // and when it ends, if at a time: the page's clock in ns
    let letters = {};      // 7-bit character -> letter, from the program
    let paneText = '';     // console output not yet in the pane
    let traceText = null;  // the trace, once the program has ended
    let name = program;    // the program's name, as the title says it
    let commandLine = [];  // the arguments of the run

    let pausedHidden = false; // the page paused it while the tab is hidden
    let autoRun = false;      // at its first wait for a key the page gives it Space
    let restarting = false;   // it is ended to start again at once
    const driverLines = [];   // more lines of the driver file (lab.js)
    const statusNotes = [];   // more words of the status line (lab.js)

    // The program's WebAssembly, compiled once, while the page loads, and
    // instantiated anew at each start: NAME.wasm from the server beside the
    // page; from the disk (file://, where nothing can be fetched), or when
    // the server does not give it, NAME-wasm.js, the same bytes as a script.
    const compiled = (location.protocol === 'file:' ? Promise.reject(null) : fromServer())
        .catch(fromScript);
    compiled.catch(() => {});
    async function fromServer() {
        const r = await fetch(`${program}.wasm`);
        if (!r.ok)
            throw new Error(`${program}.wasm: ${r.status}`);
        if (WebAssembly.compileStreaming && /^application\/wasm\b/.test(r.headers.get('Content-Type') || ''))
            return WebAssembly.compileStreaming(r);
        return WebAssembly.compile(await r.arrayBuffer());
    }
    function fromScript() {
        return new Promise((resolve, reject) => {
            const script = document.createElement('script');
            script.src = `${program}-wasm.js`;
            script.onload = () => {
                const text = atob(window.kymoWasm || '');
                delete window.kymoWasm;
                const bytes = new Uint8Array(text.length);
                for (let i = 0; i < text.length; i++)
                    bytes[i] = text.charCodeAt(i);
                WebAssembly.compile(bytes).then(resolve, reject);
            };
            script.onerror = () => reject(new Error(`${program}-wasm.js`));
            document.head.append(script);
        });
    }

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

    // What the picture shows, for the status line: the frame's run state
    // (waiting, on, off), KYMO-PHS's path difference in eighths and whether
    // wave 2 covers the string, the pause, the end and its status, and a
    // failure of the page's own.
    const view = {
        state: 'waiting', eighths: 0, covered: false, ran: false, paused: false,
        waited: false, exit: undefined, crash: null, failure: null,
    };

    let waitingShown = null;
    function setWaiting(on) {
        view.keyWait = on;
        note('waiting', on);
        // Touched only when it changes: every wait of the program comes here.
        if (on !== waitingShown) {
            waitingShown = on;
            document.body.dataset.waiting = on ? '1' : '0';
        }
        // A run that starts without the start screen's wait: the page's
        // Space is in the queue before this wait looks at it.
        if (on && autoRun) {
            autoRun = false;
            queue.push({ key: ' ', mods: 0 });
        }
        if (on && !view.waited) {
            view.waited = true;
            tell();
        }
    }

    // What the program calls (platform/web/browser.cpp,
    // platform/web/console.cpp, platform/lesson.cpp).
    const hooks = {
        present(flip) {
            dirty = true;
            if (flip)
                note('flip');
        },
        takeKey() { return queue.shift() || null; },
        // A wait until untilNs (> 0), or of ms > 0, ends at the first display
        // refresh at or after its time (wakeDue); one of 0 at once after what
        // waits in the page, one of less than 0 at a key alone; a key ends any
        // of them. The time is the page's clock in nanoseconds as the program
        // reads it (platform/web/web.h).
        sleep(ms, waiting, untilNs) {
            note('sleep');
            setWaiting(!!waiting);
            return new Promise(resolve => {
                let done = false;
                const end = () => {
                    if (done)
                        return;
                    done = true;
                    if (wake === end)
                        wake = null;
                    dueNs = null;
                    setWaiting(false);
                    note('wake');
                    resolve();
                };
                wake = end;
                if (untilNs > 0 && !queue.length)
                    dueNs = untilNs;
                else if (queue.length || ms === 0)
                    hop(end);
                else if (ms > 0)
                    dueNs = Math.trunc((performance.now() + ms) * 1e6);
            });
        },
        // Print Screen: what the canvas shows, made the visible page now,
        // through the canvas's own PNG encoder.
        download(name) {
            paint();
            canvas.toBlob(blob => offer(name, blob), 'image/png');
        },
        // A recording that the program made (F12, the button "Snimi").
        downloadBytes(name, bytes) {
            offer(name, new Blob([bytes], { type: 'image/gif' }));
        },
        recording(on) {
            const b = document.querySelector('#alati [data-key="F12"]');
            if (b) {
                b.classList.toggle('ukljuceno', !!on);
                b.setAttribute('aria-pressed', on ? 'true' : 'false');
            }
        },
        // The name that the title gives, with the pace's factor after it
        // ("KYMO-GEN - 1/4×") once it is not 1.
        title(text) {
            name = text;
            document.title = view.paused ? `${name} - pauza` : pageTitle();
        },
        paused(on) {
            const b = buttons.querySelector('[data-key="Pause"]');
            if (b) {
                b.classList.toggle('ukljuceno', !!on);
                b.setAttribute('aria-pressed', on ? 'true' : 'false');
            }
            view.paused = !!on;
            tell();
            // As the window's title says it.
            document.title = on ? `${name} - pauza` : pageTitle();
        },
        letters(table) {
            letters = {};
            const chars = Array.from(table);
            for (let i = 0; i + 1 < chars.length; i += 2)
                letters[chars[i]] = chars[i + 1];
        },
        // The frame's run state: 0 waiting for a key, 1 a run with its
        // sources on, 2 with them off.
        state(state, eighths, covered) {
            view.state = ['waiting', 'on', 'off'][state] || 'waiting';
            view.eighths = eighths;
            view.covered = !!covered;
            if (state !== 0)
                view.ran = true;
            tell();
        },
    };

    // The status line's words for the waves of a run: KYMO-GEN has one
    // wave and one source, KYMO-REF one source and the wave's reflection,
    // the others two of each. Croatian, English.
    const waves = program === 'KYMO-REF' ? {
        start: ['da val krene', 'to start the wave'],
        on: ['val putuje i odbija se na kraju niti. Tipka ili dodir slike isključuje izvor', 'the wave is running and reflecting at the end of the string. A key or a tap on the picture switches the source off'],
        off: ['izvor je isključen; val putuje do kraja i natrag s niti', 'the source is off; the wave runs to the end and back off the string'],
        gone: ['val je otišao s niti. Tipka ili dodir slike pokreće ga ponovo', 'the wave has left the string. A key or a tap on the picture starts it again'],
    } : program === 'KYMO-GEN' ? {
        start: ['da val krene', 'to start the wave'],
        on: ['val putuje. Tipka ili dodir slike isključuje izvor', 'the wave is running. A key or a tap on the picture switches the source off'],
        off: ['izvor je isključen; val odlazi s niti', 'the source is off; the wave runs off the string'],
        gone: ['val je otišao s niti. Tipka ili dodir slike pokreće ga ponovo', 'the wave has left the string. A key or a tap on the picture starts it again'],
    } : {
        start: ['da valovi krenu', 'to start the waves'],
        on: ['valovi putuju. Tipka ili dodir slike isključuje izvore', 'the waves are running. A key or a tap on the picture switches the sources off'],
        off: ['izvori su isključeni; valovi odlaze s niti', 'the sources are off; the waves run off the string'],
        gone: ['valovi su otišli s niti. Tipka ili dodir slike pokreće ih ponovo', 'the waves have left the string. A key or a tap on the picture starts them again'],
    };
    function describe() {
        const p = program;
        if (view.failure)
            return [view.failure, true];
        if (ended) {
            if (view.crash !== null)
                return [kymoTekst('Program se srušio: ', 'The program crashed: ') + view.crash, true];
            if (p === 'UPUTE')
                return [kymoTekst('Kraj uputa. Gumb ispod ili Enter prikazuje ih ponovo.',
                    'End of the instructions. The button below or Enter shows them again.')];
            if (view.exit === 2)
                return [kymoTekst(
                    `${p} nije pokrenut: ne prihvaća ove parametre (razlog piše na slici). ` +
                    'Popravite ih pod „Parametri dvaju valova” i pokrenite ponovo.',
                    `${p} did not start: it does not take these parameters (the reason is on the ` +
                    'picture, in Croatian). Correct them under “Parameters of the two waves” and start again.'), true];
            if (view.exit === 1)
                return [kymoTekst(`${p} je završio bez slike: grafika se nije mogla otvoriti.`,
                    `${p} has ended without a picture: the graphics could not be opened.`), true];
            return [kymoTekst(`${p} je završio. Dodirnite sliku ili pritisnite Enter da ga pokrenete ponovo.`,
                `${p} has ended. Tap the picture or press Enter to start it again.`)];
        }
        if (!running)
            return [''];
        if (view.paused)
            return [kymoTekst(`${p}: pauza. Točka (.) ili „Korak” pušta jednu sliku; bilo koja druga tipka ili dodir slike nastavlja.`,
                `${p}: paused. The full stop (.) or “Step” lets one frame through; any other key or a tap on the picture goes on.`)];
        if (p === 'UPUTE')
            return [view.keyWait ? kymoTekst('Pritisnite bilo koju tipku ili gumb „Dalje” za drugu stranicu.',
                'Press any key or the “Next” button for the second page.') : ''];
        if (pane.textContent !== '' || paneText !== '')
            return [kymoTekst(`${p} ne može otvoriti grafiku (razlog piše na slici). ` +
                'Pritisnite tipku ili dodirnite sliku.',
            `${p} cannot open the graphics (the reason is on the picture). Press a key or tap the picture.`), true];
        if (!view.waited && !view.ran)
            return [kymoTekst(`${p} se pokreće…`, `${p} is starting…`)];
        if (view.state === 'waiting')
            return view.ran
                ? [kymoTekst(`${p}: ${waves.gone[0]}; Esc završava program.`, `${p}: ${waves.gone[1]}; Esc ends the program.`)]
                : [kymoTekst(`${p} čeka tipku: pritisnite razmak ili dodirnite sliku ${waves.start[0]}; Esc završava program.`,
                    `${p} waits for a key: press Space or tap the picture ${waves.start[1]}; Esc ends the program.`)];
        if (p === 'KYMO-PHS') {
            if (!view.covered)
                return [kymoTekst(`${p}: valovi putuju. Strelice rade kad drugi val prijeđe cijelu nit.`,
                    `${p}: the waves are running. The arrows work once wave 2 has covered the string.`)];
            const n = view.eighths;
            return [kymoTekst(`${p}: razlika hoda valova ${n}/8 valne duljine. Strelice lijevo i desno mijenjaju je za osminu.`,
                `${p}: path difference ${n}/8 of a wavelength. Left and Right arrows change it by one eighth.`)];
        }
        const words = view.state === 'on' ? waves.on : waves.off;
        return [kymoTekst(`${p}: ${words[0]}.`, `${p}: ${words[1]}.`)];
    }

    // Says what the picture shows, when that has changed.
    function tell() {
        let [text, error] = describe();
        for (const f of statusNotes) {
            const more = running ? f() : '';
            if (more)
                text += (text ? ' ' : '') + more;
        }
        if (status.textContent !== text)
            status.textContent = text;
        status.classList.toggle('greska', !!error);
        sign.textContent = text;
        sign.hidden = text === '';
        endNote.hidden = !ended;
        if (program === 'UPUTE')
            buttons.hidden = ended;
    }

    // A file for the reader to download.
    function offer(name, blob) {
        const url = URL.createObjectURL(blob);
        const a = document.createElement('a');
        a.href = url;
        a.download = name;
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
    }

    // A failure of the page's own: the program is not started.
    function fail(text) {
        view.failure = text;
        tell();
    }

    function hand(key, mods) {
        if (!running)
            return;
        queue.push({ key, mods });
        if (wake)
            wake();
    }

    // A tap or click on the picture: any key (it starts a run, switches
    // the sources off, ends the pause or UPUTE's wait), or after the end
    // the program again. x and y are the place in the 640 x 350 picture.
    function tap(x, y) {
        void x, void y;
        if (ended)
            start();
        else
            hand(' ', 0);
    }

    // Console output, byte by byte: the 7-bit letters as letters. What the
    // program writes after it has waited for a key begins a new part of the
    // pane, scrolled into view, as the console goes on under the last line.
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
        const first = pane.hidden;
        pane.hidden = false;
        if (view.waited && pane.textContent !== '') {
            const part = document.createElement('span');
            part.append(paneText);
            pane.append(part);
            part.scrollIntoView({ block: 'start' });
        } else {
            pane.append(paneText);
        }
        paneText = '';
        if (first)
            tell();
    }

    // The canvas made the picture the program presented last: the program
    // converts the rows that have changed since the canvas last took it, in
    // its own memory, and only those rows are put on the canvas, straight
    // from there.
    let image = null;
    function paint() {
        const at = M._web_picture();
        const top = M._web_picture_top(), bottom = M._web_picture_bottom();
        if (!image || image.data.buffer !== M.HEAPU8.buffer || image.data.byteOffset !== at)
            image = new ImageData(new Uint8ClampedArray(M.HEAPU8.buffer, at, W * H * 4), W, H);
        if (bottom > top)
            ctx.putImageData(image, 0, 0, 0, top, W, bottom - top);
    }

    // Each display refresh first ends the program's wait if its time has
    // come: the program runs at once (its wake comes as the callback
    // returns), and before the next callback, which shows the newest picture
    // and then lets the lesson's tools (lesson.js) bring what they show up to
    // date. So the page's one timer is the display's.
    function wakeDue() {
        if (dueNs !== null && Math.trunc(performance.now() * 1e6) >= dueNs)
            wake();
    }
    const refreshed = [];
    function refresh() {
        requestAnimationFrame(wakeDue);
        requestAnimationFrame(refresh);
        if (dirty && M) {
            dirty = false;
            note('show');
            paint();
            note('shown');
        }
        for (const f of refreshed)
            f();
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
                fail(kymoTekst(`Neispravna vrijednost u adresi: ${name} sadrži kontrolni znak. Program nije pokrenut.`,
                    `A bad value in the address: ${name} holds a control character. The program was not started.`));
                return null;
            }
            text += `${name} = ${v}\n`;
        }
        if (address.has('trace'))
            text += 'trace = trace.txt\n';
        for (const f of driverLines)
            text += f();
        // The picture in the page's language (jezik.js), as it stands when
        // the program starts: a run goes on in its language, and the next
        // start takes the language chosen since.
        if (kymoSlika() === 'en')
            text += 'language = en\n';
        return text;
    }

    // The arguments of the run: those of the address (on a two-wave page
    // without them, the line its form held when the page opened), the
    // words the program counts; null (and a message) when they would not
    // fit.
    function commandArgs() {
        const args = split(address.get('args') ?? exampleLine);
        if (args.length > mostWords)
            args.length = mostWords;
        let chars = 0;
        for (const a of args)
            chars += a.length + 1;
        if (chars > mostChars) {
            const n = chars.toLocaleString(kymoJezik()), most = mostChars.toLocaleString(kymoJezik());
            fail(kymoTekst(`Adresa je preduga: naredbeni redak smije imati najviše ${most} znakova, a ima ih ${n}. ` +
                'Program nije pokrenut.',
            `The address is too long: the command line may have at most ${most} characters, and it has ${n}. ` +
                'The program was not started.'));
            return null;
        }
        return args;
    }

    // run: the run starts at once, without the start screen's wait (unless
    // the address has a key script of its own, which comes first).
    function start(run) {
        view.failure = null;
        autoRun = run === true && !address.has('keys');
        restarting = false;
        const drv = driverFile();
        if (drv === null)
            return;
        const args = commandArgs();
        if (args === null)
            return;
        commandLine = args;
        queue = [];
        wake = null;
        dueNs = null;
        traceText = null;
        note('start');
        pausedHidden = false;
        running = true;
        ended = false;
        Object.assign(view, {
            state: 'waiting', eighths: 0, covered: false, ran: false, paused: false,
            waited: false, exit: undefined, crash: null,
        });
        pane.textContent = '';
        pane.lang = kymoSlika();
        pane.hidden = program !== 'UPUTE';
        tell();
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
            instantiateWasm(imports, ready) {
                compiled.then(module => WebAssembly.instantiate(module, imports)
                    .then(instance => ready(instance, module), e => finish(null, String(e))), () => {
                    running = false;
                    fail(kymoTekst(`${program} se nije mogao učitati: stranica ne nalazi ${program}.wasm ni ${program}-wasm.js. ` +
                        'Provjerite jesu li sve datoteke mape na mjestu.',
                    `${program} could not be loaded: the page finds neither ${program}.wasm nor ${program}-wasm.js. ` +
                        'Check that every file of the folder is in place.'));
                });
                return {};
            },
        };
        KymoProgram(options).then(m => { M = m; }, e => {
            if (running)
                finish(null, String(e));
        });
        // The module is known to the hooks at once (M is only set when it
        // is ready, which is after main has started).
        M = options;
    }

    // A new line for the running program (the lab's sliders and presets):
    // the address takes it, and the program ends (Esc, after a key that ends
    // its pause) to start again at once with it, its run going.
    function restart(line) {
        address.set('args', line);
        const next = new URL(location.href);
        next.searchParams.set('args', line);
        history.replaceState(history.state, '', next);
        if (!running) {
            start(true);
            return;
        }
        if (restarting)
            return;
        restarting = true;
        if (view.paused)
            hand(' ', 0);
        hand('Escape', 0);
    }

    function finish(code, what) {
        flushPane();
        running = false;
        if (restarting) {
            note('exit', code);
            setWaiting(false);
            hop(() => start(true));
            return;
        }
        ended = true;
        note('exit', code);
        setWaiting(false);
        try {
            traceText = M.FS.readFile('/trace.txt', { encoding: 'utf8' });
        } catch (e) {
            traceText = null;
        }
        view.exit = code;
        view.crash = what !== undefined ? String(what) : null;
        view.paused = false;
        if (code === 2 && twoWaves)
            form.refused();
        tell();
    }

    // The keys of the program: those pressed while the picture, its
    // console or the page itself has the focus. Tab is the page's.
    const forProgram = target => target === document.body || target === document.documentElement ||
        box.contains(target) || target === pane;
    document.addEventListener('keydown', e => {
        if (e.key === 'Tab')
            return;
        if (e.key === 'Enter' && e.altKey && !e.target.closest('input, textarea, select')) {
            e.preventDefault();
            if (!e.repeat)
                fullscreen();
            return;
        }
        if (!forProgram(e.target))
            return;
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
        if (e.key === 'PrintScreen' && running && forProgram(e.target))
            hand('PrintScreen', 0);
    });
    // An Esc or any ending of the program's wait that the browser swallows
    // as a promise rejection is the program's exit, not an error.
    window.addEventListener('unhandledrejection', e => {
        if (e.reason && e.reason.name === 'ExitStatus')
            e.preventDefault();
    });

    for (const b of buttons.querySelectorAll('[data-key]')) {
        b.addEventListener('mousedown', e => e.preventDefault());
        b.addEventListener('click', () => {
            if (ended && b.dataset.key === ' ')
                start();
            else
                hand(b.dataset.key, 0);
        });
    }
    document.getElementById('cijeli').addEventListener('click', fullscreen);
    again.addEventListener('click', start);
    box.addEventListener('click', e => {
        const r = canvas.getBoundingClientRect();
        tap(Math.floor((e.clientX - r.left) * W / r.width), Math.floor((e.clientY - r.top) * H / r.height));
    });

    const opis = document.querySelector('#zaglavlje h1 span');
    function pageTitle() {
        return `${name} – ${opis.textContent}`;
    }
    document.addEventListener('kymojezik', () => {
        if (!view.paused)
            document.title = pageTitle();
        tell();
        form.check();
    });

    // The two-wave programs' form (obrazac.js), none on the other pages.
    const form = twoWaves ? kymoObrazac(program, split, address) : { line: () => '', check: () => true, refused() {} };
    const exampleLine = form.line();

    if (address.has('embed'))
        document.body.classList.add('embed');
    // The arrows are KYMO-PHS's keys.
    if (program !== 'KYMO-PHS')
        for (const b of buttons.querySelectorAll('[data-key^="Arrow"]'))
            b.hidden = true;
    if (program === 'UPUTE') {
        document.body.classList.add('upute');
        document.getElementById('scena').hidden = true;
        document.getElementById('scena').before(pane);
        for (const b of buttons.children)
            b.hidden = b.dataset.key !== ' ';
        for (const e of document.querySelectorAll('[data-lesson]'))
            e.hidden = true;
        const next = buttons.querySelector('[data-key=" "]');
        next.textContent = 'Dalje (bilo koja tipka)';
        next.dataset.en = 'Next (any key)';
        next.dataset.hr = next.textContent;
        again.textContent = 'Pročitaj ponovo (Enter)';
        again.dataset.en = 'Read them again (Enter)';
        again.dataset.hr = again.textContent;
        kymoJezici.apply(document);
        pane.addEventListener('click', () => tap(0, 0));
    }
    document.title = pageTitle();

    // A tab in the background holds the run as the Pause key does, and lets
    // it go on where it was when the tab comes back. A pause of the reader's
    // own stays as it is.
    function visibility() {
        if (document.hidden) {
            if (running && !view.paused && !pausedHidden) {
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
        paused: () => running && view.paused,
        restart,
        // The two-wave programs' form (line, check), for the lab.
        form: () => form,
        // f() gives more lines of the driver file (each ending in a line
        // feed), or more words of the status line while the program runs.
        driverLine: f => driverLines.push(f),
        statusNote: f => { statusNotes.push(f); tell(); },
        tell: () => tell(),
        ended: () => ended,
        args: () => commandLine,
        tap,
        // The running program's module, and a key handed to it as the
        // buttons hand theirs, for the lesson's tools (lesson.js).
        module: () => M,
        press: key => hand(key, 0),
        // f, called at each display refresh after the picture.
        everyRefresh: f => refreshed.push(f),
    };
})();

function kymoStart() {
    kymo.start();
}
