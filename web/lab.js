// The lab around the picture, on every animation's page: on the two-wave
// pages the waves changed live (a slider and a number field for the pause
// and for A, v and Ni of each wave) and the textbook's cases a click away;
// on every page a ruler and a stopwatch over the picture, the string's
// length in metres for the real units, and "Measure first", which hides the
// figures until the teacher shows them. Nothing of it draws in the picture:
// the ruler and the stopwatch stand on a layer of their own over the canvas.
//
// Live: moving a slider (or typing a number that the form takes) sets the
// form's field, whose checks and warnings apply (obrazac.js), and runs the
// new line at once: the address's args takes it, the program ends and
// starts again with it, its run going without the start screen's wait
// (kymo.restart). "Reset" brings back the line the page was opened with.
//
// The ruler: two ends in the picture's own coordinates (0 to 640 across, 0
// to 350 down, the canvas's pixels), dragged with a mouse or a finger, or
// moved with the arrow keys when focused (Shift: ten at a time). Its
// reading is the distance of its ends in those pixels, and in m or cm when
// the string's length is set: the 600 px from the string's first point to
// its last are that length. Its layer is the canvas's place on the page, so
// that the ends keep their place in the picture as the page changes size.
//
// The stopwatch runs on the program's own clock: the page's clock, at the
// pace's factor (at 1/4 a second of the program lasts four of the page's),
// standing while the program is paused or not running, as the program's
// own time does. Start, stop, lap and reset; its reading in s with two
// decimals.
//
// Remembered by the page (localStorage): the string's length, and whether
// the figures are hidden.
'use strict';

