// The page as an installed app in headless Chromium: its manifest and
// service worker make it installable, and once opened it starts and
// computes with its server gone; opened as a file, it takes its code from
// powermod-wasm.js.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';

import { servePage, launchChromium, untilShown } from './chromium.mjs';
import { pageDir } from './page_module.mjs';

let chromium;

before(async () => {
  chromium = await launchChromium();
});
after(async () => {
  await chromium?.close();
});

const running = (page) => page.waitForFunction(() => window.powermodPage?.firstPromptAt !== null && window.powermodPage.program);

async function computes(page) {
  await page.keyboard.type('2\r10\r\r');
  await untilShown(page, 'cifre di 2 ^ 10 : 4');
}

test('installable, and working once opened with no server', async () => {
  const server = await servePage();
  const page = await chromium.browser.newPage();
  await page.goto(server.url);
  await running(page);
  // Active once it has kept every file.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await page.createCDPSession();
  const { errors: manifestErrors } = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifestErrors, []);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);

  await server.close();
  await page.reload();
  await running(page);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker serves the page');
  await computes(page);
  await page.close();
});

test('opened as a file', async () => {
  const page = await chromium.browser.newPage();
  await page.goto(`file://${path.join(pageDir(), 'index.html')}`);
  await running(page);
  await computes(page);
  await page.close();
});
