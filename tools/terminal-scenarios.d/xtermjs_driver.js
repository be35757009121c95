// Drives xterm.js (its headless build, @xterm/headless) for
// tools/terminal-scenarios: one JSON message a line on standard input,
// in the order the bytes reached the terminal:
//   {"t":"d","b":BASE64}          bytes the program wrote
//   {"t":"r","rows":R,"cols":C}   a resize, after the bytes before it
//   {"t":"s"}                     every line, scrollback first, wrapped
//                                 lines joined, as {"t":"s","lines":[...]}
// and the terminal's answers to queries as {"t":"y","b":BASE64}.
'use strict';
const { Terminal } = require('@xterm/headless');
const readline = require('readline');

const [rows, cols] = process.argv.slice(2).map(Number);
const term = new Terminal({ rows, cols, scrollback: 1000000, allowProposedApi: true });
term.onData((data) => {
  process.stdout.write(JSON.stringify({ t: 'y', b: Buffer.from(data, 'utf8').toString('base64') }) + '\n');
});

function snapshot() {
  const buffer = term.buffer.active;
  const lines = [];
  for (let i = 0; i < buffer.length; ++i) {
    const line = buffer.getLine(i);
    const text = line.translateToString(true);
    if (line.isWrapped && lines.length > 0) lines[lines.length - 1] += text;
    else lines.push(text);
  }
  return lines;
}

// Each message waits for the bytes before it to be parsed.
let chain = Promise.resolve();
const afterWrites = () => new Promise((resolve) => term.write('', resolve));
readline.createInterface({ input: process.stdin }).on('line', (line) => {
  const message = JSON.parse(line);
  chain = chain.then(async () => {
    if (message.t === 'd') {
      await new Promise((resolve) => term.write(Buffer.from(message.b, 'base64'), resolve));
    } else if (message.t === 'r') {
      await afterWrites();
      term.resize(message.cols, message.rows);
    } else if (message.t === 's') {
      await afterWrites();
      process.stdout.write(JSON.stringify({ t: 's', lines: snapshot() }) + '\n');
    }
  });
});
