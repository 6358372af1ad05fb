// A clock and a display that the test drives, put into a page before its
// scripts run: performance.now() stands still until the test moves it on,
// and the callbacks of requestAnimationFrame run only at the refreshes that
// the test calls for (kymoDisplay.refresh(ms): the clock moves on by ms, then
// each callback asked for before it runs, in the order asked, and the tasks
// that it leaves (the program's run, which goes on in the microtasks after
// the callback, and any message it posts to itself) are let run before the
// next callback, as in a refresh of a real display.
'use strict';

window.kymoDisplay = (() => {
    let now = performance.now();
    performance.now = () => now;
    let asked = [];
    window.requestAnimationFrame = f => {
        asked.push(f);
        return asked.length;
    };
    const channel = new MessageChannel();
    const after = () => new Promise(r => {
        channel.port1.onmessage = r;
        channel.port2.postMessage(0);
    });
    return {
        async refresh(ms) {
            now += ms;
            const callbacks = asked;
            asked = [];
            for (const f of callbacks) {
                f(now);
                await after();
            }
        },
        now: () => now,
    };
})();
