// The web save's safety nets in headless Chromium: the launch's copy in `lifter-backup`, put
// back when entries of the save cannot be read; the settings' save code copied to the clipboard
// by a real tap, refused when bad, and loaded after its question. Screenshots of the settings
// with the code go to tests/e2e/out/.
//
//   node tests/e2e/web/saves.test.mjs [WEB_DIR]     (WEB_DIR defaults to build/web/web)
import fs from 'node:fs';
import path from 'node:path';

const here = path.dirname(new URL(import.meta.url).pathname);
const outDir = path.resolve(here, '../out');

let lib;
try {
  lib = await import('./lib.mjs');
} catch (e) {
  console.error(`web saves: cannot load playwright-core (${e.message}); run "npm install" in tests/e2e/web`);
  console.log('web saves: 0 passed, 1 failed');
  process.exit(1);
}
const { load, cmd, frames, check } = lib;

const steps = new lib.Steps();
const step = (name, fn) => steps.step(name, fn);


// A real tap at the middle of a widget.
async function tap(page, name) {
  const [x, y, w, h] = (await cmd(page, `rect ${name}`)).split(' ').map(Number);
  const box = await page.locator('#canvas').boundingBox();
  await page.touchscreen.tap(box.x + x + w / 2, box.y + y + h / 2);
  await frames(page, 2);
}

async function shot(page, file) {
  const url = await page.evaluate(() => Module.lifterScreenshot());
  fs.writeFileSync(path.join(outDir, file), Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

const webDir = lib.webDir(process.argv[2]);
fs.mkdirSync(outDir, { recursive: true });
const server = await lib.serve(webDir);
const browser = await lib.launchBrowser();
const pageErrors = [];

try {
  for (const [width, height, scale] of [[412, 915, 2.625], [540, 960, 1]]) {
    const context = await browser.newContext({
      viewport: { width, height }, deviceScaleFactor: scale, hasTouch: true, isMobile: scale > 1,
    });
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
    const page = await context.newPage();
    page.on('pageerror', (e) => pageErrors.push(e.message));
    const label = `${width}x${height}`;
    await load(page, server.url);
    await cmd(page, 'click Gender1');
    await cmd(page, 'click StartGameBtn');
    await frames(page, 10);
    for (let i = 0; i < 3; i++) {
      await cmd(page, 'tap');
      await frames(page, 30);
    }
    await cmd(page, 'pause');

    let savedPower;
    await step(`${label}: a reload copies the whole save into lifter-backup`, async () => {
      await load(page, server.url);
      savedPower = await cmd(page, 'pref KEY_POWER');
      const backup = await page.evaluate(() => localStorage.getItem('lifter-backup'));
      check(backup && backup.startsWith('LIFTER1-'), `lifter-backup holds ${backup && backup.slice(0, 20)}`);
      check(BigInt(savedPower) > 0n, `power ${savedPower}`);
    });

    await step(`${label}: unreadable entries are kept aside and the launch's copy comes back`, async () => {
      await cmd(page, 'setpref KEY_POWER string 1');  // play after the copy, lost with the damage
      await cmd(page, 'pause');
      await page.evaluate(() => {
        localStorage.setItem('lifter:KEY_ITEM', 'garbled');
        localStorage.setItem('lifter:KEY_POWER', 'x:1');
      });
      await load(page, server.url);
      check((await cmd(page, 'pref KEY_POWER')) === savedPower, `power ${await cmd(page, 'pref KEY_POWER')}, not ${savedPower}`);
      check((await cmd(page, 'pref KEY_ITEM')) === '1', 'the dumbbell is not back');
      check((await cmd(page, 'visible FirstPanel')) === '0', 'the restored player is sent to the first launch');
      const kept = await page.evaluate(() => localStorage.getItem('lifter-corrupt:KEY_ITEM'));
      check(kept === 'garbled', `lifter-corrupt:KEY_ITEM holds ${kept}`);
      const log = await cmd(page, 'log');
      check(/restored the whole save from the copy of the last launch/.test(log), 'no log line of the restore');
    });

    let code;
    await step(`${label}: EXPORT shows the code and puts it in the clipboard`, async () => {
      await tap(page, 'ConfigBtn');
      check((await cmd(page, 'visible configPanel')) === '1', 'the settings did not open');
      await tap(page, 'ExportBtn');
      code = await cmd(page, 'text SaveCode');
      check(code === (await cmd(page, 'export')), 'the field does not hold the code');
      const clip = await page.evaluate(() => navigator.clipboard.readText());
      check(clip === code, `the clipboard holds '${clip.slice(0, 30)}'`);
      await shot(page, `saves-settings-exported-${label}.png`);
    });

    await step(`${label}: a changed code is refused with its reason; a good one asks, then loads`, async () => {
      await cmd(page, 'setpref KEY_MONEY string 424242');
      const changed = code.slice(0, 20) + (code[20] === 'A' ? 'B' : 'A') + code.slice(21);
      await cmd(page, `type SaveCode ${changed}`);
      await tap(page, 'ImportBtn');
      check((await cmd(page, 'visible importConfirm')) === '0', 'a changed code was asked about');
      const why = await cmd(page, 'text SaveCodeMessage');
      check(/Not loaded: .*changed/.test(why), `the message reads '${why}'`);
      await shot(page, `saves-settings-refused-${label}.png`);
      check((await cmd(page, 'pref KEY_MONEY')) === '424242', 'a refused code changed the save');

      // Pasted for real into the page's text input over the field, from the clipboard.
      await cmd(page, 'type SaveCode x');
      await tap(page, 'SaveCode');
      await page.keyboard.press('Backspace');
      await page.keyboard.press('Control+V');
      await frames(page, 3);
      const pasted = await cmd(page, 'text SaveCode');
      check(pasted === code, `the field holds '${pasted.slice(0, 30)}' after the paste`);
      await tap(page, 'ImportBtn');
      check((await cmd(page, 'visible importConfirm')) === '1', 'no question before replacing');
      await shot(page, `saves-import-question-${label}.png`);
      await tap(page, 'ImportYes');
      await frames(page, 5);
      check((await cmd(page, 'pref KEY_MONEY')) !== '424242', 'the import did not replace the money');
      check((await cmd(page, 'visible configPanel')) === '0', 'the game did not start again');
      const entries = await page.evaluate(() => localStorage.getItem('lifter:KEY_MONEY'));
      check(entries !== 's:424242', 'localStorage still holds the replaced money');
    });
    await context.close();
  }
  await step('no page errors', async () => check(pageErrors.length === 0, pageErrors.join(' | ')));
} catch (e) {
  steps.stopped(e);
} finally {
  await browser.close().catch(() => {});
  await server.close();
}

steps.finish('web saves');
