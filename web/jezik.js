// The language of the page's own texts: Croatian, or English when the
// browser prefers English, or what the reader chose with the switch, which
// is remembered; an address with ?lang=hr or ?lang=en opens the page in that
// language, remembering nothing.
//
// The pictures (the programs' own texts, UPUTE's among them) follow the
// page's language: on an English page the programs run with `language = en`
// in their driver file, unless the reader keeps the Croatian original (the
// checkbox with the class "izvornik", shown on an English page alone; the
// choice is remembered). An address with ?lang= gives its language to the
// pictures too, until the reader changes either choice. An img with
// data-en-src shows that picture when the pictures are English.
// kymoSlika() gives the pictures' language ('hr' or 'en'), which a program
// takes when it starts.
//
// The Croatian text stands in the page. An element with data-en has that
// English text instead, and data-en-label, data-en-title, data-en-alt and
// data-en-placeholder give the English aria-label, title, alt and
// placeholder. A button with the class "jezik" switches the language.
// Scripts ask kymoJezik() for the language in force ('hr' or 'en'), pick a
// text with kymoTekst(hr, en), and hear of a change from the event
// 'kymojezik' on document.
'use strict';

const kymoJezici = (() => {
    const key = 'kymo-jezik', originalKey = 'kymo-izvornik';
    const asked = new URLSearchParams(location.search).get('lang');
    // The address's language, until the reader changes either choice.
    let fromAddress = asked === 'hr' || asked === 'en' ? asked : null;
    const attributes = ['label', 'title', 'alt', 'placeholder'];
    const htmlName = { label: 'aria-label' };
    let lang = 'hr';

    function remembered(name = key) {
        try {
            return localStorage.getItem(name);
        } catch (e) {
            return null; // storage switched off: the browser's preference
        }
    }

    // The Croatian original kept on an English page.
    let original = remembered(originalKey) === 'yes';
    function picture() {
        if (fromAddress)
            return fromAddress;
        return lang === 'en' && !original ? 'en' : 'hr';
    }

    function preferred() {
        if (fromAddress)
            return fromAddress;
        const r = remembered();
        if (r === 'hr' || r === 'en')
            return r;
        const first = (navigator.languages && navigator.languages[0]) || navigator.language || '';
        return /^en\b/i.test(first) ? 'en' : 'hr';
    }

    // Each element keeps its Croatian text in data-hr* the first time it
    // is switched, so that it can be switched back.
    function apply(root) {
        document.documentElement.lang = lang;
        for (const el of root.querySelectorAll('[data-en]')) {
            if (el.dataset.hr === undefined)
                el.dataset.hr = el.textContent;
            el.textContent = lang === 'en' ? el.dataset.en : el.dataset.hr;
        }
        for (const a of attributes) {
            const name = htmlName[a] || a;
            const en = 'en' + a[0].toUpperCase() + a.slice(1);
            const hr = 'hr' + a[0].toUpperCase() + a.slice(1);
            for (const el of root.querySelectorAll(`[data-en-${a}]`)) {
                if (el.dataset[hr] === undefined)
                    el.dataset[hr] = el.getAttribute(name) || '';
                el.setAttribute(name, lang === 'en' ? el.dataset[en] : el.dataset[hr]);
            }
        }
        for (const el of root.querySelectorAll('img[data-en-src]')) {
            if (el.dataset.hrSrc === undefined)
                el.dataset.hrSrc = el.getAttribute('src');
            el.setAttribute('src', picture() === 'en' ? el.dataset.enSrc : el.dataset.hrSrc);
        }
        for (const el of root.querySelectorAll('.izvornik')) {
            el.hidden = lang !== 'en';
            const box = el.querySelector('input');
            if (box)
                box.checked = picture() === 'hr';
        }
        for (const b of root.querySelectorAll('button.jezik')) {
            b.textContent = lang === 'en' ? 'Hrvatski' : 'English';
            b.lang = lang === 'en' ? 'hr' : 'en';
            b.setAttribute('aria-label', lang === 'en' ? 'Hrvatski jezik' : 'English language');
        }
    }

    function store(name, value) {
        try {
            localStorage.setItem(name, value);
        } catch (e) {
            // not remembered, but switched
        }
    }

    function changed() {
        apply(document);
        document.dispatchEvent(new CustomEvent('kymojezik', { detail: lang }));
    }

    function set(next) {
        lang = next;
        fromAddress = null;
        store(key, next);
        changed();
    }

    function keepOriginal(keep) {
        original = keep;
        fromAddress = null;
        store(originalKey, keep ? 'yes' : 'no');
        changed();
    }

    lang = preferred();
    apply(document);
    document.addEventListener('click', e => {
        const b = e.target.closest && e.target.closest('button.jezik');
        if (b)
            set(lang === 'en' ? 'hr' : 'en');
    });
    document.addEventListener('change', e => {
        if (e.target.closest && e.target.closest('.izvornik'))
            keepOriginal(e.target.checked);
    });
    return { get: () => lang, set, apply, picture };
})();

function kymoJezik() {
    return kymoJezici.get();
}
function kymoSlika() {
    return kymoJezici.picture();
}
function kymoTekst(hr, en) {
    return kymoJezici.get() === 'en' ? en : hr;
}
