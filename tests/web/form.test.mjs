// The form of KYMO-COR and KYMO-CTR: each field read as the program reads
// it, a decimal comma as a point; a field that the program would refuse is
// marked (aria-invalid) with the program's own words beside it, and the
// line does not start; warnings where the program would show what pupils
// cannot make sense of, one of them with its fix; the colours as swatches
// of the palette.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
    test, example, startBrowser, stopBrowser, openPage, closePage, untilWaiting, untilEnded, pageAddress, together,
} from './common.mjs';

let env;
before(async () => { env = await startBrowser(); });
after(async () => { await stopBrowser(env); });

// The tests one after another would leave the browser idle while each
// waits on its page: they go pagesAtOnce at a time (common.mjs).
together('form', () => {
    // The form of the example line, opened.
    async function form(name = 'KYMO-COR', options) {
        const page = await openPage(env, `${name}.html`, options);
        await untilWaiting(page);
        await page.click('#obrazac summary');
        return page;
    }
    const marks = page => page.$$eval('#parametri input[name]', fs => fs.filter(f => f.getAttribute('aria-invalid') === 'true')
        .map(f => [f.id, document.getElementById(f.id + '-poruka').textContent]));
    const warnings = page => page.$$eval('#upozorenja p', ps => ps.map(p => p.textContent));

    // Field (p1 to p12 in the order of the line, p13 the title), its text, and
    // what the form says beside it: the program's refusal, the form's own
    // words for what is no number, or nothing. Whole numbers keep their low 16
    // bits as the program keeps them (65590 is 54, 65539 is 3); decimals are
    // read as strtod reads them, hexadecimal too (2^101 is 2.5e30, 2^99 6.3e29).
    const fields = [
        ['p11', '99', 'KYMO-COR: broj segmenata mora biti između 1 i 54'],
        ['p11', '0', 'KYMO-COR: broj segmenata mora biti između 1 i 54'],
        ['p11', '54', null],
        ['p11', '65590', null],
        ['p11', '65536', 'KYMO-COR: broj segmenata mora biti između 1 i 54'],
        ['p12', '2', 'KYMO-COR: debljina niti mora biti 1 ili 3'],
        ['p12', '1', null],
        ['p12', '65539', null],
        ['p3', '0', 'KYMO-COR: brzina vala ne smije biti 0'],
        ['p6', '1e-31', 'KYMO-COR: brzina vala mora po iznosu biti barem 1e-30'],
        ['p3', '-1e-31', 'KYMO-COR: brzina vala mora po iznosu biti barem 1e-30'],
        ['p2', '32768', 'KYMO-COR: amplituda mora po iznosu biti manja od 32768'],
        ['p5', '-40000', 'KYMO-COR: amplituda mora po iznosu biti manja od 32768'],
        ['p2', '32767', null],
        ['p4', '1e31', 'KYMO-COR: frekvencija mora po iznosu biti najviše 1e30'],
        ['p4', '0x1p101', 'KYMO-COR: frekvencija mora po iznosu biti najviše 1e30'],
        ['p4', '0x1p99', null],
        ['p7', '1e39', 'KYMO-COR: amplitude, brzine i frekvencije moraju biti konačni brojevi'],
        ['p5', 'inf', 'KYMO-COR: amplitude, brzine i frekvencije moraju biti konačni brojevi'],
        ['p6', 'nan', 'KYMO-COR: amplitude, brzine i frekvencije moraju biti konačni brojevi'],
        ['p3', '2,5', null],
        ['p2', '', 'Upišite broj.'],
        ['p2', '1 0', 'Upišite jedan broj, bez razmaka.'],
        // What the program would read otherwise than it was typed: a quote
        // joins the field with the rest of the line, which leaves the program
        // too few parameters; a number read only as far as it goes; no number,
        // which it reads as 0.
        ['p2', '5"0', 'KYMO-COR: premalo parametara'],
        ['p1', '"10', 'KYMO-COR: premalo parametara'],
        ['p12', '"3', 'KYMO-COR: program dobiva „3”'],
        ['p5', '5"', 'KYMO-COR: premalo parametara'],
        ['p3', '1e', 'Program čita samo 1, a ostatak „e” zanemaruje.'],
        ['p11', '7.9', 'Program čita samo 7, a ostatak „.9” zanemaruje.'],
        ['p1', '10ms', 'Program čita samo 10, a ostatak „ms” zanemaruje.'],
        ['p2', '--5', 'Program ovo čita kao 0 („--5” nije broj).'],
        ['p8', 'crvena', 'Program ovo čita kao 0 („crvena” nije broj).'],
    ];

    test('each field is checked as the program reads it', async () => {
        const page = await form();
        assert.deepEqual(await marks(page), [], 'the example line is taken');
        for (const [id, text, message] of fields) {
            await page.fill('#' + id, text);
            assert.deepEqual(await marks(page), message ? [[id, message]] : [], `${id} = ${JSON.stringify(text)}`);
            await page.fill('#' + id, example[Number(id.slice(1)) - 1]);
        }
        await closePage(page, assert);
    });

    // The program's own refusal of a line, in the pane, is the form's word.
    test('the form refuses what the program refuses, in the same words', async () => {
        for (const [at, text, message] of [[10, '99', 'broj segmenata mora biti između 1 i 54'],
            [5, '1e-31', 'brzina vala mora po iznosu biti barem 1e-30'],
            [3, '0x1p101', 'frekvencija mora po iznosu biti najviše 1e30']]) {
            const args = example.slice();
            args[at] = text;
            const page = await openPage(env, pageAddress('KYMO-CTR', { args }));
            await untilEnded(page);
            assert.equal(await page.textContent('#konzola'), `KYMO-CTR: ${message}\n`);
            assert.equal(await page.getAttribute('#obrazac', 'open'), '', 'the form opens on the refused line');
            assert.deepEqual(await marks(page), [[`p${at + 1}`, `KYMO-CTR: ${message}`]]);
            await closePage(page, assert);
        }
    });

    test('a line with a refused field does not start; the field takes the focus', async () => {
        const page = await form();
        const before = page.url();
        await page.fill('#p12', '2');
        await page.click('#parametri button[type="submit"]');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'p12');
        assert.equal(page.url(), before);
        assert.equal(await page.evaluate(() => kymo.running()), true, 'the example line runs on');
        await closePage(page, assert);
    });

    test('a decimal comma is read as a point, in the line that starts', async () => {
        const page = await form('KYMO-CTR');
        await page.fill('#p3', '2,5');
        await page.fill('#p6', ' 1,97 ');
        await page.fill('#p4', '45');
        assert.equal(await page.textContent('#redak'), `KYMO-CTR ${example.join(' ')}`);
        await Promise.all([page.waitForNavigation(), page.click('#parametri button[type="submit"]')]);
        assert.equal(new URL(page.url()).searchParams.get('args'), example.join(' '));
        await untilWaiting(page);
        assert.deepEqual(await page.evaluate(() => kymo.args()), example);
        await closePage(page, assert);
    });

    // Fields set from the example line, and the warnings they give (their
    // beginnings). The example's speeds, 2.5 and 1.97 with frequencies 45 and
    // 51, move the patterns 112.5 and 100.47 points per ... in proportion:
    // unequal, so the example warns; v2 = 2.5 * 45 / 51 = 2.206 would not.
    const speedWarning = 'Ova dva vala ne putuju jednako brzo, a na jednoj niti svi valovi putuju istom brzinom ' +
        '(brzina × frekvencija: 112,5 i 100,47).';
    const warned = [
        [{}, [speedWarning]],
        [{ p6: '2.206' }, []],
        [{ p6: '2.206', p4: '2,5' }, ['Frekvencija 1. vala (2,5) nije cijeli broj.']],
        [{ p6: '2.206', p2: '60' }, ['Zbroj amplituda (110) veći je od 108']],
        [{ p6: '2.206', p2: '58' }, []],
        [{ p6: '2.206', p2: '-60' }, ['Zbroj amplituda (110) veći je od 108']],
        [{ p6: '2.206', p9: '7' }, ['boja 2. vala: boja 7 je boja sivog polja niti, pa se 2. val na njemu ne vidi.']],
        [{ p6: '2.206', p10: '23' }, ['boja rezultante: boja 7 je boja sivog polja niti, pa se rezultanta na njemu ne vidi.']],
        // The title box holds 48 letters; the program shows 54. Letters, not
        // UTF-16 units or bytes: the emoji is one letter.
        [{ p6: '2.206', p13: 'č'.repeat(48) }, []],
        [{ p6: '2.206', p13: 'č'.repeat(47) + '\u{1F30A}' }, []],
        [{ p6: '2.206', p13: 'č'.repeat(49) }, ['Naslov ima 49 znakova; u okvir naslova stane 48, ostali prelaze njegov rub.']],
        [{ p6: '2.206', p13: 'x'.repeat(55) }, ['Naslov ima 55 znakova; program prikazuje prvih 54, a od 49. znaka naslov prelazi rub svog okvira.']],
    ];
    test('the warnings: a frequency not whole, amplitudes beyond the panel, speeds of two strings, colour 7, ...', async () => {
        const page = await form();
        for (const [set, want] of warned) {
            for (const [id, v] of Object.entries(set))
                await page.fill('#' + id, v);
            const got = await warnings(page);
            assert.equal(got.length, want.length, `${JSON.stringify(set)}: ${JSON.stringify(got)}`);
            want.forEach((w, i) => assert.ok(got[i].startsWith(w), `${got[i]} starts with ${w}`));
            assert.deepEqual(await marks(page), [], 'warnings, not refusals');
            for (const id of Object.keys(set))
                await page.fill('#' + id, id === 'p13' ? '' : example[Number(id.slice(1)) - 1]);
        }
        await closePage(page, assert);
    });

    test('the speed warning fixes the speed of wave 2 at a click', async () => {
        const page = await form();
        await page.click('#upozorenja button');
        assert.equal(await page.inputValue('#p6'), '2.206');
        assert.deepEqual(await warnings(page), []);
        await closePage(page, assert);
    });

    test('the warnings in English', async () => {
        const page = await form('KYMO-COR', { locale: 'en-US' });
        assert.ok((await warnings(page))[0].startsWith('These two waves do not travel equally fast'));
        // The program's own words as the English picture's program says them;
        // in Croatian with a gloss where the page keeps the Croatian original.
        await page.fill('#p11', '99');
        assert.deepEqual(await marks(page), [['p11', 'KYMO-COR: the number of segments must be between 1 and 54']]);
        await page.check('.izvornik input');
        await page.fill('#p11', '98');
        assert.deepEqual(await marks(page), [['p11', 'KYMO-COR: broj segmenata mora biti između 1 i 54 (the segments must be from 1 to 54)']]);
        await closePage(page, assert);
    });

    // The palette of the graphics mode, 6-bit levels 0, 21, 42, 63 widened to
    // 0, 85, 170, 255.
    const palette = [
        [0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0], [170, 0, 170], [170, 85, 0],
        [170, 170, 170], [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255], [255, 85, 85],
        [255, 85, 255], [255, 255, 85], [255, 255, 255],
    ];
    test('the colours are the 16 swatches of the palette, in step with their numbers', async () => {
        const page = await form();
        const swatches = await page.$$eval('#p8 ~ .paleta .uzorak span', ss => ss.map(s => getComputedStyle(s).backgroundColor));
        assert.deepEqual(swatches, palette.map(([r, g, b]) => `rgb(${r}, ${g}, ${b})`));
        const checked = id => page.$eval(`#${id} ~ .paleta`, p => {
            const r = p.querySelector('input:checked');
            return r ? r.value : null;
        });
        assert.deepEqual([await checked('p8'), await checked('p9'), await checked('p10')], ['4', '1', '15']);
        await page.click('#p8 ~ .paleta .uzorak:nth-child(13) span');
        assert.equal(await page.inputValue('#p8'), '12');
        assert.equal(await checked('p8'), '12');
        // 200 keeps its low 8 bits, -56, drawn in colour 8.
        await page.fill('#p9', '200');
        assert.equal(await checked('p9'), '8');
        assert.equal(await page.getAttribute('#p8 ~ .paleta input[value="12"]', 'aria-label'), '12 svijetlocrvena');
        await closePage(page, assert);
    });
});
