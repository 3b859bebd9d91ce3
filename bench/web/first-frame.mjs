// Time from navigation to the web game's first drawn frame, on localhost in headless Chromium
// (WebGL2 on SwiftShader, no GPU), each load in a fresh browser context (nothing cached).
// Goal: median of 5 loads at most 1 s.
//   node bench/web/first-frame.mjs [WEB_DIR] [LOADS]
import { launchBrowser, serve, webDir } from '../../tests/e2e/web/lib.mjs';

const dir = webDir(process.argv[2]);
const loads = Number(process.argv[3] || 5);
const server = await serve(dir);
const browser = await launchBrowser();
const times = [];
try {
  for (let i = 0; i < loads; i++) {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.Module && Module.lifterFirstFrameDrawn === true, null, { timeout: 60000 });
    // performance.now() counts from the navigation's start.
    const ms = await page.evaluate(() => performance.getEntriesByName('lifter-first-frame')[0].startTime);
    times.push(ms);
    console.log(`load ${i + 1}: ${ms.toFixed(0)} ms`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
const sorted = [...times].sort((a, b) => a - b);
const median = sorted[Math.floor(sorted.length / 2)];
console.log(`first frame: median ${median.toFixed(0)} ms of ${times.length} loads ` +
            `(min ${sorted[0].toFixed(0)}, max ${sorted[sorted.length - 1].toFixed(0)}; goal <= 1000 ms): ` +
            `${median <= 1000 ? 'met' : 'NOT met'}`);
