// The page as a user has it, in headless Chromium: real key events, the
// colours at the right cells read back from the canvas, the blinking
// cursor in both shapes, the bell, the scrollback up to the first digit of
// 2^46506, the copies, a failure and the end of the program.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';

import { servePage, launchChromium, openPage as openTab, untilShown, cellColours, drawn, litPixelRows, shownText } from './chromium.mjs';

let server;
let chromium;

before(async () => {
  server = await servePage();
  chromium = await launchChromium();
});
after(async () => {
  await chromium?.close();
  await server?.close();
});

const openPage = (options) => openTab(chromium.browser, server.url, options);

const white = '#FFFFFF';
const black = '#000000';

// The colour of a cell's glyph on black: its brightest colour (the edges
// of letters are smoothed into darker shades of it).
function glyphColour(colours) {
  const brightness = (colour) => [1, 3, 5].reduce((sum, i) => sum + parseInt(colour.slice(i, i + 2), 16), 0);
  return Object.keys(colours).sort((a, b) => brightness(b) - brightness(a))[0];
}

async function typeLine(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

// Polls the cursor cell until it has been seen lit (in `rows` only) and
// dark: the cursor blinks, in the shape asked for.
async function cursorBlinksAs(page, row, column, rows) {
  let lit = false;
  let dark = false;
  for (let i = 0; i < 40 && !(lit && dark); i++) {
    const pixelRows = await litPixelRows(page, row, column);
    if (pixelRows.length === 0) dark = true;
    else {
      assert.deepEqual(pixelRows, rows);
      lit = true;
    }
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  assert.ok(lit && dark, `the cursor at ${row},${column} blinks (seen lit: ${lit}, dark: ${dark})`);
}

test('the first screen: scaled in whole pixels, the title in light green, the prompt in white', async () => {
  const page = await openPage();
  const { scale, width } = await page.evaluate(() => ({ scale: window.powermodPage.view.scale, width: document.getElementById('screen').width }));
  assert.equal(width, 720 * scale);
  assert.equal(scale, 1);
  await page.setViewport({ width: 1600, height: 1000 });
  await page.waitForFunction(() => window.powermodPage.view.scale === 2 && document.getElementById('screen').width === 1440);
  assert.equal(glyphColour(await cellColours(page, 2, 2)), '#55FF55');
  assert.equal(glyphColour(await cellColours(page, 4, 3)), white);  // the I of INTRODUCI
  assert.deepEqual(Object.keys(await cellColours(page, 4, 60)), [black]);
  await page.close();
});

test('the cursor blinks as a thin underline, and as a lower-half block after Ins', async () => {
  const page = await openPage();
  const { row, column } = await page.evaluate(() => window.powermodPage.view.cursor);
  assert.deepEqual([row, column], [4, 3 + 'INTRODUCI IL NUMERO  x  E POI BATTI TASTO Invio : '.length]);
  await cursorBlinksAs(page, row, column, [14, 15]);
  await page.keyboard.press('Insert');
  await cursorBlinksAs(page, row, column, [8, 9, 10, 11, 12, 13, 14, 15]);
  await page.close();
});

test('Ctrl letters reach the editor, unused keys ring the bell', async () => {
  const page = await openPage();
  await page.keyboard.type('123');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyK');  // Home
  await page.keyboard.up('Control');
  await page.keyboard.type('9');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyN');  // End
  await page.keyboard.up('Control');
  await page.keyboard.type('4');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('F5');
  await page.waitForFunction(() => window.powermodPage.bells === 1);
  assert.match(await shownText(page), /INTRODUCI IL NUMERO {2}x {2}E POI BATTI TASTO Invio : 9234$/m);
  await page.close();
});

test('2^46506: colours of the result, the scrollback up to its first digit, the copies', async () => {
  const page = await openPage();
  const context = chromium.browser.defaultBrowserContext();
  await context.overridePermissions(server.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await typeLine(page, '2');
  await typeLine(page, '46506');
  await page.keyboard.press('Enter');
  await untilShown(page, 'SE INVECE VUOI TERMINARE');
  const digits = (2n ** 46506n).toString();

  // Back to the header and the first group.
  for (let i = 0; i < 12; i++) {
    await page.keyboard.down('Shift');
    await page.keyboard.press('PageUp');
    await page.keyboard.up('Shift');
  }
  let shown = await shownText(page);
  assert.match(shown, /^ {31}2 \^ 46506 =$/m);
  // Three rows down with the wheel and back up.
  await page.mouse.move(300, 200);
  await page.mouse.wheel({ deltaY: 100 });
  await page.waitForFunction(() => window.powermodPage.view.firstShownRow() === 3);
  await page.mouse.wheel({ deltaY: -100 });
  await page.waitForFunction(() => window.powermodPage.view.firstShownRow() === 0);
  shown = await shownText(page);
  const headerRow = shown.split('\n').findIndex((line) => line.includes('46506 ='));
  const firstDigits = shown.split('\n')[headerRow + 2];
  assert.equal(firstDigits.trim().split(' ')[0], digits.slice(0, digits.length % 7 || 7));
  assert.equal(glyphColour(await cellColours(page, headerRow + 3, firstDigits.search(/\d/) + 1)), white);

  // A selection of the header copies it as text.
  const box = await page.$eval('#screen', (canvas) => { const r = canvas.getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width / 80, h: r.height / 25 }; });
  await page.mouse.move(box.x + 31.5 * box.w, box.y + (headerRow + 0.5) * box.h);
  await page.mouse.down();
  await page.mouse.move(box.x + 41.5 * box.w, box.y + (headerRow + 0.5) * box.h, { steps: 4 });
  await page.mouse.up();
  await page.waitForFunction(() => window.powermodPage.copied !== null);
  assert.equal(await page.evaluate(() => window.powermodPage.copied), '2 ^ 46506 =');

  await page.click('#copy-result');
  await page.waitForFunction((length) => window.powermodPage.copied?.length === length, {}, digits.length);
  assert.equal(await page.evaluate(() => window.powermodPage.copied), digits);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), digits);

  // A key goes back to the live screen; the magenta count line is there.
  await page.keyboard.type('s');
  shown = await shownText(page);
  assert.match(shown, /SE VUOI UN ALTRO ELENCO/);
  const countRow = shown.split('\n').findIndex((line) => line.includes('cifre di 2 ^ 46506'));
  assert.ok(countRow >= 0);
  assert.equal(glyphColour(await cellColours(page, countRow + 1, 2)), '#FF55FF');  // light magenta
  await page.close();
});

