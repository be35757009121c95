// The page's keys in headless Chromium: a phone without a keyboard (text
// from the on-screen keyboard and input methods, the bar of PC keys,
// swipes through the history) against the native build; the keys the
// program declines, which the browser keeps; the way from the screen to
// the page's controls; Option characters on a Mac.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';

import { servePage, launchChromium, openPage as openTab, untilShown, shownText } from './chromium.mjs';
import { keyEvents } from './keys.mjs';
import { runNative } from './native_transcript.mjs';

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
const phone = { width: 390, height: 844, mobile: true, deviceScaleFactor: 3 };

// The rows of a whole run, the scrollback's and the screen's, each as its
// text and its attributes, with the computing time's figure as N: the
// page reads a real clock, the native build a scripted one.
function timeMasked(rows) {
  return rows.map((row) => {
    const text = String.fromCharCode(...row.map((word) => word & 0xFFFF));
    const attributes = row.map((word) => (word >>> 16).toString(16)).join(' ');
    return text.includes('calcolo:') ? text.replace(/calcolo: *\S+/, 'calcolo: N').trimEnd() : `${text.trimEnd()} | ${attributes}`;
  });
}
const split = (cells) => Array.from({ length: cells.length / 80 }, (_, row) => cells.slice(row * 80, row * 80 + 80));

async function pageRows(page) {
  return page.evaluate(() => {
    const { view } = window.powermodPage;
    return Array.from({ length: view.totalRows() }, (_, row) => Array.from(view.rowAt(row)));
  });
}

test('a phone: a whole dialogue on the on-screen keyboard, its input method and the bar of PC keys is the native one', async () => {
  const page = await openPage(phone);
  assert.equal(await page.$eval('#pc-keys', (bar) => getComputedStyle(bar).display), 'flex', 'the bar is shown on a touch screen');
  const cdp = await page.createCDPSession();
  const type = (text) => cdp.send('Input.insertText', { text });
  const compose = async (text) => {
    for (let length = 1; length <= text.length; length++) {
      await cdp.send('Input.imeSetComposition', { text: text.slice(0, length), selectionStart: length, selectionEnd: length });
    }
    await cdp.send('Input.insertText', { text });
  };
  const barKey = (key) => page.tap(`#pc-keys [data-key="${key}"]`);
  const backspace = () => page.$eval('#keyboard', (field) => field.dispatchEvent(
    new InputEvent('beforeinput', { inputType: 'deleteContentBackward', bubbles: true, cancelable: true })));

  // A tap on the screen gives it the keys.
  await page.$eval('#copy-result', (button) => button.focus());
  await page.tap('#screen');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboard');

  await type('25');
  await barKey('Home');
  await type('1');
  await barKey('End');
  await type('\n');
  await type('309');
  await backspace();
  await type('\n');
  await type('123\n');
  await barKey('ArrowDown');
  await barKey('ArrowUp');
  await barKey('Tab');
  await barKey('Delete');
  await type(' ');
  await compose('s');
  await type('\n2\n46506\n\n');
  await compose('no');
  await barKey('ArrowLeft');
  await barKey('Insert');
  await barKey('Escape');
  await barKey('Cancel');
  await untilShown(page, 'Hit any key to return to system');
  await new Promise((resolve) => setTimeout(resolve, 500));  // the closing pause drops keys
  await type('x');
  await page.waitForFunction(() => window.powermodPage.status !== null);
  assert.equal(await page.$eval('#keyboard', (field) => field.value), '', 'the field keeps nothing');

  const native = runNative([
    keyEvents('25{home}1{end}\r309{bs}\r123\r{down}{up}{tab}{del} s\r2\r46506\r\rno{left}{ins}{esc}{break}'),
    keyEvents('x'),
  ]);
  const nativeRows = [...native.flatMap((record) => record.scrolled), ...split(native.at(-1).cells)];
  const rows = await pageRows(page);
  assert.equal(rows.length, nativeRows.length, 'as many rows');
  assert.deepEqual(timeMasked(rows), timeMasked(nativeRows));
  assert.equal(await page.evaluate(() => window.powermodPage.status), native.at(-1).status);
  await page.close();
});

test('a phone: the screen fits the width at a readable size, swipes scroll the history, the mark leads back', async () => {
  const page = await openPage(phone);
  const width = await page.$eval('#screen', (canvas) => canvas.getBoundingClientRect().width);
  assert.ok(width >= 450 && width <= 460, `the screen is ${width} px wide: 80 columns at a readable size`);
  await page.keyboard.type('2\r46506\r\r');
  await untilShown(page, 'SE INVECE VUOI TERMINARE');
  const box = await page.$eval('#screen', (canvas) => { const r = canvas.getBoundingClientRect(); return { x: r.left + 100, y: r.top + 20, row: r.height / 25 }; });
  // A finger down, moved by `rows` rows and a half (down for more than
  // 0), and up.
  const swipe = async (rows) => {
    const distance = Math.abs(rows) * box.row + box.row / 2;
    await page.touchscreen.touchStart(box.x, box.y + (rows < 0 ? distance : 0));
    await page.touchscreen.touchMove(box.x, box.y + (rows < 0 ? 0 : distance));
    await page.touchscreen.touchEnd();
  };
  await swipe(8);
  assert.equal(await page.evaluate(() => window.powermodPage.view.back), 8);
  assert.equal(await page.$eval('#scrolled-back', (mark) => mark.hidden), false);
  assert.equal(await page.$eval('#scrolled-rows', (text) => text.textContent), 'Indietro di 8 righe');
  await swipe(-3);
  assert.equal(await page.evaluate(() => window.powermodPage.view.back), 5);
  await page.tap('#back-to-live');
  assert.equal(await page.evaluate(() => window.powermodPage.view.back), 0);
  assert.equal(await page.$eval('#scrolled-back', (mark) => mark.hidden), true);
  await page.close();
});

