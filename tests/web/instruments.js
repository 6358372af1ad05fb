// The instruments of the tests and the benchmark, put into a program's page
// before its scripts run (common.mjs, openPage). The page tells them of
// each page shown, each wait and its end, each picture put on the canvas,
// each start and the end; they keep the figures that the tests read as
// kymo.figures. The pages as they are shipped carry none of this.
'use strict';

window.kymoInstruments = (() => {
    const figures = {
        firstFrame: null,  // performance.now() when the first picture was drawn
        flips: [],         // performance.now() of each page shown
        computeMs: 0,      // time the program computed between its yields
        showMs: 0,         // time spent putting pictures on the canvas
        shown: 0,          // pictures put on the canvas
        waiting: false,    // the program waits for a key
        exitStatus: null,
    };
    let computeFrom = null, showFrom = null;
    const notes = {
        start() { figures.exitStatus = null; },
        flip() {
            if (figures.flips.length < 100000)
                figures.flips.push(performance.now());
        },
        sleep() {
            if (computeFrom !== null)
                figures.computeMs += performance.now() - computeFrom;
            computeFrom = null;
        },
        wake() { computeFrom = performance.now(); },
        waiting(on) { figures.waiting = !!on; },
        show() { showFrom = performance.now(); },
        shown() {
            const done = performance.now();
            figures.showMs += done - showFrom;
            figures.shown++;
            if (figures.firstFrame === null)
                figures.firstFrame = done;
        },
        exit(code) { figures.exitStatus = code; },
    };
    return { figures, note: (what, value) => notes[what](value) };
})();
