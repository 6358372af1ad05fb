// Writes a program's WebAssembly as a script, for its page opened from the
// disk (file://), where the page cannot fetch NAME.wasm beside it: the
// script sets window.kymoWasm to the bytes in base64, which kymo.js decodes.
//   node wasmjs.mjs NAME.wasm NAME-wasm.js
import fs from 'node:fs';
import path from 'node:path';

const [from, to] = process.argv.slice(2);
const bytes = fs.readFileSync(from);
const text = `// ${path.basename(from)} for the page opened from the disk; made by the build.\n` +
    `window.kymoWasm = '${bytes.toString('base64')}';\n`;
fs.writeFileSync(to + '.new', text);
fs.renameSync(to + '.new', to);
