// The language of the page's own texts: Croatian, or English when the
// browser prefers English, or what the reader chose with the switch, which
// is remembered. The pictures and UPUTE's text stay Croatian.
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
    const key = 'kymo-jezik';
    const attributes = ['label', 'title', 'alt', 'placeholder'];
    const htmlName = { label: 'aria-label' };
    let lang = 'hr';

    function remembered() {
        try {
            return localStorage.getItem(key);
        } catch (e) {
            return null; // storage switched off: the browser's preference
        }
    }

    function preferred() {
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
        for (const b of root.querySelectorAll('button.jezik')) {
            b.textContent = lang === 'en' ? 'Hrvatski' : 'English';
            b.lang = lang === 'en' ? 'hr' : 'en';
            b.setAttribute('aria-label', lang === 'en' ? 'Hrvatski jezik' : 'English language');
        }
    }

    function set(next) {
        lang = next;
        try {
            localStorage.setItem(key, next);
        } catch (e) {
            // not remembered, but switched
        }
        apply(document);
        document.dispatchEvent(new CustomEvent('kymojezik', { detail: lang }));
    }

    lang = preferred();
    apply(document);
    document.addEventListener('click', e => {
        const b = e.target.closest && e.target.closest('button.jezik');
        if (b)
            set(lang === 'en' ? 'hr' : 'en');
    });
    return { get: () => lang, set, apply };
})();

function kymoJezik() {
    return kymoJezici.get();
}
function kymoTekst(hr, en) {
    return kymoJezici.get() === 'en' ? en : hr;
}
