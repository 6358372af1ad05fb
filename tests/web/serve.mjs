// A small static file server for the pages: serves one folder on 127.0.0.1
// only, with gzip when the browser takes it. Run directly it prints the
// address: node tests/web/serve.mjs FOLDER [PORT].
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.png': 'image/png',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
};

// Starts serving root on 127.0.0.1:port (0: any free port); resolves to
// { server, url }.
export function serve(root, port = 0) {
    root = path.resolve(root);
    // Each file compressed once, as a static server keeps it, until its
    // contents change.
    const kept = new Map();
    const compressed = (file, data) => {
        const k = kept.get(file);
        if (k && k.data.equals(data))
            return k.gz;
        const gz = zlib.gzipSync(data);
        kept.set(file, { data, gz });
        return gz;
    };
    const server = http.createServer((req, res) => {
        let name;
        try {
            name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
        } catch {
            res.writeHead(400).end();
            return;
        }
        if (name.endsWith('/'))
            name += 'index.html';
        // Only files inside root: the path is resolved and checked.
        const file = path.resolve(root, '.' + path.posix.normalize('/' + name));
        if (file !== root && !file.startsWith(root + path.sep)) {
            res.writeHead(403).end();
            return;
        }
        fs.readFile(file, (err, data) => {
            if (err) {
                res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
                return;
            }
            const headers = {
                'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                'Cache-Control': 'no-cache',
            };
            if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
                data = compressed(file, data);
                headers['Content-Encoding'] = 'gzip';
            }
            res.writeHead(200, headers).end(data);
        });
    });
    return new Promise((resolve, reject) => {
        server.on('error', reject);
        server.listen(port, '127.0.0.1', () => {
            resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
        });
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const root = process.argv[2] || 'build/web';
    const { url } = await serve(root, Number(process.argv[3] || 8000));
    console.log(`Stranice na ${url} (Ctrl+C za kraj)`);
}