test('the scrollback keeps the latest rows in order once more have left than it holds', async () => {
  const page = await openPage();
  // 80 frames of 317 rows, each cell of row k the glyph k: past the 21000
  // rows the scrollback has room for, so that frames are copied in across
  // its end and the oldest rows dropped.
  const kept = await page.evaluate(() => {
    const { view } = window.powermodPage;
    let next = 0;
    for (let frame = 0; frame < 80; frame++) {
      const cells = new Uint32Array(317 * 80);
      for (let row = 0; row < 317; row++, next++) cells.fill(0x070000 | next, row * 80, (row + 1) * 80);
      view.addScrolledRows(cells);
    }
    const rows = [];
    for (let index = 0; index < view.history.length; index++) {
      const row = view.rowAt(index);
      rows.push(row.every((word) => word === row[0]) ? row[0] & 0xFFFF : -1);
    }
    return { rows, total: next };
  });
  assert.ok(kept.rows.length >= 20000 && kept.rows.length < 21000, `${kept.rows.length} rows kept`);
  const first = kept.total - kept.rows.length;
  assert.deepEqual(kept.rows, Array.from(kept.rows, (_, index) => first + index));
  await page.close();
});

test('a browser without the vector instructions of WebAssembly is told so, and the program is not started', async () => {
  const page = await chromium.browser.newPage();
  await page.evaluateOnNewDocument(() => {
    WebAssembly.validate = () => false;
  });
  await page.goto(server.url);
  await page.waitForFunction(() => document.getElementById('note').textContent !== '');
  assert.match(await page.$eval('#note', (note) => note.textContent), /istruzioni vettoriali \(SIMD\)/);
  assert.equal(await page.evaluate(() => window.powermodPage.program ?? null), null);
  await page.close();
});

test('a failure: the report, the closing key, the note that the program has ended', async () => {
  const page = await openPage();
  await typeLine(page, '0');
  await typeLine(page, '5');
  await untilShown(page, 'Hit any key to return to system');
  assert.match(await shownText(page), /^Illegal function call in module POWERMOD at address [0-9A-F]{4}:[0-9A-F]{4}$/m);
  // A key typed during the closing pause is dropped; the next one ends.
  await page.keyboard.press('a');
  await new Promise((resolve) => setTimeout(resolve, 400));
  assert.equal(await page.evaluate(() => window.powermodPage.status), null, 'the key of the pause did not answer');
  await page.keyboard.press('x');
  await page.waitForFunction(() => window.powermodPage.status !== null);
  assert.equal(await page.evaluate(() => window.powermodPage.status), 5);
  assert.match(await page.$eval('#note', (note) => note.textContent), /terminato/);
  assert.equal(await page.$eval('#restart', (button) => button.hidden), false);
  await page.close();
});

