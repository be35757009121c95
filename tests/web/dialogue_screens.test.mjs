// The WebAssembly build against the native one: for each case the same
// scripted keys drive the dialogue on the browser's console in both, and
// every frame the page is shown at each wait and at the end (cells, rows
// scrolled into the scrollback, cursor, bells, exit status) must be equal.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { keyEvents } from './keys.mjs';
import { runNative } from './native_transcript.mjs';
import { runPageModule } from './page_module.mjs';

const rowText = (cells) => String.fromCharCode(...cells.map((word) => word & 0xFFFF)).trimEnd();
const screenText = (record) => Array.from({ length: 25 }, (_, row) => rowText(record.cells.slice(row * 80, row * 80 + 80))).join('\n');

const long = (count, character) => character.repeat(count);

// The code location of a failure report names a place in the code of one
// build; the two builds' codes differ, so it is compared as its form only.
const addressHead = [...' at address '].map((c) => c.charCodeAt(0));
function addressesMasked(record) {
  const cells = record.cells.slice();
  for (let start = 0; start + addressHead.length + 9 <= cells.length; start++) {
    if (!addressHead.every((code, i) => (cells[start + i] & 0xFFFF) === code)) continue;
    for (let i = start + addressHead.length; i < start + addressHead.length + 9; i++) cells[i] = (cells[i] & ~0xFFFF) | 0x23;
  }
  return { ...record, cells };
}

function failureAddress(record) {
  const match = /at address ([0-9A-F]{4}:[0-9A-F]{4})/.exec(screenText(record));
  return match ? match[1] : null;
}

// name, then the phases of keys: the first is typed at the first prompt,
// each next one when the program waits with no key left.
const cases = [
  ['a small power, then the normal end', ['2\r10\r\r\r']],
  ['2^46506: 14000 digits through the scrollback', ['2\r46506\r\r']],
  ['one group per key press', ['12345\r13\r123\r', '\r\r\r\r\r\r\r', '\r']],
  ['keys typed ahead of the computation', ['7\r5000\r\rs\r3\r3\r\r\r']],
  ['the transform at other lengths: 5^20029, 12345^3421, 3^2000, 2^9000', ['5\r20029\r\rs\r12345\r3421\r\rs\r3\r2000\r\rs\r2\r9000\r\r\r']],
  ['several cycles on cleared screens', ['2\r10\r\rs\r', '3\r5\r\rS\r', '99\r99\r\r\r']],
  ['the size warning asks x and q again', ['2\r46507\r', '2\r3\r\r\r']],
  ['a decimal point refused in x and in q', ['1.5\r2\r3.5\r4.\r\r\r']],
  ['a comma: Redo from start', ['1,000\r"1,000"\r3\r\r\r']],
  ['x = 0: Illegal function call and the closing key', ['0\r5\r', 'k']],
  ['q = 0: Illegal function call in the computation', ['5\r0\r', 'k']],
  ['1E400: Overflow', ['1E400\r', ' ']],
  ['70000%: Type mismatch', ['70000%\r', ' ']],
  ['an x of 227 characters: Out of string space', [long(227, '1') + '\r', ' ']],
  ['an x of 226 characters passes the conversion', [long(226, '1') + '\r1\r', ' ']],
  ['Ctrl+C behind the typed text: *Break*', ['12{ctrl-c}', 'x']],
  ['Ctrl+Break typed ahead of the next entry', ['2\r10\r\r{break}', 'x']],
  ['the editor: insert, overwrite and the moves', ['123{left}{left}9{left}{ins}8{home}{del}{end}{bs}{tab}7\r2\r\r\r']],
  ['the editor: word moves, erasing, Right at the end', ['ab cd ef{ctrl-left}{ctrl-left}{ctrl-e}{ctrl-b}{ctrl-f}{esc}12{right}{ctrl-]}{ctrl-\\}\r3\r\r\r']],
  ['the editor: Ctrl+Right, Ctrl+End, Ctrl+U and the keys it ignores', ['xy zw{home}{ctrl-right}{ctrl-end}{ctrl-u}5{ctrl-home}{f10}{f11}{pgdn}{ctrl-k}{ctrl-n}6\r2\r\r\r']],
  ['the editor: Ctrl keys that place, beep or do nothing', ['4{ctrl-a}{bs}{ctrl-r}5{ctrl-k}{ctrl-n}{ctrl-j}{ctrl-t}{ctrl-g}{up}{down}{pgup}{f1}{f12}{shift-tab}{alt-x}{unmapped}\r2\r\r\r']],
  ['the 256th character beeps', [long(256, '9') + '\r', ' ']],
  ['estimate: 1000^4666 and 1000^4667', ['1000\r4666\r\rs\r1000\r4667\r', '2\r2\r\r\r']],
  ['estimate: 3^29342 and 3^29343', ['3\r29343\r', '3\r29342\r\r\r']],
  ['estimate: 7^16566 and 7^16567', ['7\r16567\r', '7\r16566\r\r\r']],
  ['estimate: 99^7015 and 99^7016', ['99\r7016\r', '99\r7015\r\r\r']],
  ['estimate: 99999^1 and 100001^1', ['99999\r1\r\rs\r100001\r1\r\r\r']],
  ['estimate: 17 nines and 20 nines', [long(17, '9') + '\r1\r\rs\r' + long(20, '9') + '\r700\r', '2\r2\r\r\r']],
  ['estimate: 23 nines and 50 nines', [long(23, '9') + '\r1\r\rs\r' + long(50, '9') + '\r2\r\r\r']],
  ['estimate: 2^46506 and 2^46507 at the limit', ['2\r46507\r', '2\r46506\r\r\r']],
];

for (const [name, phases] of cases) {
  test(name, async () => {
    const events = phases.map(keyEvents);
    const native = runNative(events);
    const page = await runPageModule(events);
    assert.equal(page.length, native.length, 'the same number of waits and ends');
    for (let i = 0; i < native.length; i++) {
      const [pageRecord, nativeRecord] = [addressesMasked(page[i]), addressesMasked(native[i])];
      assert.equal(screenText(pageRecord), screenText(nativeRecord), `screen at record ${i}`);
      assert.deepEqual(pageRecord, nativeRecord, `record ${i}: cells, scrollback, cursor, bells, status`);
    }
  });
}

test('a failure names the same address on every run of the page build, and each place its own', async () => {
  const addressOf = async (keys) => failureAddress((await runPageModule([keyEvents(keys)])).at(-1));
  const first = await addressOf('0\r5\r');
  assert.match(first, /^[0-9A-F]{4}:[0-9A-F]{4}$/);
  assert.equal(await addressOf('0\r5\r'), first);
  assert.notEqual(await addressOf('5\r0\r'), first);
});
