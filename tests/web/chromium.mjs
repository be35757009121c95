// The built page in Debian's headless Chromium, driven by puppeteer-core:
// a static server for the page on 127.0.0.1, a browser with a fresh
// profile, the page opened at its first prompt, and reading the screen and
// the canvas back.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { pageDir } from './page_module.mjs';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.woff': 'font/woff', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
};

export async function servePage() {
  const root = pageDir();
  const server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, 'http://127.0.0.1').pathname) || 'index.html';
    const file = path.join(root, name);
    if (!fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const close = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return { url: `http://127.0.0.1:${server.address().port}/`, close };
}

export async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'powermod-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', headless: true, args });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A new tab with the page at its first prompt, the program running; a
// phone (a touch screen, the page laid out for it) when `mobile`.
export async function openPage(browser, url, { width = 1000, height = 700, mobile = false, deviceScaleFactor = 1 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor, isMobile: mobile, hasTouch: mobile });
  await page.goto(url);
  await page.waitForFunction(() => window.powermodPage?.firstPromptAt !== null && window.powermodPage.program);
  return page;
}

// Until some row of the scrollback or the screen holds `text`.
export const untilShown = (page, text) =>
  page.waitForFunction((text) => {
    const { view } = window.powermodPage;
    for (let row = 0; row < view.totalRows(); row++) {
      if (String.fromCharCode(...Array.from(view.rowAt(row), (w) => w & 0xFFFF)).includes(text)) return true;
    }
    return false;
  }, { timeout: 10000 }, text);

// Until the last frame shown is on the canvas.
export const drawn = (page) => page.waitForFunction(() => !window.powermodPage.view.pending);

// The colours of the pixels of one cell (row and column from 1) as
// "#RRGGBB" strings, with how many pixels have each.
export async function cellColours(page, row, column) {
  await drawn(page);
  return page.evaluate((row, column) => {
    const { view, } = window.powermodPage;
    const { cellWidth, cellHeight } = window.PowermodScreen;
    const s = view.scale;
    const data = view.context.getImageData((column - 1) * cellWidth * s, (row - 1) * cellHeight * s, cellWidth * s, cellHeight * s).data;
    const counts = {};
    for (let i = 0; i < data.length; i += 4) {
      const colour = '#' + [data[i], data[i + 1], data[i + 2]].map((v) => v.toString(16).padStart(2, '0').toUpperCase()).join('');
      counts[colour] = (counts[colour] ?? 0) + 1;
    }
    return counts;
  }, row, column);
}

// The pixel rows of one cell (from 0 at its top) that hold any colour
// other than black.
export async function litPixelRows(page, row, column) {
  await drawn(page);
  return page.evaluate((row, column) => {
    const { view } = window.powermodPage;
    const { cellWidth, cellHeight } = window.PowermodScreen;
    const s = view.scale;
    const data = view.context.getImageData((column - 1) * cellWidth * s, (row - 1) * cellHeight * s, cellWidth * s, cellHeight * s).data;
    const lit = [];
    for (let y = 0; y < cellHeight * s; y++) {
      for (let x = 0; x < cellWidth * s; x++) {
        const i = (y * cellWidth * s + x) * 4;
        if (data[i] || data[i + 1] || data[i + 2]) {
          lit.push(Math.floor(y / s));
          break;
        }
      }
    }
    return [...new Set(lit)];
  }, row, column);
}

// The text of the rows the page shows now (scrolled back or not).
export async function shownText(page) {
  return page.evaluate(() => {
    const { view } = window.powermodPage;
    const first = view.firstShownRow();
    const lines = [];
    for (let row = 0; row < 25; row++) lines.push(String.fromCharCode(...Array.from(view.rowAt(first + row), (w) => w & 0xFFFF)).trimEnd());
    return lines.join('\n');
  });
}
