// The lesson's tools on a program's page, around the picture and never in
// it: the line of figures under the picture (wavelength, period, frequency
// and speed of each wave, and what else the program has, as the frame works
// them out: Croatian with a decimal comma, or English with a point), and the
// chart of one point of the string over the last seconds.
//
// Picking the point: the button "Točka" switches taps and clicks on the
// picture to picking, until it is pressed again; each tap then picks the
// point of the string nearest to it (from left to right: the columns of the
// points are p x 600 / segments + 20), and a tap elsewhere picks another.
// With the button off, a tap on the picture is what it always is.
//
// The chart draws the displacement of that point in each frame shown, from
// the samples that the frame hands the layer (web_lesson_sample), newest on
// the right, the rest line across, and a mark every period back from the
// newest frame (wave 1's, and wave 2's when it has another); so a class sees
// that the point only moves up and down, with the wave's period, and that a
// node of a standing wave stands still. While the figures are hidden (the
// lab's "Measure first", lab.js: the body's class mjere-skrivene) the chart
// has no period marks.
'use strict';

const kymoLesson = (() => {
    const program = document.body.dataset.program;
    const line = document.getElementById('mjere');
    const chart = document.getElementById('grafikon');
    const caption = document.getElementById('grafikon-opis');
    const pickButton = document.getElementById('tocka');
    const box = document.getElementById('zaslon');
    const canvas = document.getElementById('slika');
    const factor = document.getElementById('brzina');
    if (!line || !chart || program === 'UPUTE')
        return null;
    // The chart's canvas is drawn on only once a point is charted: until
    // then its background shows the empty chart, and the page has no second
    // canvas to bring to the screen at each refresh.
    let ctx = null;
    const decoder = new TextDecoder();
    const seconds = 6;        // the chart's span when the pace is known
    const unpacedSpan = 420;  // frames, when it is not

    let picking = false;
    let point = -1;           // the point charted; -1 none
    let shownText = null;
    let textKey = '';        // what the text was read for: figures, factor, language
    let chartKey = '';       // what the chart was drawn for: rows, point, factor, language
    let data = [];            // the chart's samples, oldest first (null: none)

    const hidden = () => document.body.classList.contains('mjere-skrivene');
    const english = () => typeof kymoJezik === 'function' && kymoJezik() === 'en';
    const text = (hr, en) => english() ? en : hr;
    const decimal = (v, d) => {
        const s = v.toFixed(d);
        return english() ? s : s.replace('.', ',');
    };

    // The module of the program while it runs; once it has ended its
    // figures and samples stay as they were last read.
    let last = null;
    function module() {
        const m = kymo.module();
        return kymo.running() && m && m._web_lesson_text && m.HEAPU8 ? m : null;
    }

    function cString(m, at) {
        let end = at;
        while (m.HEAPU8[end] !== 0)
            end++;
        return decoder.decode(m.HEAPU8.subarray(at, end));
    }

    function setPicking(on) {
        picking = on;
        if (pickButton) {
            pickButton.classList.toggle('ukljuceno', on);
            pickButton.setAttribute('aria-pressed', on ? 'true' : 'false');
        }
        box.classList.toggle('biranje', on);
    }

    // The point of the string nearest to a place on the picture.
    function nearest(clientX) {
        const m = module();
        const points = m ? m._web_lesson_points() : 0;
        const r = canvas.getBoundingClientRect();
        if (points < 2 || r.width === 0)
            return -1;
        const x = (clientX - r.left) * 640 / r.width;
        const segments = points - 1;
        const p = Math.round((x - 20) * segments / 600);
        return Math.max(0, Math.min(segments, p));
    }

    // Taps on the picture pick a point while picking is on, and go no
    // further.
    box.addEventListener('click', e => {
        if (!picking)
            return;
        e.stopImmediatePropagation();
        e.preventDefault();
        point = nearest(e.clientX);
        chartKey = '';
    }, true);
    for (const kind of ['pointerdown', 'pointerup', 'mousedown', 'mouseup', 'touchstart', 'touchend'])
        box.addEventListener(kind, e => {
            if (picking)
                e.stopImmediatePropagation();
        }, true);
    if (pickButton) {
        pickButton.addEventListener('mousedown', e => e.preventDefault());
        pickButton.addEventListener('click', () => setPicking(!picking));
    }
    // The buttons of the lesson's keys (Korak, Sporije, Brže, Snimi) hand
    // their keys to the program's device, as the page's own buttons do.
    for (const b of document.querySelectorAll('#alati [data-key]')) {
        b.addEventListener('mousedown', e => e.preventDefault());
        b.addEventListener('click', () => kymo.press(b.dataset.key));
    }

    // The samples of the point over the chart's span, oldest first.
    function samples(m) {
        const fs = m._web_lesson_frame_seconds();
        const span = fs > 0 ? Math.min(1000, Math.max(50, Math.round(seconds / fs))) : unpacedSpan;
        const rows = Math.min(m._web_lesson_rows(), span);
        const r = [];
        for (let ago = rows - 1; ago >= 0; ago--) {
            const s = m._web_lesson_sample(ago, point);
            r.push(s === -32768 ? null : s);
        }
        return { values: r, span, fs };
    }

    // The caption, touched only when its words change.
    function say(t) {
        if (caption.textContent !== t)
            caption.textContent = t;
    }

    function draw(m) {
        const w = chart.width, h = chart.height, mid = h / 2, scale = (h / 2 - 4) / 110;
        if (point < 0 || !m) {
            if (ctx)
                ctx.clearRect(0, 0, w, h);
            data = [];
            say(text('Uključi „Točka” i dodirni nit: ovdje se crta pomak te točke.',
                'Switch “Point” on and tap the string: the chart shows how that point moves.'));
            return;
        }
        ctx = ctx || chart.getContext('2d');
        ctx.fillStyle = '#000';
        ctx.fillRect(0, 0, w, h);
        ctx.strokeStyle = '#555';
        ctx.lineWidth = 1;
        ctx.beginPath();
        ctx.moveTo(0, mid + 0.5);
        ctx.lineTo(w, mid + 0.5);
        ctx.stroke();
        const { values, span, fs } = samples(m);
        data = values;
        const dx = w / span, x0 = w - values.length * dx;
        // A mark every period, back from the newest frame.
        const colours = ['#f55', '#88f'];
        const periods = hidden() ? [] : [m._web_lesson_period(0), m._web_lesson_period(1)];
        const marks = [];
        periods.forEach((T, k) => {
            if (!(T > 0) || (k === 1 && Math.abs(T - periods[0]) < 1e-9))
                return;
            marks.push('T = ' + (fs > 0 ? decimal(T * fs, 2) + ' s'
                : decimal(T, 1) + text(' kadrova', ' frames')));
            ctx.strokeStyle = colours[k];
            ctx.setLineDash([3, 3]);
            ctx.beginPath();
            for (let f = 0; f < span; f += T) {
                const x = Math.round(w - f * dx) - 0.5;
                ctx.moveTo(x, 0);
                ctx.lineTo(x, h);
            }
            ctx.stroke();
            ctx.setLineDash([]);
        });
        ctx.strokeStyle = '#fff';
        ctx.lineWidth = 2;
        ctx.beginPath();
        let on = false;
        values.forEach((s, i) => {
            if (s === null) {
                on = false;
                return;
            }
            const x = x0 + (i + 0.5) * dx, y = mid - s * scale;
            if (on)
                ctx.lineTo(x, y);
            else
                ctx.moveTo(x, y);
            on = true;
        });
        ctx.stroke();
        const spanText = fs > 0 ? decimal(span * fs, 1) + ' s' : span + text(' kadrova', ' frames');
        say(text(`Točka ${point}: pomak u zadnjih ${spanText}`,
            `Point ${point}: its displacement over the last ${spanText}`) +
            (marks.length ? `; ${text('crtkano svaki period', 'dashed every period')} (${marks.join(', ')})` : ''));
    }

    function update() {
        const m = module();
        if (!m && kymo.running())
            return; // not started yet
        if (m) {
            last = m;
            // The pace's factor, beside its buttons; nothing at 1.
            const speed = m._web_lesson_speed();
            const f = ['⅛×', '¼×', '½×', '', '2×'][speed + 3] || '';
            if (factor && factor.textContent !== f)
                factor.textContent = f;
            // Read and drawn again only when something they show has changed.
            const lang = english() ? 1 : 0;
            const tk = `${m._web_lesson_said()} ${speed} ${lang}`;
            if (tk !== textKey) {
                textKey = tk;
                const t = cString(m, m._web_lesson_text(lang));
                if (t !== shownText) {
                    line.textContent = t;
                    shownText = t;
                }
            }
            const ck = `${point < 0 ? '' : m._web_lesson_rows()} ${point} ${speed} ${lang} ${hidden()}`;
            if (ck !== chartKey) {
                chartKey = ck;
                draw(m);
            }
        } else if (last) {
            last = null; // ended: the chart and the figures stay
        }
    }
    kymo.everyRefresh(update);

    return {
        // The chart's samples of the point, oldest first, and the point.
        samples: () => data.slice(),
        point: () => point,
        picking: () => picking,
    };
})();
