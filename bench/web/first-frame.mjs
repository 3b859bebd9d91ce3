// Time from navigation to the web game's first drawn frame, on localhost in headless Chromium
// (WebGL2 on SwiftShader, no GPU), each load in a fresh browser context (nothing cached),
// against its reference in the same run: a blank WebGL2 page (bench/web/blank/) cleared once.
// Loads alternate game, blank, game, ...; the medians and the ratio. Goal: ratio <= 4.
//   node bench/web/first-frame.mjs [WEB_DIR] [LOADS]
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, serve, webDir } from '../../tests/e2e/web/lib.mjs';

const dir = webDir(process.argv[2]);
const loads = Number(process.argv[3] || 5);
const blankDir = path.join(path.dirname(fileURLToPath(import.meta.url)), 'blank');
const game = await serve(dir);
const blank = await serve(blankDir);
const browser = await launchBrowser();

// Milliseconds from the navigation's start to the first frame of the page at `url`.
async function firstFrame(url) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.lifterFirstFrameDrawn === true, null, { timeout: 60000 });
    // performance.now() counts from the navigation's start.
    return await page.evaluate(() => performance.getEntriesByName('lifter-first-frame')[0].startTime);
  } finally {
    await context.close();
  }
}

const times = { game: [], blank: [] };
try {
  for (let i = 0; i < loads; i++) {
    times.game.push(await firstFrame(game.url));
    times.blank.push(await firstFrame(blank.url));
    console.log(`load ${i + 1}: game ${times.game[i].toFixed(0)} ms, blank page ${times.blank[i].toFixed(0)} ms`);
  }
} finally {
  await browser.close();
  await game.close();
  await blank.close();
}
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const g = median(times.game), b = median(times.blank);
console.log(`first frame: game median ${g.toFixed(0)} ms, blank WebGL2 page median ${b.toFixed(0)} ms ` +
            `(${loads} loads each); ratio ${(g / b).toFixed(2)} (goal <= 4): ${g / b <= 4 ? 'met' : 'NOT met'}`);
