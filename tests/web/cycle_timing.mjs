// Times 14000-digit cycles on the page in headless Chromium, beside GMP
// computing and printing the same digits natively, in one run (the native
// figures taken before and after the page's, so that a change in the
// machine's load shows), and prints the ratios. Not a test: run it by
// hand after tools/test-web has built both sides, as
//   POWERMOD_PAGE_DIR=build-web/page POWERMOD_BENCH=build/bench/powermod_bench node tests/web/cycle_timing.mjs
import { spawnSync } from 'node:child_process';

import { keyEvents } from './keys.mjs';
import { servePage, launchChromium } from './chromium.mjs';

const cycles = 200;
// Batches of `cycles` typed ahead after the first one.
const laterBatches = 8;
// Rounds of `cycles` cycles typed one at a time after the batches: the
// page's script and the program's hand-over to it are optimised only in
// these.
const oneByOneRounds = 4;

// The native figures of the benchmark program, in microseconds: GMP
// computing and printing 2^46506, and the terminal build's whole cycle.
function nativeMicroseconds() {
  const run = spawnSync(process.env.POWERMOD_BENCH, ['--benchmark_filter=(gmp-print|cycle)/2\\^46506$'], { encoding: 'utf8' });
  const figure = (name) => {
    const [, value, unit] = new RegExp(`^${name}/2\\^46506\\s+([\\d.]+) (ns|us|ms)`, 'm').exec(run.stdout);
    return Number(value) * { ns: 1e-3, us: 1, ms: 1e3 }[unit];
  };
  return { gmp: figure('gmp-print'), cycle: figure('cycle') };
}

const nativeBefore = nativeMicroseconds();
const server = await servePage();
const chromium = await launchChromium();
const page = await chromium.browser.newPage();
await page.goto(server.url);
await page.waitForFunction(() => window.powermodPage?.firstPromptAt !== null && window.powermodPage.program);
const firstPrompt = await page.evaluate(() => window.powermodPage.firstPromptAt);

// Resolves, in the page, to the milliseconds from the keys pushed to the
// next frame drawn on the canvas. The program hands the page a frame only
// when no key is left, so with all the keys of a few cycles typed at once
// that is the frame at the last repeat question.
// Also to the frame handed to the page, before the canvas takes it at the
// next animation frame.
const timeCycles = (text) => page.evaluate((events) => new Promise((resolve) => {
  const { view, program } = window.powermodPage;
  const show = view.show;
  let handed = null;
  view.show = (...frame) => {
    handed ??= performance.now() - start;
    show.apply(view, frame);
  };
  view.onDrawn = () => {
    view.show = show;
    resolve({ handed, drawn: performance.now() - start });
  };
  const start = performance.now();
  for (const [kind, code] of events) program._powermodPushEvent(kind, code);
}), keyEvents(text));

// Resolves to the milliseconds of `count` cycles, each typed when the
// program waits with no key left, so that each hands its frame and the rows
// that scrolled to the page before the next begins (but none is drawn: the
// next is typed before the browser's next animation frame).
const timeCyclesOneByOne = (count) => page.evaluate((events, count) => new Promise((resolve) => {
  const { program } = window.powermodPage;
  let left = count;
  const typeCycle = () => {
    for (const [kind, code] of events) program._powermodPushEvent(kind, code);
  };
  program.page.waitingForKey = () => {
    if (--left > 0) return queueMicrotask(typeCycle);
    program.page.waitingForKey = null;
    resolve(performance.now() - start);
  };
  const start = performance.now();
  typeCycle();
}), keyEvents('s\r2\r46506\r\r'), count);

// One cycle as a user has it, the result drawn on the canvas with its 200
// rows in the scrollback; then cycles typed ahead, the dialogue running
// them without waiting for a key; then batches as large again, by when
// the browser runs its optimised code for the program's functions rather
// than the code it compiled first.
const perCycle = (timing) => (timing.handed * 1000) / cycles;
const shown = await timeCycles('2\r46506\r\r');
const typedAhead = perCycle(await timeCycles('s\r2\r46506\r\r'.repeat(cycles)));
const later = [];
for (let batch = 0; batch < laterBatches; batch++) later.push(perCycle(await timeCycles('s\r2\r46506\r\r'.repeat(cycles))));
const oneByOne = [];
for (let round = 0; round < oneByOneRounds; round++) oneByOne.push(perCycle({ handed: await timeCyclesOneByOne(cycles) }));
await chromium.close();
await server.close();
const nativeAfter = nativeMicroseconds();

later.sort((a, b) => a - b);
const gmp = (nativeBefore.gmp + nativeAfter.gmp) / 2;
const ratio = (microseconds) => `${microseconds.toFixed(1)} us (${(microseconds / gmp).toFixed(2)} x gmp-print)`;
console.log(`first prompt: ${firstPrompt.toFixed(0)} ms after navigation`);
console.log(`gmp-print/2^46506 (native, before and after the page): ${nativeBefore.gmp.toFixed(1)}, ${nativeAfter.gmp.toFixed(1)} us; ` +
  `cycle/2^46506 (native, redirected): ${nativeBefore.cycle.toFixed(1)}, ${nativeAfter.cycle.toFixed(1)} us`);
console.log(`page, the first ${cycles} cycles 2^46506 typed ahead, per cycle: ${ratio(typedAhead)}`);
console.log(`page, ${laterBatches} batches of ${cycles} more, per cycle: median ${ratio(later[later.length >> 1])}, ` +
  `fastest ${ratio(later[0])}, slowest ${ratio(later[later.length - 1])}`);
const oneCycle = (timing) => `to its frame handed over: ${ratio(timing.handed * 1000)}, drawn: ${ratio(timing.drawn * 1000)}`;
console.log(`page, the first cycle 2^46506 ${oneCycle(shown)}`);
const laterRounds = oneByOne.slice(1).sort((a, b) => a - b);
console.log(`page, ${cycles} cycles 2^46506 typed one at a time after the batches, per cycle: ${ratio(oneByOne[0])}; ` +
  `${oneByOneRounds - 1} rounds more, median ${ratio(laterRounds[laterRounds.length >> 1])}`);
