// Shared by the browser test and the web benchmarks: a static server for the built page and a
// headless Chromium that can run WebGL2 on the CPU (SwiftShader).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
};

// Serves `root` on 127.0.0.1 at a free port. Resolves to { url, close, requests } where
// requests lists every path served with its size in bytes.
export function serve(root) {
  const base = path.resolve(root);
  const requests = [];
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(base, '.' + rel);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      requests.push({ path: rel, bytes: body.length });
      res.writeHead(200, {
        'Content-Type': MIME[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
      });
      res.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        requests,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

// CHROMIUM_PATH, else the first chromium on PATH.
export function findChromium() {
  if (process.env.CHROMIUM_PATH) return process.env.CHROMIUM_PATH;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium found on PATH (install the chromium package or set CHROMIUM_PATH)');
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: [
      // WebGL2 without a GPU.
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      // A test tab must keep its animation frames even when not in front.
      '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows',
    ],
  });
}

// The folder with index.html and lifter.js: LIFTER_WEB_DIR, else the web preset's output.
export function webDir(fromArg) {
  const here = path.dirname(new URL(import.meta.url).pathname);
  const dir = fromArg || process.env.LIFTER_WEB_DIR || path.resolve(here, '../../../build/web/web');
  if (!fs.existsSync(path.join(dir, 'index.html')) || !fs.existsSync(path.join(dir, 'lifter.js')))
    throw new Error(`no web build in ${dir} (run scripts/build-web.sh)`);
  return dir;
}

// Opens the game's page and waits for its first frame.
export async function load(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.lifterFirstFrameDrawn === true, null, { timeout: 60000 });
}

// A driver command through the page; an error answer throws.
export async function cmd(page, line) {
  const answer = await page.evaluate((l) => Module.lifterCommand(l), line);
  if (answer.startsWith('error:')) throw new Error(`${line}: ${answer}`);
  return answer;
}

// Resolves once n more frames have been drawn.
export const frames = (page, n) => page.evaluate((k) => Module.lifterWaitFrames(k), n);

// Fails the running step with `what` unless `ok`.
export function check(ok, what) {
  if (!ok) throw new Error(what);
}

// A run's steps: each is run, counted and printed ("ok" or "FAIL" and its name).
export class Steps {
  passed = 0;
  failed = 0;

  async step(name, fn) {
    try {
      await fn();
      this.passed++;
      console.log(`ok    ${name}`);
    } catch (e) {
      this.failed++;
      console.log(`FAIL  ${name}: ${e.message.split('\n')[0]}`);
    }
  }

  // The run ended early: what stopped it counts as a failure.
  stopped(e) {
    this.failed++;
    console.log(`FAIL  the run stopped: ${e.message}`);
  }

  finish(label) {
    console.log(`${label}: ${this.passed} passed, ${this.failed} failed`);
    process.exit(this.failed === 0 ? 0 : 1);
  }
}
