// Download size of the web game: every file the page loads until its first frame, each
// compressed with `gzip -9` as a server would send it. Goal: at most 0.5 MB in all.
//   node bench/web/size.mjs [WEB_DIR]      (WEB_DIR defaults to build/web/web)
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { launchBrowser, serve, webDir } from '../../tests/e2e/web/lib.mjs';

const dir = webDir(process.argv[2]);
const server = await serve(dir);
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.Module && Module.lifterFirstFrameDrawn === true, null, { timeout: 60000 });
  let raw = 0;
  let gz = 0;
  const seen = new Set();
  for (const r of server.requests) {
    if (seen.has(r.path)) continue;
    seen.add(r.path);
    const file = path.join(dir, r.path);
    const zipped = execFileSync('gzip', ['-9', '-c', file]).length;
    raw += r.bytes;
    gz += zipped;
    console.log(`${r.path.padEnd(16)} ${String(r.bytes).padStart(9)} B  gzip -9 ${String(zipped).padStart(8)} B`);
  }
  const mb = (n) => (n / 1e6).toFixed(3);
  console.log(`total: ${seen.size} files, ${mb(raw)} MB, gzip -9 ${mb(gz)} MB (goal <= 0.5 MB): ${gz <= 0.5e6 ? 'met' : 'NOT met'}`);
} finally {
  await browser.close();
  await server.close();
}
