// The page at every window size in headless Chromium, from 200 x 150 up:
// no edge of the screen or of the page's controls out of reach, whole
// device pixels per cell pixel where they leave no more than a third of
// the window unused, letters never below a readable size.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';

import { servePage, launchChromium, openPage } from './chromium.mjs';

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

// Each element's box in the page's own coordinates, and how far the page
// reaches.
const layout = (page) => page.evaluate(() => {
  const box = (element) => {
    const r = element.getBoundingClientRect();
    return { left: r.left + window.scrollX, top: r.top + window.scrollY, right: r.right + window.scrollX, bottom: r.bottom + window.scrollY };
  };
  const canvas = document.getElementById('screen');
  const visible = [...document.querySelectorAll('canvas, button')].filter((element) => element.offsetParent !== null);
  return {
    boxes: visible.map((element) => ({ name: element.id || element.textContent, ...box(element) })),
    width: document.documentElement.scrollWidth,
    height: document.documentElement.scrollHeight,
    scale: canvas.getBoundingClientRect().width / 720,
    canvasScale: window.powermodPage.view.scale,
  };
});

test('no cut edge and a readable screen at every size', async () => {
  const sizes = [[200, 150], [250, 200], [320, 240], [400, 300], [640, 480], [800, 600], [1024, 768], [1280, 800], [1366, 768], [1440, 900], [1920, 1080], [2560, 1440]];
  const page = await openPage(chromium.browser, server.url);
  for (const deviceScaleFactor of [1, 2]) {
    for (const [width, height] of sizes) {
      await page.setViewport({ width, height, deviceScaleFactor });
      await page.waitForFunction((ratio) => window.devicePixelRatio === ratio, {}, deviceScaleFactor);
      await new Promise((resolve) => setTimeout(resolve, 50));
      const { boxes, width: pageWidth, height: pageHeight, scale, canvasScale } = await layout(page);
      const where = `${width}x${height} at ${deviceScaleFactor}`;
      for (const { name, left, top, right, bottom } of boxes) {
        assert.ok(left >= 0 && top >= 0 && right <= pageWidth + 0.5 && bottom <= pageHeight + 0.5, `${where}: ${name} within the page (${left}, ${top}, ${right}, ${bottom})`);
      }
      assert.ok(scale >= 0.625, `${where}: letters of at least 9 pixels (scale ${scale})`);
      const fitting = Math.min((width - 16) / 720, (height - 60) / 400);
      if (scale > 0.625) assert.ok(scale >= (fitting * 2) / 3 - 0.01, `${where}: at most a third unused (scale ${scale} of ${fitting})`);
      const devicePixels = scale * deviceScaleFactor;
      if (Math.abs(devicePixels - Math.round(devicePixels)) > 1e-6) {
        assert.ok(canvasScale >= devicePixels, `${where}: drawn at ${canvasScale}, shown at ${devicePixels} device pixels per cell pixel`);
      }
    }
  }
  await page.close();
});