// Whether the page kept each key from the browser: a listener on the
// window runs after the page's own.
async function keptFromTheBrowser(page, presses) {
  await page.evaluate(() => {
    window.keptKeys = [];
    window.addEventListener('keydown', (event) => window.keptKeys.push(event.defaultPrevented));
  });
  const kept = [];
  for (const keys of presses) {
    for (const key of keys) await page.keyboard.down(key);
    for (const key of [...keys].reverse()) await page.keyboard.up(key);
    const prevented = await page.evaluate(() => window.keptKeys.splice(0));
    kept.push(prevented.at(-1));
  }
  return kept;
}

test('the keys the program declines stay the browser\'s: modifiers alone, Meta with a key, the zoom keys, Ctrl with the wheel', async () => {
  const page = await openPage();
  const screenBefore = await shownText(page);
  const classes = {
    'modifiers alone': [['Shift'], ['Control'], ['Alt'], ['Meta'], ['CapsLock']],
    'the context menu key': [['ContextMenu']],
    'Meta (Cmd) with a key': [['Meta', 'KeyR'], ['Meta', 'KeyL'], ['Meta', 'KeyF'], ['Meta', 'KeyC'], ['Meta', 'Equal'], ['Meta', 'Minus'], ['Meta', 'Digit0']],
    // The last one puts the zoom back as it was.
    'the zoom keys': [['Control', 'Equal'], ['Control', 'Shift', 'Equal'], ['Control', 'NumpadAdd'], ['Control', 'Minus'], ['Control', 'NumpadSubtract'], ['Control', 'Digit0']],
  };
  for (const [name, presses] of Object.entries(classes)) {
    assert.deepEqual(await keptFromTheBrowser(page, presses), presses.map(() => false), name);
  }
  assert.equal(await shownText(page), screenBefore, 'the program got none of them');
  assert.equal(await page.evaluate(() => window.powermodPage.bells), 0);
  // The program's own keys stay the program's.
  assert.deepEqual(await keptFromTheBrowser(page, [['KeyA'], ['Control', 'KeyK'], ['F5'], ['Control', 'Shift', 'Minus']]), [true, true, true, true]);

  await page.evaluate(() => window.addEventListener('wheel', (event) => { window.wheelKept = event.defaultPrevented; }));
  await page.mouse.move(300, 200);
  await page.keyboard.down('Control');
  await page.mouse.wheel({ deltaY: -100 });
  await page.keyboard.up('Control');
  assert.equal(await page.evaluate(() => window.wheelKept), false, 'Ctrl with the wheel zooms');
  await page.mouse.wheel({ deltaY: -100 });
  assert.equal(await page.evaluate(() => window.wheelKept), true, 'the wheel alone scrolls the screen');
  await page.close();
});

test('no keyboard trap: F10 leaves the screen for the page\'s controls, whose keys are theirs', async () => {
  const page = await openPage();
  await page.keyboard.press('F10');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'copy-result');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Space');
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#note', (note) => note.textContent), 'Nessun risultato da copiare.');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboard', 'Shift+Tab goes back to the screen');
  await page.keyboard.type('7');
  assert.match(await shownText(page), /BATTI TASTO Invio : 7$/m, 'the program got nothing from the button\'s keys');
  assert.equal(await page.evaluate(() => window.powermodPage.bells), 0);
  await page.close();
});

test('Option characters on a Mac reach the program as characters; elsewhere Alt with a character is the PC\'s', async () => {
  const optionKeys = async (platform) => {
    const page = await chromium.browser.newPage();
    await page.evaluateOnNewDocument((platform) => Object.defineProperty(Navigator.prototype, 'platform', { get: () => platform }), platform);
    await page.goto(server.url);
    await page.waitForFunction(() => window.powermodPage?.firstPromptAt !== null && window.powermodPage.program);
    const cdp = await page.createCDPSession();
    for (const [key, code] of [['#', 'Digit3'], ['å', 'KeyA'], ['@', 'KeyQ']]) {
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key, code, text: key, modifiers: 1 });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, modifiers: 1 });
    }
    const line = (await shownText(page)).split('\n')[3];
    await page.close();
    return line.replace(/^.*Invio : ?/, '');
  };
  assert.equal(await optionKeys('MacIntel'), '#å@');
  assert.equal(await optionKeys('Linux x86_64'), '');
});
