// The page for those who do not see the canvas, in headless Chromium: the
// screen's rows as text, what each frame brought told through the live
// region (a result by its count of digits), and axe-core's rules at the
// first screen, during an entry, at a result and at the end.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { AxePuppeteer } from '@axe-core/puppeteer';

import { servePage, launchChromium, openPage as openTab, untilShown, drawn, shownText } from './chromium.mjs';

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

const announced = (page) => page.$eval('#announcement', (region) => region.textContent);
// Until the frame last shown has been drawn and told.
async function told(page) {
  await drawn(page);
  return announced(page);
}

async function violations(page) {
  const results = await new AxePuppeteer(page).analyze();
  return results.violations.map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
}

test('the rows as text, the prompts and the edit line told, a long result by its digits, a short one as it stands', async () => {
  const page = await openPage();
  assert.equal(await page.$eval('#announcement', (region) => region.getAttribute('aria-live')), 'polite');
  const rowsText = () => page.$$eval('#screen-text div', (rows) => rows.map((row) => row.textContent).join('\n'));
  assert.equal(await rowsText(), await shownText(page));
  assert.match(await told(page), /CALCOLO DI x\^q\nINTRODUCI IL NUMERO {2}x {2}E POI BATTI TASTO Invio :/);
  assert.doesNotMatch(await announced(page), /---/, 'the lines of dashes are not read');

  await page.keyboard.type('2');
  assert.equal(await told(page), '2');
  await page.keyboard.type('0');
  assert.equal(await told(page), '20');
  await page.keyboard.press('Backspace');
  assert.equal(await told(page), '2');
  await page.keyboard.press('Insert');
  assert.equal(await told(page), 'inserimento');
  await page.keyboard.press('Backspace');
  assert.equal(await told(page), 'riga vuota');

  await page.keyboard.type('2\r46506\r\r');
  await untilShown(page, 'SE INVECE VUOI TERMINARE');
  const result = await told(page);
  assert.match(result, /2 \^ 46506 =\n14000 cifre\ncifre di 2 \^ 46506 : 14000\n/);
  assert.match(result, /SE INVECE VUOI TERMINARE PREMI SOLO TASTO Invio\n\?$/);
  assert.doesNotMatch(result, /\d{8}/, 'no digit read one by one');
  assert.equal(await rowsText(), await shownText(page));

  // Scrolled back, the rows as the screen shows them; nothing told.
  await page.keyboard.down('Shift');
  await page.keyboard.press('PageUp');
  await page.keyboard.up('Shift');
  await drawn(page);
  assert.equal(await rowsText(), await shownText(page));
  assert.equal(await announced(page), result);

  await page.keyboard.type('s\r2\r10\r\r');
  await untilShown(page, '1024');
  assert.match(await told(page), /2 \^ 10 =\n1024\ncifre di 2 \^ 10 : 4/);
  await page.close();
});

test('one group at each key: each group told as it comes', async () => {
  const page = await openPage();
  await page.keyboard.type('15\r30\r123\r');
  await untilShown(page, '15 ^ 30 =');
  assert.match(await told(page), /15 \^ 30 =\n1$/);
  await page.keyboard.press('Enter');
  assert.equal(await told(page), '9175105');
  await page.close();
});

test('axe-core finds nothing at the first screen, during an entry, at a result, scrolled back and at the end', async () => {
  for (const options of [{}, { width: 390, height: 844, mobile: true, deviceScaleFactor: 3 }]) {
    const page = await openPage(options);
    const where = options.mobile ? 'phone' : 'desktop';
    assert.deepEqual(await violations(page), [], `${where}: the first screen`);
    await page.keyboard.type('2');
    assert.deepEqual(await violations(page), [], `${where}: during the entry`);
    await page.keyboard.type('\r46506\r\r');
    await untilShown(page, 'SE INVECE VUOI TERMINARE');
    await page.click('#copy-result');
    assert.deepEqual(await violations(page), [], `${where}: at the result`);
    await page.evaluate(() => window.powermodPage.view.scrollBy(10));
    assert.deepEqual(await violations(page), [], `${where}: scrolled back`);
    await page.keyboard.type('\r');
    await page.waitForFunction(() => window.powermodPage.status !== null);
    assert.deepEqual(await violations(page), [], `${where}: at the end`);
    await page.close();
  }
});