const kymoLab = (() => {
    const program = document.body.dataset.program;
    const side = document.getElementById('strana');
    const box = document.getElementById('zaslon');
    const canvas = document.getElementById('slika');
    const figuresLine = document.getElementById('mjere');
    if (program === 'UPUTE' || !side || !box)
        return null;
    const W = 640, H = 350;
    let hidden = false;   // the figures are hidden (Measure first)
    let unitsKey = '';    // what the sliders' real units were worked out for
    const twoWaves = program === 'KYMO-COR' || program === 'KYMO-CTR';

    const english = () => kymoJezik() === 'en';
    const decimal = (v, d) => {
        const s = v.toFixed(d);
        return english() ? s : s.replace('.', ',');
    };
    // Decimals that leave three significant digits, as the figures have them.
    const digits = v => v < 1 ? 3 : v < 10 ? 2 : 1;
    const remembered = key => {
        try {
            return localStorage.getItem(key);
        } catch (e) {
            return null;
        }
    };
    const remember = (key, value) => {
        try {
            if (value === null)
                localStorage.removeItem(key);
            else
                localStorage.setItem(key, value);
        } catch (e) {
            // not remembered, but in force
        }
    };

    // An element: its tag, properties (dataset and attrs as objects), and
    // children (elements or texts).
    function el(tag, props = {}, ...children) {
        const e = document.createElement(tag);
        for (const [k, v] of Object.entries(props)) {
            if (k === 'dataset')
                Object.assign(e.dataset, v);
            else if (k === 'attrs')
                for (const [a, w] of Object.entries(v))
                    e.setAttribute(a, w);
            else
                e[k] = v;
        }
        e.append(...children);
        return e;
    }
    // Words in both languages: Croatian in the page, English in data-en.
    const words = (tag, hr, en, props = {}) => el(tag, { ...props, textContent: hr, dataset: { ...props.dataset, en } });
    const button = (hr, en, props = {}) => words('button', hr, en, { type: 'button', ...props });

    // THE STRING'S LENGTH, in metres; 0 for none.
    const lengthKey = 'kymo-duljina';
    let metres = 0;
    {
        const m = Number(remembered(lengthKey));
        metres = m >= 0.01 && m <= 1000 ? m : 0;
    }
    // A length of px pixels in the real unit: m from 1 m up, cm below; ''
    // when no length is set.
    function real(px) {
        if (!(metres > 0))
            return '';
        const m = px * metres / 600;
        return m >= 1 ? `${decimal(m, digits(m))} m` : `${decimal(m * 100, digits(m * 100))} cm`;
    }
    const withReal = (px, d) => `${decimal(px, d)} px` + (metres > 0 ? ` = ${real(px)}` : '');

    // The running program's module once it is ready, or null.
    function module() {
        const m = kymo.module();
        return kymo.running() && m && m.HEAPU8 && m._web_lesson_wavelength ? m : null;
    }

    // THE LAYER OVER THE PICTURE, where the canvas is.
    const layer = el('div', { id: 'lab-sloj' });
    box.append(layer);
    function place() {
        Object.assign(layer.style, {
            left: canvas.offsetLeft + 'px', top: canvas.offsetTop + 'px',
            width: canvas.offsetWidth + 'px', height: canvas.offsetHeight + 'px',
        });
    }
    new ResizeObserver(place).observe(canvas);
    new ResizeObserver(place).observe(box);
    // The picture stays in view at the top while the page scrolls (lab.css):
    // where it stands above the side, what the focus scrolls to is kept
    // under it.
    const scene = document.getElementById('scena');
    function keepUnder() {
        const above = scene.getBoundingClientRect().right > side.getBoundingClientRect().left;
        document.documentElement.style.scrollPaddingTop = above ? `${scene.offsetHeight}px` : '';
    }
    new ResizeObserver(keepUnder).observe(scene);
    new ResizeObserver(keepUnder).observe(side);
    // The picture's pixel under a place on the page, as a tap takes it.
    function picturePoint(clientX, clientY) {
        const r = canvas.getBoundingClientRect();
        const x = Math.floor((clientX - r.left) * W / r.width);
        const y = Math.floor((clientY - r.top) * H / r.height);
        return [Math.max(0, Math.min(W, x)), Math.max(0, Math.min(H, y))];
    }

    // The panel in the side, at its end.
    const panel = el('section', { id: 'lab', attrs: { 'aria-labelledby': 'lab-naslov' } },
        words('h2', 'Laboratorij', 'Lab', { id: 'lab-naslov' }));
    side.append(panel);

    // LIVE WAVES (the two-wave pages).
    const form = twoWaves ? kymo.form() : null;
    const fields = twoWaves ? Array.from(document.querySelectorAll('#parametri input[name="p"]')) : [];
    // Each slider: the form's field it sets, its range, its label and unit.
    const sliders = [
        { i: 0, min: 0, max: 127, step: 1, hr: 'usporenje', en: 'pause', unit: 'ms' },
        { i: 1, min: -100, max: 100, step: 1, hr: 'A, 1. val', en: 'A, wave 1', unit: 'px', length: true },
        { i: 2, min: 0.1, max: 4, step: 0.01, hr: 'v, 1. val', en: 'v, wave 1',
            unit: ['točaka po radijanu', 'points per radian'], speed: 0 },
        { i: 3, min: 0.5, max: 60, step: 0.5, hr: 'Ni, 1. val', en: 'Ni, wave 1',
            unit: ['okreta po slici', 'turns per frame'], frequency: 0 },
        { i: 4, min: -100, max: 100, step: 1, hr: 'A, 2. val', en: 'A, wave 2', unit: 'px', length: true },
        { i: 5, min: 0.1, max: 4, step: 0.01, hr: 'v, 2. val', en: 'v, wave 2',
            unit: ['točaka po radijanu', 'points per radian'], speed: 1 },
        { i: 6, min: 0.5, max: 60, step: 0.5, hr: 'Ni, 2. val', en: 'Ni, wave 2',
            unit: ['okreta po slici', 'turns per frame'], frequency: 1 },
    ];
    let openedWith = null;
    const warnings = el('div', { id: 'lab-upozorenja', attrs: { 'aria-live': 'polite' } });
    const field = s => fields[s.i];
    if (twoWaves) {
        openedWith = form.line();
        const set = el('fieldset', { id: 'lab-uzivo' }, words('legend', 'Valovi uživo', 'Waves live'));
        for (const s of sliders) {
            const unit = Array.isArray(s.unit) ? s.unit : [s.unit, s.unit];
            const row = el('div', { className: 'lab-red' });
            const name = el('label', { htmlFor: `lab-k${s.i}`, id: `lab-ime${s.i}` },
                words('span', `${s.hr} (${unit[0]})`, `${s.en} (${unit[1]})`));
            s.range = el('input', {
                type: 'range', id: `lab-k${s.i}`, min: String(s.min), max: String(s.max), step: String(s.step),
            });
            s.number = el('input', {
                id: `lab-b${s.i}`, inputMode: s.i === 0 ? 'numeric' : 'decimal', autocomplete: 'off',
                className: 'lab-broj',
                attrs: { 'aria-labelledby': `lab-ime${s.i}`, 'aria-describedby': `lab-o${s.i} lab-p${s.i}` },
            });
            s.out = el('span', { id: `lab-o${s.i}`, className: 'lab-iznos' });
            s.message = el('span', { id: `lab-p${s.i}`, className: 'poruka' });
            row.append(name, s.range, s.number, s.out, s.message);
            set.append(row);
            s.range.addEventListener('input', () => {
                s.number.value = s.range.value;
                changed(s);
            });
            s.number.addEventListener('input', () => changed(s));
        }
        const reset = button('Vrati početne', 'Reset', { id: 'lab-vrati' });
        reset.addEventListener('click', () => setLine(openedWith));
        set.append(warnings, reset);
        panel.append(set);
        // The form's own fields, typed into, move the sliders too.
        document.getElementById('parametri').addEventListener('input', e => {
            if (!e.lab)
                fromForm();
        });
        fromForm();
    }

    // The sliders and numbers as the form's fields stand.
    function fromForm() {
        for (const s of sliders) {
            s.number.value = field(s).value;
            const v = Number(field(s).value.trim().replace(/,/g, '.'));
            if (Number.isFinite(v))
                s.range.value = String(v);
            mirror(s);
        }
        mirrorWarnings();
        units();
    }
    // The form's mark of a field, beside the lab's number.
    function mirror(s) {
        const f = field(s);
        const bad = f.getAttribute('aria-invalid') === 'true';
        if (bad)
            s.number.setAttribute('aria-invalid', 'true');
        else
            s.number.removeAttribute('aria-invalid');
        const said = document.getElementById(f.id + '-poruka').textContent;
        if (s.message.textContent !== said)
            s.message.textContent = said;
    }
    function mirrorWarnings() {
        const texts = Array.from(document.querySelectorAll('#upozorenja p'), p => p.firstChild ? p.firstChild.textContent : '');
        const now = texts.join('\n');
        if (warnings.dataset.said === now)
            return;
        warnings.dataset.said = now;
        warnings.textContent = '';
        for (const t of texts)
            warnings.append(el('p', { textContent: t }));
    }

    // A slider or number moved: the form checks the line, and the program
    // runs it when it takes it.
    function changed(s) {
        field(s).value = s.number.value;
        const e = new Event('input', { bubbles: true });
        e.lab = true;
        field(s).dispatchEvent(e);
        for (const t of sliders)
            mirror(t);
        mirrorWarnings();
        if (form.check())
            kymo.restart(form.line());
        units();
    }

    // A whole line into the form, the sliders and the program.
    function setLine(line) {
        const given = line.match(/"[^"]*"|\S+/g) || [];
        fields.forEach((f, i) => { f.value = given[i] ?? f.value; });
        const title = document.querySelector('#parametri input[name="naslov"]');
        title.value = given.length > 12 ? given.slice(12).join(' ').replace(/"/g, '') : '';
        const e = new Event('input', { bubbles: true });
        e.lab = true;
        fields[0].dispatchEvent(e);
        fromForm();
        if (form.check())
            kymo.restart(form.line());
    }

    // PRESETS: the textbook's cases, each on its program (a link to the
    // other program's page), with what to look for.
    const colours = '4 1 15 50 3';
    const presets = [
        { program: 'KYMO-COR', line: `10 40 2.5 45 40 2.25 50 ${colours}`, hr: 'Udari', en: 'Beats',
            look: ['Dvije bliske frekvencije (45 i 50): rezultanta naizmjence raste i slabi; izmjerite štopericom period udara i usporedite ga s mjerama.',
                'Two close frequencies (45 and 50): the resultant swells and fades in turn; time the beat period with the stopwatch and compare it with the figures.'] },
        { program: 'KYMO-CTR', line: `10 50 2.5 45 50 2.5 45 ${colours}`, hr: 'Stojni val', en: 'Standing wave',
            look: ['Dva jednaka vala iz suprotnih krajeva: rezultanta stoji, čvorovi miruju; ravnalom izmjerite razmak čvorova, pola valne duljine.',
                'Two equal waves from the two ends: the resultant stands, its nodes keep still; measure the distance of two nodes with the ruler, half a wavelength.'] },
        { program: 'KYMO-COR', line: `10 40 2.5 45 40 1.5 45 ${colours}`, hr: 'Ista frekvencija, dvije brzine', en: 'One frequency, two speeds',
            look: ['Ista frekvencija, različite brzine (dva različita sredstva): period je isti, a sporiji val ima kraću valnu duljinu, λ = v / f.',
                'The same frequency at two speeds (two different media): the period is the same, and the slower wave has the shorter wavelength, λ = v / f.'] },
        { program: 'KYMO-COR', line: `10 50 2.5 45 -50 2.5 45 ${colours}`, hr: 'Suprotna faza', en: 'Opposite phase',
            look: ['Dva jednaka vala u suprotnoj fazi (amplituda −50): brijeg jednoga pada na dol drugoga i rezultanta stoji ravna.',
                'Two equal waves in opposite phase (amplitude −50): each crest of one falls on a trough of the other, and the resultant stays flat.'] },
        { program: 'KYMO-COR', line: `10 40 2.5 30 40 1.25 60 ${colours}`, hr: 'Dvostruka frekvencija', en: 'Twice the frequency',
            look: ['Drugi val ima dvostruku frekvenciju na istoj niti: pola valne duljine i pola perioda prvoga.',
                'Wave 2 at twice the frequency of wave 1 on the same string: half the wavelength and half the period.'] },
    ];
    if (twoWaves) {
        const set = el('fieldset', { id: 'lab-primjeri' }, words('legend', 'Primjeri iz udžbenika', 'Textbook cases'));
        const look = el('p', { id: 'lab-opis', attrs: { 'aria-live': 'polite' } });
        const list = el('div', { className: 'lab-gumbi' });
        presets.forEach((p, k) => {
            let b;
            if (p.program === program) {
                b = button(p.hr, p.en, { dataset: { preset: String(k), en: p.en } });
                b.addEventListener('click', () => {
                    shownLook = p;
                    say();
                    setLine(p.line);
                });
            } else {
                const q = new URLSearchParams({ args: p.line });
                b = words('a', `${p.hr} (${p.program})`, `${p.en} (${p.program})`, {
                    href: `${p.program}.html?${q}`, className: 'lab-poveznica', dataset: { preset: String(k) },
                });
            }
            list.append(b);
        });
        // Opened with a case's line (its link from the other page): its
        // sentence stands from the start.
        let shownLook = presets.find(p => p.program === program && p.line === openedWith) || null;
        const say = () => { look.textContent = shownLook ? kymoTekst(...shownLook.look) : ''; };
        say();
        document.addEventListener('kymojezik', say);
        set.append(list, look);
        panel.append(set);
    }

    // THE TOOLS' SWITCHES.
    const tools = el('div', { className: 'lab-gumbi', id: 'lab-alati' });
    const rulerButton = button('Ravnalo', 'Ruler', { id: 'lab-ravnalo', attrs: { 'aria-pressed': 'false' } });
    const watchButton = button('Štoperica', 'Stopwatch', { id: 'lab-stoperica', attrs: { 'aria-pressed': 'false' } });
    const hideButton = button('Sakrij mjere', 'Hide the figures', {
        id: 'lab-sakrij', attrs: { 'aria-pressed': 'false' },
        title: 'mjere i oznake perioda skrivene dok učenici ne izmjere', dataset: { enTitle: 'the figures and the period marks hidden until the pupils have measured' },
    });
    tools.append(rulerButton, watchButton, hideButton);
    panel.append(tools);
    for (const b of [rulerButton, watchButton, hideButton])
        b.addEventListener('mousedown', e => e.preventDefault());

    // THE RULER.
    const ends = [[120, 60], [320, 60]];
    const svgNs = 'http://www.w3.org/2000/svg';
    const svg = document.createElementNS(svgNs, 'svg');
    svg.setAttribute('viewBox', `0 0 ${W} ${H}`);
    svg.setAttribute('preserveAspectRatio', 'none');
    svg.setAttribute('aria-hidden', 'true');
    svg.classList.add('lab-crta');
    const lines = ['lab-podloga', 'lab-linija'].map(c => {
        const l = document.createElementNS(svgNs, 'line');
        l.setAttribute('class', c);
        l.setAttribute('vector-effect', 'non-scaling-stroke');
        svg.append(l);
        return l;
    });
    const reading = el('div', { className: 'lab-ocitanje', attrs: { 'aria-hidden': 'true' } });
    const handles = ends.map((_, k) => {
        const h = el('div', {
            className: 'lab-kraj', tabIndex: 0,
            attrs: { role: 'slider', 'aria-valuemin': '0', 'aria-valuemax': String(W), 'aria-orientation': 'horizontal' },
        });
        h.append(el('span'));
        handleEvents(h, k);
        return h;
    });
    const ruler = el('div', { className: 'lab-ravnalo', hidden: true }, svg, reading, ...handles);
    const rulerOut = el('p', { id: 'lab-ravnalo-mjera', hidden: true, attrs: { 'aria-live': 'polite' } });
    layer.append(ruler);
    panel.append(rulerOut);

    // The ruler's length in pixels of the picture.
    const rulerLength = () => Math.hypot(ends[1][0] - ends[0][0], ends[1][1] - ends[0][1]);
    function drawRuler() {
        for (const l of lines) {
            l.setAttribute('x1', ends[0][0]);
            l.setAttribute('y1', ends[0][1]);
            l.setAttribute('x2', ends[1][0]);
            l.setAttribute('y2', ends[1][1]);
        }
        const text = withReal(rulerLength(), 1);
        ends.forEach(([x, y], k) => {
            const h = handles[k];
            h.style.left = `${x * 100 / W}%`;
            h.style.top = `${y * 100 / H}%`;
            h.setAttribute('aria-label', kymoTekst(`${k + 1}. kraj ravnala`, `End ${k + 1} of the ruler`));
            h.setAttribute('aria-valuenow', String(x));
            h.setAttribute('aria-valuetext', kymoTekst(`x ${x}, y ${y}; ravnalo ${text}`, `x ${x}, y ${y}; the ruler ${text}`));
        });
        reading.style.left = `${(ends[0][0] + ends[1][0]) * 50 / W}%`;
        reading.style.top = `${(ends[0][1] + ends[1][1]) * 50 / H}%`;
        reading.textContent = text;
        const said = kymoTekst(`Ravnalo: ${text}`, `Ruler: ${text}`);
        if (rulerOut.textContent !== said)
            rulerOut.textContent = said;
    }
    function moveEnd(k, x, y) {
        ends[k] = [Math.max(0, Math.min(W, Math.round(x))), Math.max(0, Math.min(H, Math.round(y)))];
        drawRuler();
    }
    // An end: dragged, or moved with the arrows; nothing of it reaches the
    // program or the picture's taps.
    function handleEvents(h, k) {
        for (const kind of ['click', 'mousedown', 'mouseup', 'touchstart', 'touchend', 'pointerup'])
            h.addEventListener(kind, e => e.stopPropagation());
        h.addEventListener('pointerdown', e => {
            e.stopPropagation();
            e.preventDefault();
            h.setPointerCapture(e.pointerId);
            h.focus();
        });
        h.addEventListener('pointermove', e => {
            if (h.hasPointerCapture(e.pointerId)) {
                const [x, y] = picturePoint(e.clientX, e.clientY);
                moveEnd(k, x, y);
            }
        });
        h.addEventListener('keydown', e => {
            if (e.key === 'Tab')
                return;
            e.stopPropagation();
            const step = e.shiftKey ? 10 : 1;
            const d = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] }[e.key];
            if (!d)
                return;
            e.preventDefault();
            moveEnd(k, ends[k][0] + d[0], ends[k][1] + d[1]);
        });
    }
    rulerButton.addEventListener('click', () => {
        const on = ruler.hidden;
        ruler.hidden = rulerOut.hidden = !on;
        rulerButton.setAttribute('aria-pressed', String(on));
        rulerButton.classList.toggle('ukljuceno', on);
        drawRuler();
    });

    // THE STOPWATCH.
    let watchS = 0, watchGoing = false, lastNow = null, laps = [];
    const watchFace = el('div', { className: 'lab-sat', hidden: true, attrs: { 'aria-hidden': 'true' } });
    layer.append(watchFace);
    const watchOut = el('output', { id: 'lab-vrijeme', attrs: { 'aria-live': 'off' } });
    const startStop = button('Kreni', 'Start', { id: 'lab-kreni' });
    const lap = button('Krug', 'Lap', { id: 'lab-krug' });
    const nought = button('Ništa', 'Reset', { id: 'lab-nula', title: 'štoperica na 0', dataset: { enTitle: 'the stopwatch to 0' } });
    const lapList = el('ol', { id: 'lab-krugovi', attrs: { 'aria-live': 'polite' } });
    const watchPanel = el('div', { id: 'lab-sat', hidden: true, attrs: { role: 'group', 'aria-labelledby': 'lab-stoperica' } },
        watchOut, startStop, lap, nought, lapList);
    panel.append(watchPanel);
    const seconds = s => `${decimal(s, 2)} s`;
    function showWatch() {
        const t = seconds(watchS);
        if (watchOut.textContent !== t) {
            watchOut.textContent = t;
            watchFace.textContent = t;
        }
    }
    function showLaps() {
        lapList.textContent = '';
        let before = 0;
        for (const l of laps) {
            lapList.append(el('li', { textContent: kymoTekst(`${seconds(l - before)} (ukupno ${seconds(l)})`, `${seconds(l - before)} (in all ${seconds(l)})`) }));
            before = l;
        }
    }
    function setGoing(on) {
        watchGoing = on;
        startStop.textContent = on ? kymoTekst('Stani', 'Stop') : kymoTekst('Kreni', 'Start');
        startStop.dataset.hr = on ? 'Stani' : 'Kreni';
        startStop.dataset.en = on ? 'Stop' : 'Start';
    }
    startStop.addEventListener('click', () => setGoing(!watchGoing));
    lap.addEventListener('click', () => {
        laps.push(watchS);
        showLaps();
    });
    nought.addEventListener('click', () => {
        watchS = 0;
        laps = [];
        showLaps();
        showWatch();
    });
    watchButton.addEventListener('click', () => {
        const on = watchPanel.hidden;
        watchPanel.hidden = watchFace.hidden = !on;
        watchButton.setAttribute('aria-pressed', String(on));
        watchButton.classList.toggle('ukljuceno', on);
        showWatch();
    });
    // The program's time since the last refresh: the page's, at the pace's
    // factor, while the program runs unpaused.
    function tick() {
        const now = performance.now();
        if (watchGoing && lastNow !== null && kymo.running() && !kymo.paused() && !document.hidden) {
            const m = module();
            const speed = m ? m._web_lesson_speed() : 0;
            watchS += (now - lastNow) / 1000 * 2 ** speed;
        }
        lastNow = now;
        if (!watchPanel.hidden)
            showWatch();
    }

    // REAL UNITS: the string's length.
    const lengthRow = el('div', { className: 'lab-red', id: 'lab-duljina-red' },
        el('label', { htmlFor: 'lab-duljina' }, words('span', 'Duljina niti (m), od prve do zadnje točke (600 px)',
            'Length of the string (m), from its first point to its last (600 px)')),
        el('input', { id: 'lab-duljina', inputMode: 'decimal', autocomplete: 'off', className: 'lab-broj',
            attrs: { 'aria-describedby': 'lab-duljina-poruka' } }),
        el('span', { id: 'lab-duljina-poruka', className: 'poruka' }));
    panel.append(lengthRow);
    const lengthInput = lengthRow.querySelector('input');
    const lengthMessage = lengthRow.querySelector('.poruka');
    lengthInput.value = metres > 0 ? decimal(metres, 2).replace(/[.,]?0+$/, '') : '';
    lengthInput.addEventListener('input', () => {
        const t = lengthInput.value.trim().replace(',', '.');
        const m = t === '' ? 0 : /^\d*\.?\d+$|^\d+\.$/.test(t) ? Number(t) : NaN;
        if (!(m === 0 || (m >= 0.01 && m <= 1000))) {
            lengthInput.setAttribute('aria-invalid', 'true');
            lengthMessage.textContent = kymoTekst('Upišite duljinu od 0,01 do 1000 m, ili ništa za same piksele.',
                'Enter a length from 0.01 to 1000 m, or nothing for pixels alone.');
            return;
        }
        lengthInput.removeAttribute('aria-invalid');
        lengthMessage.textContent = '';
        metres = m;
        remember(lengthKey, m > 0 ? String(m) : null);
        toModule();
        drawRuler();
        units();
    });
    // The program takes the length with its driver file at each start, and
    // at once while it runs.
    kymo.driverLine(() => metres > 0 ? `length = ${Number(metres.toFixed(4))}\n` : '');
    function toModule() {
        const m = module();
        if (m)
            m._web_lesson_length(metres);
    }

    // What the sliders' values are in real units, and the figures of the
    // waves beside v and Ni (hidden with the figures).
    function units() {
        if (!twoWaves)
            return;
        const m = module();
        const ready = m !== null;
        const fs = ready ? m._web_lesson_frame_seconds() : 0;
        const key = `${ready ? m._web_lesson_said() : ''} ${fs} ${metres} ${kymoJezik()} ${hidden}`;
        if (key === unitsKey)
            return;
        unitsKey = key;
        for (const s of sliders) {
            let t = '';
            const v = Number(field(s).value.trim().replace(/,/g, '.'));
            if (s.length && metres > 0 && Number.isFinite(v))
                t = `= ${real(Math.abs(v))}`;
            const k = s.speed ?? s.frequency;
            if (k !== undefined && ready && fs > 0 && !hidden) {
                const T = m._web_lesson_period(k), lambda = m._web_lesson_wavelength(k);
                if (T > 0) {
                    const f = 1 / (T * fs);
                    if (s.speed !== undefined) {
                        t = `${decimal(lambda * f, 1)} px/s`;
                        if (metres > 0)
                            t += ` = ${decimal(lambda * f * metres / 600, digits(lambda * f * metres / 600))} m/s`;
                    } else {
                        t = `f = ${decimal(f, digits(f))} Hz`;
                    }
                }
            }
            if (s.out.textContent !== t)
                s.out.textContent = t;
        }
    }

    // MEASURE FIRST: the figures, the chart's period marks and the lab's
    // own figures hidden.
    const hideKey = 'kymo-mjere-skrivene';
    function setHidden(on) {
        hidden = on;
        remember(hideKey, on ? '1' : null);
        document.body.classList.toggle('mjere-skrivene', on);
        if (figuresLine)
            figuresLine.hidden = on;
        hideButton.setAttribute('aria-pressed', String(on));
        hideButton.classList.toggle('ukljuceno', on);
        units();
        kymo.tell();
    }
    hideButton.addEventListener('click', () => setHidden(!hidden));
    kymo.statusNote(() => hidden ? kymoTekst('Mjere su skrivene („Sakrij mjere”).',
        'The figures are hidden (“Hide the figures”).') : '');
    setHidden(remembered(hideKey) === '1');

    document.addEventListener('kymojezik', () => {
        drawRuler();
        showLaps();
        setGoing(watchGoing);
        if (twoWaves)
            for (const s of sliders)
                mirror(s);
        mirrorWarnings();
        unitsKey = '';
        units();
    });

    let lengthSaid = null;
    kymo.everyRefresh(() => {
        tick();
        // A new run takes the length with its driver file; one set meanwhile
        // (before the module was ready) goes to it here.
        const m = module();
        if (m && m !== lengthSaid) {
            lengthSaid = m;
            toModule();
        }
        units();
    });

    kymoJezici.apply(panel);
    kymoJezici.apply(layer);
    place();
    drawRuler();
    showWatch();
    setGoing(false);

    return {
        // The ruler's ends in the picture's coordinates, and its reading.
        ends: () => ends.map(e => e.slice()),
        length: rulerLength,
        reading: () => rulerOut.textContent,
        seconds: () => watchS,
        metres: () => metres,
        hidden: () => hidden,
    };
})();
