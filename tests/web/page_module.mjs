// The WebAssembly build of the page run under node: the dialogue driven by
// scripted phases of keys, recording what the page is shown in the form
// that page_transcript writes for the native build.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);

export function pageDir() {
  const dir = process.env.POWERMOD_PAGE_DIR;
  if (!dir) throw new Error('POWERMOD_PAGE_DIR names the built page (build-web/page)');
  return path.resolve(dir);
}

// Runs the page's program on `phases` (arrays of [kind, code]) and
// resolves to the list of records: one at each wait with no key left, one
// at the end.
export function runPageModule(phases) {
  const createPowermod = require(path.join(pageDir(), 'powermod.js'));
  return new Promise((resolve, reject) => {
    const records = [];
    let scrolled = [];
    let frame = { cells: [], cursor: [0, 0, 0] };
    let bells = 0;
    let next = 0;
    let readings = 0;
    let module = null;
    const record = (kind, extra = {}) => {
      records.push({ kind, scrolled, cells: frame.cells, cursor: frame.cursor, bells, ...extra });
      scrolled = [];
      bells = 0;
    };
    const page = {
      addScrolledRows: (cells) => {
        for (let start = 0; start < cells.length; start += 80) scrolled.push(Array.from(cells.subarray(start, start + 80)));
      },
      show: (cells, row, column, shape, bell) => {
        frame = { cells: Array.from(cells), cursor: [row, column, shape] };
        if (bell) bells++;
      },
      ended: (status) => {
        record('ended', { status });
        resolve(records);
      },
      microsecondsSinceMidnight: () => readings++ * 1234567,
      waitingForKey: () => {
        record('wait');
        if (next === phases.length) return resolve(records);
        const events = phases[next++];
        setTimeout(() => {
          for (const [kind, code] of events) module._powermodPushEvent(kind, code);
        }, 0);
      },
    };
    // The code handed over as bytes: the runtime would fetch its file, which
    // node's fetch cannot read.
    const wasmBinary = fs.readFileSync(path.join(pageDir(), 'powermod.wasm'));
    createPowermod({ page, wasmBinary, print: () => {}, printErr: () => {} }).then((m) => { module = m; }, reject);
  });
}
