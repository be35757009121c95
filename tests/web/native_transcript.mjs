// The native build of the page's platform (page_transcript): the dialogue
// driven by phases of key events, what the page would be shown at each
// wait and at the end, as records.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';

export function runNative(phases) {
  const input = phases.map((events) => events.map(([kind, code]) => `${kind} ${code}\n`).join('')).join('--\n');
  const run = spawnSync(process.env.POWERMOD_PAGE_TRANSCRIPT, { input, maxBuffer: 1 << 28, encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.trim().split('\n').map((line) => JSON.parse(line));
}
