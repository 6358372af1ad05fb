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
// the right, with its axes labelled (the displacement in px, the time in s
// back from now, or in frames unpaced), the rest line across, and a mark
// every period back from the newest frame (wave 1's, and wave 2's when it
// has another); so a class sees that the point only moves up and down,
// with the wave's period, and that a node of a standing wave stands still.
// Its span is 6 s, or the longer of two periods and the beat period, up to
// 20 s. The point charted is marked over the picture, on the page and
// never in the picture's pixels; until a point is chosen a one-line hint
// stands in place of the chart. While the figures are hidden (the lab's
// "Measure first", lab.js: the body's class mjere-skrivene) the chart has no
// period marks.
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
    // The chart's canvas is shown and drawn on only once a point is
    // charted: until then the hint stands in its place, and the page has
    // no second canvas to bring to the screen at each refresh.
    let ctx = null;
    const decoder = new TextDecoder();
    const seconds = 6, longest = 20; // the chart's span when the pace is known, s
    const unpacedSpan = 420;         // frames, when it is not
    // The mark of the point charted, over the picture.
    const mark = document.createElement('div');
    mark.id = 'tocka-znak';
    mark.hidden = true;
    mark.setAttribute('aria-hidden', 'true');
    box.appendChild(mark);
    chart.hidden = true;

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

    // The span of the chart in frames: 6 s, or the longer of two periods
    // and the beat period, up to 20 s (and the frames the layer keeps).
    // While the figures are hidden, 20 s, which tells none of them.
    function spanOf(m, fs) {
        const frames = hidden() ? (fs > 0 ? longest / fs : 2048)
            : Math.max(2 * m._web_lesson_period(0), 2 * m._web_lesson_period(1), m._web_lesson_beat());
        if (!(fs > 0))
            return Math.min(2048, Math.max(unpacedSpan, Math.ceil(frames)));
        const s = Math.min(longest, Math.max(seconds, Math.ceil(frames * fs)));
        return Math.min(2048, Math.max(50, Math.round(s / fs)));
    }

    // The samples of the point over the chart's span, oldest first.
    function samples(m) {
        const fs = m._web_lesson_frame_seconds();
        const span = spanOf(m, fs);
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

    // The mark of the point over the picture: a line down the picture at
    // the point's column (p x 600 / segments + 20 of 640).
    function placeMark(m) {
        const points = m ? m._web_lesson_points() : 0;
        mark.hidden = point < 0 || points < 2;
        if (mark.hidden)
            return;
        const column = Math.trunc(point * 600 / (points - 1)) + 20 + 0.5;
        const left = canvas.offsetLeft + canvas.offsetWidth * column / 640;
        mark.style.left = `${left}px`;
        mark.style.top = `${canvas.offsetTop}px`;
        mark.style.height = `${canvas.offsetHeight}px`;
    }
    window.addEventListener('resize', () => placeMark(last || module()));

    // Steps of 1, 2 or 5 times a power of ten, at least `least` apart.
    function tick(least) {
        const p = Math.pow(10, Math.floor(Math.log10(least)));
        return [1, 2, 5, 10].map(k => k * p).find(v => v >= least);
    }

    function draw(m) {
        placeMark(m);
        if (point < 0 || !m) {
            chart.hidden = true;
            data = [];
            say(text('Grafikon: uključi „Točka” i dodirni nit.',
                'Chart: switch “Point” on and tap the string.'));
            return;
        }
        chart.hidden = false;
        // The canvas as large as it stands on the page, in device pixels.
        const ratio = window.devicePixelRatio || 1;
        const cw = Math.max(1, Math.round(chart.clientWidth * ratio));
        const ch = Math.max(1, Math.round(chart.clientHeight * ratio));
        if (chart.width !== cw || chart.height !== ch) {
            chart.width = cw;
            chart.height = ch;
        }
        ctx = ctx || chart.getContext('2d');
        ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
        const W = chart.clientWidth, H = chart.clientHeight;
        const font = 12;
        ctx.font = `${font}px sans-serif`;
        // The plot: right of the displacement's numbers, above the time's.
        const left = 40, right = W - 6, top = font + 6, bottom = H - font - 8;
        const mid = (top + bottom) / 2, scale = (bottom - top) / 2 / 110;
        ctx.fillStyle = '#000';
        ctx.fillRect(0, 0, W, H);
        const { values, span, fs } = samples(m);
        data = values;
        const dx = (right - left) / span;
        // The displacement's axis, px: the rest line and every 50 px.
        ctx.fillStyle = '#ccc';
        ctx.textBaseline = 'middle';
        ctx.textAlign = 'right';
        ctx.lineWidth = 1;
        for (const v of [-100, -50, 0, 50, 100]) {
            const y = Math.round(mid - v * scale) + 0.5;
            ctx.strokeStyle = v === 0 ? '#777' : '#333';
            ctx.beginPath();
            ctx.moveTo(left, y);
            ctx.lineTo(right, y);
            ctx.stroke();
            ctx.fillText(String(v).replace('-', '−'), left - 4, y);
        }
        ctx.textAlign = 'left';
        ctx.textBaseline = 'top';
        ctx.fillText(text('pomak / px', 'displacement / px'), 2, 2);
        // The time's axis under the plot: s (or frames) back from now.
        const unit = fs > 0 ? fs : 1;
        const step = tick(span * unit / 8);
        ctx.textAlign = 'center';
        ctx.strokeStyle = '#777';
        for (let t = 0; t <= span * unit + 1e-9; t += step) {
            const x = Math.round(right - t / unit * dx) + 0.5;
            ctx.beginPath();
            ctx.moveTo(x, bottom);
            ctx.lineTo(x, bottom + 4);
            ctx.stroke();
            if (x > left + 14)
                ctx.fillText(t === 0 ? '0' : '−' + decimal(t, step < 1 ? 1 : 0), x, bottom + 5);
        }
        ctx.textAlign = 'left';
        ctx.fillText(fs > 0 ? text('t / s', 't / s') : text('kadrovi', 'frames'), 2, bottom + 5);
        // A mark every period, back from the newest frame.
        const colours = ['#f77', '#99f'];
        const periods = hidden() ? [] : [m._web_lesson_period(0), m._web_lesson_period(1)];
        const marks = [];
        ctx.save();
        ctx.beginPath();
        ctx.rect(left, top, right - left, bottom - top);
        ctx.clip();
        periods.forEach((T, k) => {
            if (!(T > 0) || (k === 1 && Math.abs(T - periods[0]) < 1e-9))
                return;
            marks.push('T = ' + (fs > 0 ? decimal(T * fs, 2) + ' s'
                : decimal(T, 1) + text(' kadrova', ' frames')));
            ctx.strokeStyle = colours[k];
            ctx.setLineDash([4, 4]);
            ctx.beginPath();
            for (let f = 0; f < span; f += T) {
                const x = Math.round(right - f * dx) - 0.5;
                ctx.moveTo(x, top);
                ctx.lineTo(x, bottom);
            }
            ctx.stroke();
            ctx.setLineDash([]);
        });
        ctx.strokeStyle = '#fff';
        ctx.lineWidth = 2;
        ctx.beginPath();
        const x0 = right - values.length * dx;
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
        ctx.restore();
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
