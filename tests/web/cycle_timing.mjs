// Times 14000-digit cycles on the page in headless Chromium, beside the
// native program's cycle and GMP computing and printing the same digits,
// in one run (the native figures taken before and after the page's, so
// that a change in the machine's load shows), and prints the ratios. Each
// page is timed in a browser of its own, so that no compiled code carries
// over from one to the next: the first cycle and the first 200 typed at
// the first prompt as soon as it shows, and again a second later, as a
// person would type (once the page's warm-up has run), then later batches.
// With several page folders they are timed in turn, `rounds` times, for a
// before and after in one run. Not a test: run it by hand after
// tools/test-web has built both sides, as
//   POWERMOD_PAGE_DIR=build-web/page POWERMOD_BENCH=build/bench/powermod_bench node tests/web/cycle_timing.mjs
// (POWERMOD_PAGE_DIRS=before,after for several pages).
import { spawnSync } from 'node:child_process';

import { keyEvents } from './keys.mjs';
import { servePage, launchChromium } from './chromium.mjs';

const cycles = 200;
// Batches of `cycles` typed ahead after the first ones.
const laterBatches = 4;
// Rounds of `cycles` cycles typed one at a time after the batches: the
// page's script and the program's hand-over to it are optimised only in
// these.
const oneByOneRounds = 3;
const rounds = Number(process.env.ROUNDS ?? 2);
const pageDirs = (process.env.POWERMOD_PAGE_DIRS ?? process.env.POWERMOD_PAGE_DIR).split(',');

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

// Resolves, in the page, to the milliseconds from the keys pushed to the
// frame handed to the page (the program hands one only when no key is
// left, so with the keys of several cycles typed at once that is the frame
// at the last repeat question) and to the next frame drawn on the canvas.
const timeCycles = (page, text) => page.evaluate((events) => new Promise((resolve) => {
  const { view, program } = window.powermodPage;
  const show = view.show;
  const drawn = view.onDrawn;
  let handed = null;
  view.show = (...frame) => {
    handed ??= performance.now() - start;
    show.apply(view, frame);
  };
  view.onDrawn = () => {
    drawn();
    view.show = show;
    view.onDrawn = drawn;
    resolve({ handed, drawn: performance.now() - start });
  };
  const start = performance.now();
  for (const [kind, code] of events) program._powermodPushEvent(kind, code);
}), keyEvents(text));

// Resolves to the milliseconds of `count` cycles, each typed when the
// program waits with no key left, so that each hands its frame and the rows
// that scrolled to the page before the next begins (but none is drawn: the
// next is typed before the browser's next animation frame).
const timeCyclesOneByOne = (page, count) => page.evaluate((events, count) => new Promise((resolve) => {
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

const perCycle = (timing) => (timing.handed * 1000) / cycles;

// One page in a fresh browser: the first cycle as a user has it, the
// result drawn with its 2000 rows in the scrollback, then `cycles` typed
// ahead; `later` adds the batches and the cycles typed one at a time.
async function timePage(server, { settled, later }) {
  const chromium = await launchChromium();
  const page = await chromium.browser.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.powermodPage?.firstPromptAt !== null && window.powermodPage.program);
  const firstPrompt = await page.evaluate(() => window.powermodPage.firstPromptAt);
  if (settled) await new Promise((resolve) => setTimeout(resolve, 1000));
  const first = await timeCycles(page, '2\r46506\r\r');
  const typedAhead = perCycle(await timeCycles(page, 's\r2\r46506\r\r'.repeat(cycles)));
  const result = { firstPrompt, first, typedAhead };
  if (later) {
    result.batches = [];
    for (let batch = 0; batch < laterBatches; batch++) result.batches.push(perCycle(await timeCycles(page, 's\r2\r46506\r\r'.repeat(cycles))));
    result.oneByOne = [];
    for (let round = 0; round < oneByOneRounds; round++) result.oneByOne.push((await timeCyclesOneByOne(page, cycles)) * 1000 / cycles);
  }
  await chromium.close();
  return result;
}

const nativeBefore = nativeMicroseconds();
const results = pageDirs.map(() => []);
for (let round = 0; round < rounds; round++) {
  for (const [index, dir] of pageDirs.entries()) {
    process.env.POWERMOD_PAGE_DIR = dir;
    const server = await servePage();
    const atOnce = await timePage(server, { settled: false, later: false });
    const settled = await timePage(server, { settled: true, later: true });
    results[index].push({ atOnce, settled });
    await server.close();
  }
}
const nativeAfter = nativeMicroseconds();

const gmp = (nativeBefore.gmp + nativeAfter.gmp) / 2;
const native = (nativeBefore.cycle + nativeAfter.cycle) / 2;
const ratio = (microseconds) => `${microseconds.toFixed(1)} us (${(microseconds / native).toFixed(2)} x native cycle, ${(microseconds / gmp).toFixed(2)} x gmp-print)`;
const milliseconds = (timing) => `${timing.handed.toFixed(1)} ms to its frame, ${timing.drawn.toFixed(1)} ms drawn`;
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
console.log(`native, before and after the pages: cycle/2^46506 ${nativeBefore.cycle.toFixed(1)}, ${nativeAfter.cycle.toFixed(1)} us; ` +
  `gmp-print/2^46506 ${nativeBefore.gmp.toFixed(1)}, ${nativeAfter.gmp.toFixed(1)} us`);
for (const [index, dir] of pageDirs.entries()) {
  console.log(`\n${dir}:`);
  for (const { atOnce, settled } of results[index]) {
    console.log(`  first prompt ${atOnce.firstPrompt.toFixed(0)} ms after navigation`);
    console.log(`  typed as the prompt shows: first cycle ${milliseconds(atOnce.first)}; the next ${cycles} per cycle ${ratio(atOnce.typedAhead)}`);
    console.log(`  typed a second later: first cycle ${milliseconds(settled.first)}; the next ${cycles} per cycle ${ratio(settled.typedAhead)}`);
    console.log(`  ${laterBatches} batches of ${cycles} more, median ${ratio(median(settled.batches))}; ` +
      `${cycles} typed one at a time, median of ${oneByOneRounds} rounds ${ratio(median(settled.oneByOne))}`);
  }
}
