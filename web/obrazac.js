// The form of the two-wave programs: the twelve numbers and the title make
// the line, which starting it puts into the address. Each field is checked
// as the program reads it (like atol and atof, a decimal comma read as a
// point) and refused where the program would refuse it, with the program's
// own words beside the field; where the program would draw what the pupils
// cannot make sense of, a warning says why. The colours are the 16 of the
// palette, to pick from.
//
// Loaded on the pages of KYMO-COR and KYMO-CTR alone, before kymo.js, which
// calls kymoObrazac once: it gives back line() (the form's line), check()
// (marks the fields; true when the program takes the line) and refused()
// (the program has refused the line of the address).
'use strict';

function kymoObrazac(program, split, address) {
    const details = document.getElementById('obrazac');
    const form = document.getElementById('parametri');
    const fields = Array.from(form.querySelectorAll('input[name="p"]'));
    const title = form.querySelector('input[name="naslov"]');
    const warnings = document.getElementById('upozorenja');
    const lineOut = document.getElementById('redak');

    // The palette of the graphics mode, its 6-bit levels widened to 8 bits,
    // and the colours' names.
    const levels = { 0: 0, 21: 85, 42: 170, 63: 255 };
    const ega = [
        [0, 0, 0], [0, 0, 42], [0, 42, 0], [0, 42, 42], [42, 0, 0], [42, 0, 42],
        [42, 21, 0], [42, 42, 42], [21, 21, 21], [21, 21, 63], [21, 63, 21], [21, 63, 63],
        [63, 21, 21], [63, 21, 63], [63, 63, 21], [63, 63, 63],
    ];
    const names = [
        ['crna', 'black'], ['plava', 'blue'], ['zelena', 'green'], ['tirkizna', 'cyan'],
        ['crvena', 'red'], ['ljubičasta', 'magenta'], ['smeđa', 'brown'], ['svijetlosiva', 'light grey'],
        ['tamnosiva', 'dark grey'], ['svijetloplava', 'light blue'], ['svijetlozelena', 'light green'],
        ['svijetlotirkizna', 'light cyan'], ['svijetlocrvena', 'light red'],
        ['svijetloljubičasta', 'light magenta'], ['žuta', 'yellow'], ['bijela', 'white'],
    ];

    // A number as the program reads it: the text read (its part that
    // makes the number) and the value, or null when no number starts it.
    const space = '[ \\t\\n\\v\\f\\r]*';
    const wholeRe = new RegExp(`^${space}([+-]?\\d+)`);
    const decimalRe = new RegExp(`^${space}([+-]?(?:0x(?:[0-9a-f]+\\.?[0-9a-f]*|\\.[0-9a-f]+)(?:p[+-]?\\d+)?|` +
        'inf(?:inity)?|nan|(?:\\d+\\.?\\d*|\\.\\d+)(?:e[+-]?\\d+)?))', 'i');
    function whole(text) {
        const m = wholeRe.exec(text);
        if (!m)
            return null;
        // strtol of the browser build's 32-bit long stops at its ends.
        const n = Math.max(-2147483648, Math.min(2147483647, Number(m[1])));
        return { read: m[0], value: n };
    }
    function decimal(text) {
        const m = decimalRe.exec(text);
        if (!m)
            return null;
        const s = m[1].toLowerCase();
        let v;
        if (s.endsWith('nan'))
            v = NaN;
        else if (/inf/.test(s))
            v = s[0] === '-' ? -Infinity : Infinity;
        else if (/0x/.test(s)) {
            // Hexadecimal, as strtod reads it: digits, a point, a power of 2.
            const [, sign, digits, power] = /^([+-]?)0x([0-9a-f.]*)(?:p([+-]?\d+))?$/.exec(s);
            const [int, frac = ''] = digits.split('.');
            v = (parseInt(int || '0', 16) + (frac ? parseInt(frac, 16) / 16 ** frac.length : 0)) *
                2 ** Number(power || 0) * (sign === '-' ? -1 : 1);
        } else
            v = Number(s);
        return { read: m[0], value: Math.fround(v) };
    }
    const low8 = n => (n << 24) >> 24;
    const low16 = n => (n << 16) >> 16;
    const fmt = x => String(x).replace('.', kymoJezik() === 'hr' ? ',' : '.');

    // The fields: how each is read, and what the program refuses in it.
    const decimals = [1, 2, 3, 4, 5, 6];
    const norm = f => f.value.trim().replace(/,/g, '.');

    // Each refusal: the program's Croatian words, their gloss, and the
    // program's English words (its language = en).
    const finite = ['amplitude, brzine i frekvencije moraju biti konačni brojevi',
        'amplitudes, speeds and frequencies must be finite numbers',
        'amplitudes, speeds and frequencies must be finite numbers'];
    function refusal(i, v) {
        if (i === 10 && (low16(v) < 1 || low16(v) > 54))
            return ['broj segmenata mora biti između 1 i 54', 'the segments must be from 1 to 54',
                'the number of segments must be between 1 and 54'];
        if (i === 11 && low16(v) !== 1 && low16(v) !== 3)
            return ['debljina niti mora biti 1 ili 3', 'the thickness must be 1 or 3',
                'the thickness of the string must be 1 or 3'];
        if (!decimals.includes(i))
            return null;
        if (!Number.isFinite(v))
            return finite;
        const kind = (i - 1) % 3;
        if (kind === 0 && Math.abs(v) >= 32768)
            return ['amplituda mora po iznosu biti manja od 32768', 'an amplitude must be below 32768 either way',
                'the amplitude must be less than 32768 either way'];
        if (kind === 1 && v === 0)
            return ['brzina vala ne smije biti 0', 'a speed must not be 0', 'the speed of a wave must not be 0'];
        if (kind === 1 && Math.abs(v) < Math.fround(1e-30))
            return ['brzina vala mora po iznosu biti barem 1e-30', 'a speed must be at least 1e-30 either way',
                'the speed of a wave must be at least 1e-30 either way'];
        if (kind === 2 && Math.abs(v) > Math.fround(1e30))
            return ['frekvencija mora po iznosu biti najviše 1e30', 'a frequency must be at most 1e30 either way',
                'the frequency must be at most 1e30 either way'];
        return null;
    }

    // The message beside a field: the program's own words in the picture's
    // language (the Croatian with an English gloss on an English page that
    // keeps the Croatian original), or the form's.
    function mark(f, words, own) {
        const out = document.getElementById(f.id + '-poruka');
        out.textContent = '';
        if (!words) {
            f.removeAttribute('aria-invalid');
            return;
        }
        f.setAttribute('aria-invalid', 'true');
        if (own) {
            out.textContent = kymoTekst(words[0], words[1]);
            return;
        }
        const said = document.createElement('span');
        const english = kymoSlika() === 'en';
        said.lang = english ? 'en' : 'hr';
        said.textContent = `${program}: ${english ? words[2] : words[0]}`;
        out.append(said);
        if (kymoJezik() === 'en' && !english)
            out.append(` (${words[1]})`);
    }

    function warn(hr, en, fix) {
        const p = document.createElement('p');
        p.textContent = kymoTekst(hr, en);
        if (fix) {
            const b = document.createElement('button');
            b.type = 'button';
            b.textContent = fix.label;
            b.addEventListener('click', fix.act);
            p.append(b);
        }
        warnings.append(p);
    }

    // Checks every field; true when the program takes the line.
    function check() {
        let good = true;
        const values = [];
        fields.forEach((f, i) => {
            const text = norm(f);
            const read = decimals.includes(i) ? decimal(text) : whole(text);
            values[i] = read ? read.value : null;
            if (text === '' || /\s/.test(text) || !read) {
                good = false;
                mark(f, text === '' || !read ? ['Upišite broj.', 'Enter a number.']
                    : ['Upišite jedan broj, bez razmaka.', 'Enter one number, without blanks.'], true);
                return;
            }
            const no = refusal(i, read.value);
            if (no)
                good = false;
            mark(f, no, false);
        });
        warnings.textContent = '';
        fields.forEach((f, i) => {
            const text = norm(f), read = decimals.includes(i) ? decimal(text) : whole(text);
            if (read && read.read.trim() !== text && !f.hasAttribute('aria-invalid'))
                warn(`${labelOf(f)}: program čita samo ${read.read.trim()}, ostatak „${text.slice(read.read.length)}” zanemaruje.`,
                    `${labelOf(f)}: the program reads only ${read.read.trim()} and ignores the rest, “${text.slice(read.read.length)}”.`);
        });
        const [, A1, v1, Ni1, A2, v2, Ni2] = values;
        const ok = i => values[i] !== null && !fields[i].hasAttribute('aria-invalid');
        for (const [i, n] of [[3, 1], [6, 2]])
            if (ok(i) && !Number.isInteger(values[i]))
                warn(`Frekvencija ${n}. vala (${fmt(values[i])}) nije cijeli broj. Program u svakom kadru okreće fazu ` +
                    'vala za frekvenciju × 6,28, a vidi se samo ostatak do punih krugova: uz cijeli broj to je malo ' +
                    'manje od punih krugova i val polagano putuje od izvora; inače val može titrati na mjestu, ' +
                    'trzati se ili putovati unatrag.',
                `The frequency of wave ${n} (${fmt(values[i])}) is not a whole number. Each frame the program turns ` +
                    'the phase by the frequency × 6.28, and only what is left over full turns shows: with a whole ' +
                    'number that is a little less than full turns and the wave moves slowly away from its source; ' +
                    'otherwise it may shake on the spot, jerk or run backwards.');
        if (ok(1) && ok(4) && Math.abs(A1) + Math.abs(A2) > 108)
            warn(`Zbroj amplituda (${fmt(Math.abs(A1) + Math.abs(A2))}) veći je od 108: rezultanta može izaći iz ` +
                'sivog polja niti i ostaviti sive tragove po zaslonu.',
            `The amplitudes add up to ${fmt(Math.abs(A1) + Math.abs(A2))}, more than 108: the resultant can leave ` +
                'the grey panel of the string and leave grey traces on the screen.');
        if ([2, 3, 5, 6].every(ok) && Number.isInteger(Ni1) && Number.isInteger(Ni2) && Ni1 !== 0 && Ni2 !== 0) {
            const s1 = v1 * Ni1, s2 = v2 * Ni2;
            if (Math.abs(s1 - s2) > 0.01 * Math.max(Math.abs(s1), Math.abs(s2))) {
                const fix = String(Number((v1 * Ni1 / Ni2).toFixed(3)));
                warn('Ova dva vala ne putuju jednako brzo, a na jednoj niti svi valovi putuju istom brzinom ' +
                    `(brzina × frekvencija: ${fmt(Number(s1.toFixed(3)))} i ${fmt(Number(s2.toFixed(3)))}). ` +
                    `Za istu nit brzina 2. vala treba biti brzina 1. vala × frekvencija 1. vala / frekvencija 2. vala = ${fmt(fix)}.`,
                'These two waves do not travel equally fast, but on one string every wave travels at the same ' +
                    `speed (speed × frequency: ${fmt(Number(s1.toFixed(3)))} and ${fmt(Number(s2.toFixed(3)))}). ` +
                    `For one string the speed of wave 2 should be the speed of wave 1 × frequency 1 / frequency 2 = ${fix}.`,
                {
                    label: kymoTekst(`Brzina 2. vala = ${fmt(fix)}`, `Speed of wave 2 = ${fix}`),
                    act: () => { fields[5].value = fix; changed(); fields[5].focus(); },
                });
            }
        }
        for (const [i, n] of [[7, 1], [8, 2], [9, 3]])
            if (ok(i) && (low8(values[i]) & 15) === 7)
                warn(`${labelOf(fields[i])}: boja 7 je boja sivog polja niti, pa se ${n === 3 ? 'rezultanta' : n + '. val'} na njemu ne vidi.`,
                    `${labelOf(fields[i])}: colour 7 is the colour of the grey panel, so ${n === 3 ? 'the resultant' : 'wave ' + n} cannot be seen on it.`);
        if (title.value.length > 54)
            warn(`Naslov ima ${title.value.length} znakova; program prikazuje prvih 54.`,
                `The title has ${title.value.length} characters; the program shows the first 54.`);
        lineOut.textContent = program + ' ' + line();
        return good;
    }

    function labelOf(f) {
        return form.querySelector(`label[for="${f.id}"]`).textContent;
    }

    function line() {
        const words = fields.map(norm);
        if (title.value !== '')
            words.push('"' + title.value.replace(/"/g, '') + '"');
        return words.join(' ');
    }

    // The swatches of a colour field, kept in step with its number.
    const swatches = [];
    fields.slice(7, 10).forEach((f, k) => {
        const group = document.createElement('div');
        group.className = 'paleta';
        group.setAttribute('role', 'radiogroup');
        group.setAttribute('aria-labelledby', form.querySelector(`label[for="${f.id}"]`).id = f.id + '-ime');
        const radios = ega.map((rgb, c) => {
            const l = document.createElement('label');
            l.className = 'uzorak';
            const r = document.createElement('input');
            r.type = 'radio';
            r.name = 'boja' + k;
            r.value = String(c);
            r.dataset.enLabel = `${c} ${names[c][1]}`;
            r.setAttribute('aria-label', `${c} ${names[c][0]}`);
            const s = document.createElement('span');
            s.style.background = `rgb(${rgb.map(v => levels[v]).join(',')})`;
            s.title = `${c} ${names[c][0]}`;
            s.dataset.enTitle = `${c} ${names[c][1]}`;
            l.append(r, s);
            group.append(l);
            r.addEventListener('change', () => { f.value = r.value; changed(); });
            return r;
        });
        f.parentElement.append(group);
        swatches.push([f, radios]);
    });
    function pick() {
        for (const [f, radios] of swatches) {
            const read = whole(norm(f));
            const c = read ? low8(read.value) & 15 : -1;
            radios.forEach((r, i) => { r.checked = i === c; });
        }
    }
    function changed() {
        pick();
        check();
    }

    const given = split(address.get('args') || '');
    if (given.length >= 12) {
        fields.forEach((f, i) => { f.value = given[i]; });
        title.value = given.length > 12 ? given[12] : '';
    }
    kymoJezici.apply(form);
    form.addEventListener('input', changed);
    form.addEventListener('submit', e => {
        e.preventDefault();
        if (!check()) {
            form.querySelector('[aria-invalid="true"]').focus();
            return;
        }
        const next = new URLSearchParams(location.search);
        next.set('args', line());
        location.search = next.toString();
    });
    pick();
    if (!check() && address.has('args'))
        details.open = true;

    return {
        line,
        check,
        // The program has refused the line: the form opens on it.
        refused() {
            details.open = true;
        },
    };
}
