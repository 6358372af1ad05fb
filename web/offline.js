// Registers the service worker (sw.js), which keeps the suite for use
// without the network, when the page comes from a web server. Opened from
// the disk (file://) the pages need none, and the browser allows none.
'use strict';

// It is registered once the page has loaded, so that its fetching of every
// file does not slow the page's own start.
if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.protocol === 'http:'))
    window.addEventListener('load', () => {
        navigator.serviceWorker.register('sw.js').catch(() => {
            // Without it the pages work as before, with the network.
        });
    });
