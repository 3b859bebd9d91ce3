// Draws lifter.svg as the PNG icons (192 and 512 px) in headless Chromium:
//   node packaging/icons/render.mjs      (needs `npm install` in tests/e2e/web once)
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const here = path.dirname(new URL(import.meta.url).pathname);
const require = createRequire(path.resolve(here, '../../tests/e2e/web/package.json'));
const { chromium } = require('playwright-core');
const { findChromium } = await import('../../tests/e2e/web/lib.mjs');

const svg = fs.readFileSync(path.join(here, 'lifter.svg'), 'utf8');
const browser = await chromium.launch({ executablePath: findChromium(), headless: true });
try {
  for (const size of [192, 512]) {
    const page = await browser.newPage({ viewport: { width: size, height: size } });
    await page.setContent(
      `<html><body style="margin:0;background:transparent">` +
        `<img src="data:image/svg+xml;base64,${Buffer.from(svg).toString('base64')}" width="${size}" height="${size}" style="display:block">` +
        `</body></html>`);
    await page.locator('img').evaluate((img) => img.decode());
    const out = path.join(here, `lifter-${size}.png`);
    await page.screenshot({ path: out, omitBackground: true });
    console.log(`${out}: ${fs.statSync(out).size} bytes`);
    await page.close();
  }
} finally {
  await browser.close();
}
