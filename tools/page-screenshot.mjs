// The README's screenshot of the page (tools/readme-screens --page): the
// built page (POWERMOD_PAGE_DIR) in Debian's headless Chromium, at its
// smallest scale, after the calculation of 2^100; the canvas and the bar
// below it, saved as PNG.
//   node tools/page-screenshot.mjs OUTPUT.png
import { servePage, launchChromium, drawn } from '../tests/web/chromium.mjs';

const [output] = process.argv.slice(2);
if (!output) throw new Error('usage: node tools/page-screenshot.mjs OUTPUT.png');

const server = await servePage();
const chromium = await launchChromium();
try {
  const page = await chromium.browser.newPage();
  // 25 × 80 cells of 9 × 16 pixels at scale 1, with room for the bar.
  await page.setViewport({ width: 760, height: 480 });
  await page.goto(server.url);
  await page.waitForFunction(() => window.powermodPage?.firstPromptAt !== null);
  for (const answer of ['2', '100', '']) {
    await page.keyboard.type(answer);
    await page.keyboard.press('Enter');
  }
  await page.waitForFunction(() => {
    const { view } = window.powermodPage;
    for (let row = 0; row < view.totalRows(); row++) {
      if (String.fromCharCode(...Array.from(view.rowAt(row), (w) => w & 0xFFFF)).includes('cifre di 2 ^ 100')) return true;
    }
    return false;
  });
  await drawn(page);
  const clip = await page.evaluate(() => {
    const top = document.getElementById('screen').getBoundingClientRect();
    const bottom = document.getElementById('bar').getBoundingClientRect();
    return { x: Math.min(top.left, bottom.left), y: top.top, width: Math.max(top.width, bottom.width), height: bottom.bottom - top.top };
  });
  await page.screenshot({ path: output, clip });
} finally {
  await chromium.close();
  await server.close();
}