test('Ctrl+C and Ctrl+Break end the entry with *Break*', async () => {
  for (const breakKey of ['KeyC', 'Cancel']) {
    const page = await openPage();
    await page.keyboard.type('12');
    await page.keyboard.down('Control');
    await page.keyboard.press(breakKey);
    await page.keyboard.up('Control');
    await untilShown(page, 'Hit any key to return to system');
    assert.match(await shownText(page), /Invio : 12\*Break\*$/m, breakKey);
    await page.close();
  }
});

test('box drawings join across cells, blocks fill them, blinking characters blink', async () => {
  const page = await openPage();
  // A frame of the page's own making: ╔══╗ with █▀▄ and a blinking A.
  await page.evaluate(() => {
    const cells = new Uint32Array(2000).fill(0x070020);
    const row = [0x2554, 0x2550, 0x2550, 0x2557, 0x20, 0x2588, 0x2580, 0x2584, 0x20, 0x41];
    row.forEach((glyph, i) => { cells[i] = glyph | (i === 9 ? 0x8F : 0x0E) << 16; });
    window.powermodPage.view.show(cells, 1, 1, 0);
  });
  await drawn(page);
  const litAt = (x, y) => page.evaluate((x, y) => {
    const data = window.powermodPage.view.context.getImageData(x, y, 1, 1).data;
    return data[0] + data[1] + data[2] > 0;
  }, x, y);
  // The two lines of ═ run without a gap from cell 2 into cell 3 (x 17 | 18).
  for (const y of [7, 9]) {
    assert.ok(await litAt(17, y) && await litAt(18, y), `double line row ${y} joins`);
  }
  assert.ok(!(await litAt(17, 8)), 'between the two lines');
  // █ fills its cell to every edge, ▀ the upper half, ▄ the lower half.
  assert.deepEqual(await litPixelRows(page, 1, 6), [...Array(16).keys()]);
  assert.deepEqual(await litPixelRows(page, 1, 7), [...Array(8).keys()]);
  assert.deepEqual(await litPixelRows(page, 1, 8), [8, 9, 10, 11, 12, 13, 14, 15]);
  let lit = false;
  let dark = false;
  for (let i = 0; i < 40 && !(lit && dark); i++) {
    if ((await litPixelRows(page, 1, 10)).length) lit = true;
    else dark = true;
    await new Promise((resolve) => setTimeout(resolve, 40));
  }
  assert.ok(lit && dark, 'the blinking A is seen shown and hidden');
  await page.close();
});

test('with reduced motion nothing blinks: the cursor and blinking characters are shown steadily', async () => {
  const page = await openPage();
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  const { row, column } = await page.evaluate(() => window.powermodPage.view.cursor);
  for (let i = 0; i < 12; i++) {
    assert.deepEqual(await litPixelRows(page, row, column), [14, 15], 'the cursor stays lit');
    await new Promise((resolve) => setTimeout(resolve, 40));
  }
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
  await cursorBlinksAs(page, row, column, [14, 15]);
  await page.close();
});

test('the end in words, the cursor gone; the note of a copy stays until the next cycle', async () => {
  const endings = [
    ['0\r5\r', 'x', /stato 5: x o q pari a 0/],
    ['12{Control+KeyC}', 'x', /interrotto con Ctrl\+C o Ctrl\+Break \(stato 130\)/],
    ['2\r3\r\r\r', null, /terminato normalmente/],
  ];
  for (const [keys, closingKey, words] of endings) {
    const page = await openPage();
    for (const [, text, chord] of keys.matchAll(/([^{]+)|\{(.+?)\}/g)) {
      if (text) await page.keyboard.type(text);
      else {
        const [modifier, key] = chord.split('+');
        await page.keyboard.down(modifier);
        await page.keyboard.press(key);
        await page.keyboard.up(modifier);
      }
    }
    if (closingKey) {
      await untilShown(page, 'Hit any key to return to system');
      await new Promise((resolve) => setTimeout(resolve, 500));  // the closing pause drops keys
      await page.keyboard.press(closingKey);
    }
    await page.waitForFunction(() => window.powermodPage.status !== null);
    assert.match(await page.$eval('#note', (note) => note.textContent), words);
    assert.equal(await page.evaluate(() => window.powermodPage.view.cursor.shape), 0, 'no cursor after the end');
    await page.close();
  }

  const page = await openPage();
  await typeLine(page, '2');
  await typeLine(page, '10');
  await page.keyboard.press('Enter');
  await untilShown(page, 'SE INVECE VUOI TERMINARE');
  await page.click('#copy-result');
  const note = () => page.$eval('#note', (element) => element.textContent);
  assert.equal(await note(), 'Copiate 4 cifre.');
  await page.keyboard.type('x');
  await page.keyboard.press('Backspace');
  await drawn(page);
  assert.equal(await note(), 'Copiate 4 cifre.', 'the same cycle');
  await typeLine(page, 's');
  await drawn(page);
  assert.equal(await note(), '', 'a new cycle');
  await page.close();
});
