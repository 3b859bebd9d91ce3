// The web build in a real browser: headless Chromium (WebGL2 on SwiftShader) loads the page from
// a local server, and the checks below play it with real mouse clicks, key presses and touches
// at the widgets' rectangles, reading the game back through Module.lifterCommand.
//
//   node tests/e2e/web/browser.test.mjs [WEB_DIR]     (WEB_DIR defaults to build/web/web)
//
// Screenshots go to tests/e2e/out/. Any page error or console error not expected by a check
// fails the run. Exit code 0 when every check passed; last line "web: N passed, M failed".
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';

const here = path.dirname(new URL(import.meta.url).pathname);
const outDir = path.resolve(here, '../out');

let lib;
try {
  lib = await import('./lib.mjs');
} catch (e) {
  console.error(`web: cannot load playwright-core (${e.message}); run "npm install" in tests/e2e/web`);
  console.log('web: 0 passed, 1 failed');
  process.exit(1);
}
const { load, cmd, frames, check } = lib;

const steps = new lib.Steps();
const step = (name, fn) => steps.step(name, fn);

// ---- page helpers

// Lines the game writes at error level by design: the ad layer's diagnostics and the first
// launch's replay of an absent analytics buffer.
const DESIGNED_ERROR_LINES = new RegExp(
  '^\\[error\\] (Internal(Load|Show)(Interstitial|Rewarded)Ad|MAX SDK finished initialising|' +
    'MAX rewarded ad (displayed|hidden|clicked|revenue paid|failed to (load|display))|GetJsonList)');

// Console errors and page errors, with the check that was running; `expect` lets a check
// name the error lines it provokes on purpose.
class Watch {
  constructor() {
    this.unexpected = [];
    this.expected = [];
    this.expectPattern = null;
  }
  attach(page, label) {
    page.on('pageerror', (e) => this.unexpected.push(`${label}: page error: ${e.message}`));
    page.on('console', (m) => {
      if (m.type() !== 'error') return;
      if (DESIGNED_ERROR_LINES.test(m.text())) return;
      if (this.expectPattern && this.expectPattern.test(m.text())) this.expected.push(m.text());
      else this.unexpected.push(`${label}: console error: ${m.text()}`);
    });
  }
}


// The centre of a widget in page coordinates (`rect` answers from the canvas's corner).
async function centreOf(page, name) {
  const [x, y, w, h] = (await cmd(page, `rect ${name}`)).split(' ').map(Number);
  const box = await page.locator('#canvas').boundingBox();
  check(w > 0 && h > 0, `${name} has no size`);
  return { x: box.x + x + w / 2, y: box.y + y + h / 2 };
}

async function power(page) {
  const p = await cmd(page, 'pref KEY_POWER');
  return p === '<absent>' ? 0n : BigInt(p);
}

// A point of the play area: the canvas's middle, between the read-outs on top and the buttons
// at the bottom.
async function playPoint(page) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height * 0.45 };
}

// Does `act` reach the play area? Its tap restarts the idle countdown (state AfkTime, which only
// ever counts down otherwise) and a lift adds power. Idle lifting also adds power, so the
// countdown is what tells a tap apart.
async function expectLift(page, act, what) {
  await frames(page, 20);
  const idleBefore = Number(await cmd(page, 'state AfkTime'));
  const powerBefore = await power(page);
  await act();
  await frames(page, 1);
  const idleAfter = Number(await cmd(page, 'state AfkTime'));
  check(idleAfter > idleBefore, `${what} did not reach the play area (idle countdown ${idleBefore} -> ${idleAfter})`);
  // The click's own lift lands half an arm's time later; when an idle lift still held the
  // gauge, the click makes none and the lifting resumes once the idle spell it restarted ends.
  let powerAfter = await power(page);
  for (let i = 0; i < 30 && powerAfter <= powerBefore; i++) {
    await frames(page, 5);
    powerAfter = await power(page);
  }
  check(powerAfter > powerBefore, `power ${powerBefore} -> ${powerAfter} after ${what}`);
  return powerAfter;
}

async function lifterEntries(page) {
  return page.evaluate(() => {
    const out = {};
    for (let i = 0; i < localStorage.length; i++) {
      const k = localStorage.key(i);
      if (k.startsWith('lifter:')) out[k] = localStorage.getItem(k);
    }
    return out;
  });
}

// The size in a PNG data URL's header.
function pngSize(dataUrl) {
  const bytes = Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64');
  check(bytes.subarray(1, 4).toString() === 'PNG', 'not a PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

// ---- the run

const webDir = lib.webDir(process.argv[2]);
fs.mkdirSync(outDir, { recursive: true });
const server = await lib.serve(webDir);
const browser = await lib.launchBrowser();
const watch = new Watch();

try {
  // A wide desktop window on a high-density screen.
  const desktop = await browser.newContext({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 2 });
  // What the store held when a page started loading, before the game read it.
  await desktop.addInitScript(() => {
    window.storedPowerAtLoad = localStorage.getItem('lifter:KEY_POWER');
  });
  const page = await desktop.newPage();
  watch.attach(page, 'desktop');
  let storedPower = 0n;

  await step('the page loads and draws its first frame', async () => {
    await load(page, server.url);
    check(await page.locator('#loading').isHidden(), 'the loading indicator is still up');
    check(await page.locator('#message').isHidden(), 'the page shows a message instead of the game');
  });

  await step('a wide screen gets the whole page, laid out for landscape, drawn at full density', async () => {
    await frames(page, 2);
    const c = await page.evaluate(() => {
      const el = document.getElementById('canvas');
      const r = el.getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height, bw: el.width, bh: el.height };
    });
    check(c.h === 800 && c.w === 1280 && c.x === 0 && c.y === 0, `canvas is ${c.w}x${c.h} CSS px at ${c.x},${c.y}, want the page`);
    check(c.bw === 2560 && c.bh === 1600, `drawing buffer ${c.bw}x${c.bh}, want 2560x1600 (CSS size x 2)`);
    const shot = await page.evaluate(() => Module.lifterScreenshot());
    const [w, h] = pngSize(shot);
    check(w === 2560 && h === 1600, `lifterScreenshot is ${w}x${h}`);
    await page.screenshot({ path: path.join(outDir, 'web-first-launch.png') });
  });

  await step('first launch by real clicks: body, a typed name, START', async () => {
    check((await cmd(page, 'visible FirstPanel')) === '1', 'a new player sees no first-launch panel');
    const audioState = () => page.evaluate(() => Object.values(AL.contexts).map((c) => c.audioCtx.state).join());
    const silentAtFirst = await audioState();
    let p = await centreOf(page, 'Gender1');
    await page.mouse.click(p.x, p.y);
    await page.waitForFunction(() => Object.values(AL.contexts).every((c) => c.audioCtx.state === 'running'), null,
                               { timeout: 5000 }).catch(() => {});
    const heard = await audioState();
    check(heard === 'running', `audio is '${heard}' after the first click (was '${silentAtFirst}')`);
    p = await centreOf(page, 'Playername');
    await page.mouse.click(p.x, p.y);
    await frames(page, 1);
    check(await page.evaluate(() => document.activeElement && document.activeElement.id === 'lifter-text'),
          'clicking the name field does not give the keyboard to the text input');
    const before = await cmd(page, 'text Playername');
    for (let i = 0; i < Array.from(before).length; i++) await page.keyboard.press('Backspace');
    await page.keyboard.type('Ann Lee');  // the space is typed, not a lift
    await page.keyboard.press('Enter');
    await frames(page, 1);
    check((await cmd(page, 'text Playername')) === 'Ann Lee', `name reads '${await cmd(page, 'text Playername')}'`);
    check(await page.evaluate(() => document.activeElement.id !== 'lifter-text'), 'Enter leaves the text input focused');
    check((await power(page)) === 0n, 'typing lifted');
    p = await centreOf(page, 'StartGameBtn');
    await page.mouse.click(p.x, p.y);
    await frames(page, 2);
    check((await cmd(page, 'visible FirstPanel')) === '0', 'START did not close the first-launch panel');
    check((await cmd(page, 'pref KEY_NAME')) === 'Ann Lee', `stored name '${await cmd(page, 'pref KEY_NAME')}'`);
  });

  await step('the background music, made on the frames after the first, plays in a loop', async () => {
    // A playing, looping source holding the whole half-minute loop.
    const playing = () => page.evaluate(() => Object.values(AL.contexts).some((c) => Object.values(c.sources).some(
      (s) => s.state === 0x1012 && s.looping && s.bufQueue.some((b) => b.audioBuf && b.audioBuf.duration > 30))));
    for (let i = 0; i < 50 && !(await playing()); i++) await frames(page, 5);
    check(await playing(), 'no looping source plays the background music');
  });

  await step('a click on the play area and the Space key lift', async () => {
    const at = await playPoint(page);
    await expectLift(page, () => page.mouse.click(at.x, at.y), 'a click on the play area');
    storedPower = await expectLift(page, () => page.keyboard.press('Space'), 'Space');
    await page.screenshot({ path: path.join(outDir, 'web-playing.png') });
  });

  await step('hiding and showing the page pauses and resumes; play goes on', async () => {
    const setVisibility = (state) =>
      page.evaluate((s) => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
        document.dispatchEvent(new Event('visibilitychange'));
      }, state);
    await setVisibility('hidden');
    await frames(page, 5);
    await setVisibility('visible');
    const at = await playPoint(page);
    storedPower = await expectLift(page, () => page.mouse.click(at.x, at.y), 'a click after the page came back');
  });

  await step('a tab hidden for 90 minutes is paid the time away when shown again', async () => {
    // Hidden, the clock moved on, shown: all in one task, so no frame stamps the time between.
    await page.evaluate(() => {
      const set = (s) => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
        document.dispatchEvent(new Event('visibilitychange'));
      };
      set('hidden');
      Module.lifterCommand('clock +5400');
      set('visible');
    });
    await frames(page, 2);
    check((await cmd(page, 'visible OfflinePopup')) === '1', 'no offline popup after the tab came back');
    const text = await cmd(page, 'text OfflineBonus');
    check(text === 'You Earn 300 strenth during offline', `the popup reads '${text}' (30 minutes at most, 10 a minute)`);
    await frames(page, 150);  // the single claim shows after 2 s
    const before = await power(page);
    const p = await centreOf(page, 'noThankOffline');
    await page.mouse.click(p.x, p.y);
    await frames(page, 2);
    check((await cmd(page, 'visible OfflinePopup')) === '0', 'the claim did not close the popup');
    const after = await power(page);
    check(after - before >= 300n, `power ${before} -> ${after} after claiming 300`);
    storedPower = after;
  });

  await step('the progress is still there after a reload', async () => {
    await cmd(page, 'setpref WebTestInt int -7');
    await cmd(page, 'setpref WebTestFloat float 0.1');
    await cmd(page, 'setpref WebTestText string héllo wörld ✓');
    // The game keeps lifting by itself, so the stored form is compared within one task.
    const [inGame, entries] = await page.evaluate(() => {
      const e = {};
      for (const k of ['lifter:KEY_POWER', 'lifter:WebTestInt', 'lifter:WebTestFloat']) e[k] = localStorage.getItem(k);
      return [Module.lifterCommand('pref KEY_POWER'), e];
    });
    check(entries['lifter:KEY_POWER'] === `s:${inGame}`, `stored power entry ${entries['lifter:KEY_POWER']}, game has ${inGame}`);
    check(entries['lifter:WebTestInt'] === 'i:-7', `int entry ${entries['lifter:WebTestInt']}`);
    check(entries['lifter:WebTestFloat'] === 'f:0.100000001', `float entry ${entries['lifter:WebTestFloat']}`);
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.lifterFirstFrameDrawn === true, null, { timeout: 60000 });
    const atLoad = await page.evaluate(() => window.storedPowerAtLoad);
    check(atLoad !== null && BigInt(atLoad.slice(2)) >= storedPower, `stored power at load ${atLoad}, had ${storedPower}`);
    const now = await power(page);
    check(now >= BigInt(atLoad.slice(2)), `power after reload ${now}, stored ${atLoad}`);
    check((await cmd(page, 'pref KEY_NAME')) === 'Ann Lee', 'the name is gone');
    check((await cmd(page, 'pref WebTestInt')) === '-7', 'int changed');
    check((await cmd(page, 'pref WebTestFloat')) === '0.1', `float reads ${await cmd(page, 'pref WebTestFloat')}`);
    check((await cmd(page, 'pref WebTestText')) === 'héllo wörld ✓', 'text changed');
    // A returning player goes straight to normal play.
    check((await cmd(page, 'visible FirstPanel')) === '0', 'the first-launch panel is back');
    check((await cmd(page, 'state mode')) === 'NORMAL', 'not in normal play');
    check((await cmd(page, 'visible normalUI')) === '1', 'the normal play screen is not shown');
  });

  await step('a full storage quota: one error line, play goes on, nothing stored is damaged', async () => {
    watch.expected = [];
    watch.expectPattern = /save store 'localStorage' failed to write/;
    // Fill the origin's quota to the last character and write a new key in the same task, so
    // no frame (and no idle lift) comes between.
    const { filled, before, answer } = await page.evaluate(() => {
      let chunk = 'x'.repeat(1 << 20);
      let n = 0;
      while (chunk.length > 0) {
        try {
          localStorage.setItem(`filler:${n}`, chunk);
          n++;
        } catch {
          chunk = chunk.slice(0, chunk.length >> 1);
        }
      }
      const entries = {};
      for (const k of Object.keys(localStorage)) if (k.startsWith('lifter:')) entries[k] = localStorage.getItem(k);
      return { filled: n, before: entries, answer: Module.lifterCommand('setpref WebTestNewKey string does not fit') };
    });
    check(filled > 0, 'could not fill the storage');
    check(answer === '', `setpref answered '${answer}'`);
    const powerBefore = await power(page);
    const at = await playPoint(page);
    for (let i = 0; i < 3; i++) await expectLift(page, () => page.mouse.click(at.x, at.y), 'a click on a full store');
    watch.expectPattern = null;
    check(watch.expected.length === 1, `${watch.expected.length} error lines for the failed write, want 1`);
    check((await power(page)) > powerBefore, 'power did not rise in memory');
    check((await cmd(page, 'pref WebTestNewKey')) === 'does not fit', 'the session lost the value it could not store');
    const after = await lifterEntries(page);
    check(JSON.stringify(after) === JSON.stringify(before), 'stored entries changed after the failed write');
    await page.evaluate(() => {
      for (const k of Object.keys(localStorage)) if (k.startsWith('filler:')) localStorage.removeItem(k);
    });
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.lifterFirstFrameDrawn === true, null, { timeout: 60000 });
    const atLoad = await page.evaluate(() => window.storedPowerAtLoad);
    check(atLoad === before['lifter:KEY_POWER'], `stored power ${atLoad} after the full quota, was ${before['lifter:KEY_POWER']}`);
    check((await cmd(page, 'pref KEY_NAME')) === 'Ann Lee', 'the name is gone');
  });

  await step('a second tab says the game is open in another tab and writes nothing', async () => {
    check(await page.locator('#notice').isHidden(), 'the only tab says the game is open in another');
    const other = await desktop.newPage();
    watch.attach(other, 'second tab');
    await load(other, server.url);
    check(await other.locator('#notice').isVisible(), 'the second tab does not say the game is open elsewhere');
    check(/open in another tab/.test(await other.locator('#notice').textContent()), 'the notice says something else');
    check((await cmd(other, 'pref KEY_NAME')) === 'Ann Lee', 'the second tab does not show the save');
    await cmd(other, 'setpref WebTestOtherTab string from the second tab');
    const at = await playPoint(other);
    await expectLift(other, () => other.mouse.click(at.x, at.y), 'a click in the second tab');
    check((await cmd(other, 'pref WebTestOtherTab')) === 'from the second tab', 'the second tab lost its own value');
    const stored = await lifterEntries(other);
    check(!('lifter:WebTestOtherTab' in stored), 'the second tab wrote to the save');
    // The first tab plays on and saves as before.
    await cmd(page, 'setpref WebTestFirstTab int 5');
    check((await lifterEntries(page))['lifter:WebTestFirstTab'] === 'i:5', 'the first tab stopped saving');
    await other.screenshot({ path: path.join(outDir, 'web-second-tab.png') });

    // Once the first tab is closed, the second takes over the save on its next load, and keeps it
    // over reloads.
    await page.close();
    for (let i = 0; i < 2; i++) {
      await other.reload();
      await other.waitForFunction(() => window.Module && Module.lifterFirstFrameDrawn === true, null, { timeout: 60000 });
      check(await other.locator('#notice').isHidden(), `load ${i + 1} after the first tab closed is still read-only`);
      await cmd(other, `setpref WebTestOtherTab int ${i}`);
      check((await lifterEntries(other))['lifter:WebTestOtherTab'] === `i:${i}`, 'the tab holding the save does not write it');
    }
  });
  await desktop.close();

  // A phone: touch, portrait, density 3, nothing stored yet.
  const phone = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  const mobile = await phone.newPage();
  watch.attach(mobile, 'phone');

  await step('a phone: full-screen canvas, the keyboard for the name, taps lift', async () => {
    await load(mobile, server.url);
    const c = await mobile.evaluate(() => {
      const el = document.getElementById('canvas');
      const r = el.getBoundingClientRect();
      return { w: r.width, h: r.height, bw: el.width, bh: el.height };
    });
    check(c.w === 390 && c.h === 844, `canvas ${c.w}x${c.h} CSS px on a 390x844 phone`);
    check(c.bw === 1170 && c.bh === 2532, `drawing buffer ${c.bw}x${c.bh}, want 1170x2532`);
    let p = await centreOf(mobile, 'Playername');
    await mobile.touchscreen.tap(p.x, p.y);
    await frames(mobile, 1);
    const input = await mobile.evaluate(() => {
      const el = document.activeElement;
      if (!el || el.id !== 'lifter-text') return null;
      const r = el.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    check(input !== null, 'tapping the name field does not focus the text input (no keyboard on a phone)');
    check(Math.abs(input.x - p.x) < 2 && Math.abs(input.y - p.y) < 2, 'the text input is not over the name field');
    await mobile.keyboard.insertText('Zoë');  // what a phone's keyboard sends
    await frames(mobile, 1);
    const name = await cmd(mobile, 'text Playername');
    check(name.endsWith('Zoë'), `name reads '${name}'`);
    p = await centreOf(mobile, 'StartGameBtn');
    await mobile.touchscreen.tap(p.x, p.y);
    await frames(mobile, 2);
    check((await cmd(mobile, 'visible FirstPanel')) === '0', 'tapping START did not start');
    check((await cmd(mobile, 'pref KEY_NAME')).endsWith('Zoë'), 'the typed name was not stored');
    const at = await playPoint(mobile);
    await expectLift(mobile, () => mobile.touchscreen.tap(at.x, at.y), 'a tap on the play area');
    await mobile.screenshot({ path: path.join(outDir, 'web-phone.png') });
  });
  await phone.close();

  // A larger phone coming back the next afternoon: the offline popup and the day's gift, then a
  // boost with its countdown.
  const phone2 = await browser.newContext({
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true,
  });
  const back = await phone2.newPage();
  watch.attach(back, 'returning phone');

  await step('a phone back the next afternoon: offline popup and daily gift by taps, a boost countdown', async () => {
    await load(back, server.url);
    await cmd(back, 'clock set 2026-05-31T20:00:00');
    await cmd(back, 'click StartGameBtn');  // stamps the last-play time at 20:00
    await cmd(back, 'setpref KEY_MAX_ITEM int 9');
    // The next day at 14:00, relaunched in the same task: nothing stamps 14:00 before the check.
    await back.evaluate(() => {
      Module.lifterCommand('clock set 2026-06-01T14:00:00');
      Module.lifterCommand('restart');
    });
    await frames(back, 3);
    check((await cmd(back, 'visible OfflinePopup')) === '1', 'no offline popup');
    check((await cmd(back, 'visible DailyPanel')) === '1', 'no daily gift');
    check((await cmd(back, 'text DailyText')) === 'You get 5000 dolar daily!!', 'the gift reads otherwise');
    check((await cmd(back, 'pref Daily')) === '1', 'the afternoon gift is not marked');
    await back.screenshot({ path: path.join(outDir, 'web-phone-daily.png') });
    const money = BigInt(await cmd(back, 'pref KEY_MONEY').then((m) => (m === '<absent>' ? '0' : m)));
    let p = await centreOf(back, 'DailyClaim');
    await back.touchscreen.tap(p.x, p.y);
    await frames(back, 2);
    check(BigInt(await cmd(back, 'pref KEY_MONEY')) - money === 5000n, 'the gift did not pay 5000');
    check((await cmd(back, 'visible DailyPanel')) === '0', 'the gift panel stays');
    await frames(back, 150);
    await back.screenshot({ path: path.join(outDir, 'web-phone-offline.png') });
    p = await centreOf(back, 'noThankOffline');
    await back.touchscreen.tap(p.x, p.y);
    await frames(back, 2);
    check((await cmd(back, 'visible OfflinePopup')) === '0', 'the offline popup stays');

    // Auto-click through its ad, watched to the end.
    for (let i = 0; i < 300 && !(await cmd(back, 'ads')).includes('rewarded=loaded'); i++) await frames(back, 2);
    await cmd(back, 'ads next complete');
    p = await centreOf(back, 'AutoclickBoots');
    await back.touchscreen.tap(p.x, p.y);
    for (let i = 0; i < 600 && (await cmd(back, 'state autoClickBoots')) !== '1'; i++) await frames(back, 2);
    check((await cmd(back, 'state autoClickBoots')) === '1', 'the auto-click boost did not start');
    check((await cmd(back, 'visible AutoclickCoolDownDisplay')) === '1', 'no countdown on screen');
    const left = Number(await cmd(back, 'text AutoclickCoolDown'));
    check(left > 0 && left <= 30, `the countdown reads ${left}`);
    await back.screenshot({ path: path.join(outDir, 'web-phone-boost.png') });
  });
  await phone2.close();

  // Another phone, nothing stored yet: the shop and the upgrades by touch.
  const shopPhone = await browser.newContext({
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true,
  });
  const shopPage = await shopPhone.newPage();
  watch.attach(shopPage, 'shop phone');

  await step('a phone buys the second dumbbell, scrolls the bag by touch and buys an upgrade', async () => {
    const tapOn = async (name) => {
      const p = await centreOf(shopPage, name);
      await shopPage.touchscreen.tap(p.x, p.y);
      await frames(shopPage, 3);
    };
    // A touch drag: down at a point, moved in steps, up (the page's own touch events).
    const touch = await shopPhone.newCDPSession(shopPage);
    const drag = async (from, dy) => {
      const at = (y) => [{ x: from.x, y }];
      await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(from.y) });
      for (let i = 1; i <= 8; i++) {
        await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(from.y + (dy * i) / 8) });
        await frames(shopPage, 1);
      }
      await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await frames(shopPage, 2);
    };
    await load(shopPage, server.url);
    await tapOn('StartGameBtn');
    check((await cmd(shopPage, 'visible FirstPanel')) === '0', 'START did not start');
    // Come back with the price of the second dumbbell and of one upgrade level.
    await cmd(shopPage, 'setpref KEY_MONEY string 120');
    await shopPage.reload();
    await shopPage.waitForFunction(() => window.Module && Module.lifterFirstFrameDrawn === true, null, { timeout: 60000 });
    check((await cmd(shopPage, 'visible NextItemBtnBuyEnough')) === '1', 'the buy button is not up with the money for it');
    await tapOn('NextItemBtnBuyEnough');
    check((await cmd(shopPage, 'pref KEY_MAX_ITEM')) === '2', 'tapping BUY did not buy the second dumbbell');
    check((await cmd(shopPage, 'pref KEY_MONEY')) === '100', `money ${await cmd(shopPage, 'pref KEY_MONEY')} after paying 20`);
    check((await cmd(shopPage, 'text NowItemName')) === 'Garage Dumbbell', 'the current card does not show it');
    await shopPage.screenshot({ path: path.join(outDir, 'web-shop-bought.png') });

    await tapOn('ShowBagPanel');
    check((await cmd(shopPage, 'bagitem 2')).startsWith('carried'), 'the bag does not show the second dumbbell in hand');
    await shopPage.screenshot({ path: path.join(outDir, 'web-shop-bag.png') });
    check((await cmd(shopPage, 'visible BagItem30')) === '0', 'the last dumbbell is in view at first');
    const grid = await centreOf(shopPage, 'BagGrid');
    const [, , , gridHeight] = (await cmd(shopPage, 'rect BagGrid')).split(' ').map(Number);
    for (let i = 0; i < 3; i++) await drag({ x: grid.x, y: grid.y + gridHeight * 0.35 }, -gridHeight * 0.7);
    check((await cmd(shopPage, 'visible BagItem30')) === '1', 'dragging up did not scroll to the last dumbbell');
    check((await cmd(shopPage, 'text SelectedName')) === 'Garage Dumbbell', 'a drag selected a dumbbell');
    await shopPage.screenshot({ path: path.join(outDir, 'web-shop-bag-scrolled.png') });
    await shopPage.mouse.move(grid.x, grid.y);
    await shopPage.mouse.wheel(0, -2000);
    await frames(shopPage, 2);
    check((await cmd(shopPage, 'visible BagItem1')) === '1', 'the wheel did not scroll back to the first dumbbell');
    await tapOn('CloseBtn');
    check((await cmd(shopPage, 'visible BagPanel')) === '0', 'the bag did not close');

    check((await cmd(shopPage, 'text CanUpgradeNumber')) === '3', 'the badge does not count three upgrades');
    await tapOn('ShowUpgradePanel');
    await tapOn('UpgradeLIFT/BuyUpgrade');
    check((await cmd(shopPage, 'pref KEY_LIFT_UPGRADE')) === '1', 'tapping the price did not buy a lift-speed level');
    check((await cmd(shopPage, 'pref KEY_MONEY')) === '0', 'the upgrade was not paid');
    check((await cmd(shopPage, 'visible CanUpgrade')) === '0', 'the badge still shows');
    await shopPage.screenshot({ path: path.join(outDir, 'web-shop-upgrades.png') });
    await tapOn('UpgradeClose');
    check((await cmd(shopPage, 'visible UpgradePanel')) === '0', 'the upgrade panel did not close');
  });
  await shopPhone.close();

  // Ads on a 412x915 phone: the bottom banner, a rewarded ad watched to the end by real taps, one
  // closed early, an interstitial; and the remote configuration the page reads next to it (here
  // served with a value of its own).
  const adsPhone = await browser.newContext({
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true,
  });
  const adsPage = await adsPhone.newPage();
  watch.attach(adsPage, 'ads phone');
  await adsPage.route('**/remote-config.json', (route) =>
    route.fulfill({ contentType: 'application/json', body: JSON.stringify({ InterstitialConfig: '{"InterTime1":40}' }) }));

  await step('a phone: the banner under the cards, a rewarded ad watched to the end by taps pays once, one closed early pays nothing', async () => {
    const tapOn = async (name) => {
      const p = await centreOf(adsPage, name);
      await adsPage.touchscreen.tap(p.x, p.y);
      await frames(adsPage, 3);
    };
    const until = async (line, want) => {
      for (let i = 0; i < 400 && !(await cmd(adsPage, line)).includes(want); i++) await frames(adsPage, 2);
      return (await cmd(adsPage, line)).includes(want);
    };
    let log = '';
    const logged = async () => (log += `${await cmd(adsPage, 'log')}\n`);
    const count = (text, what) => text.split(what).length - 1;
    await load(adsPage, server.url);
    await tapOn('StartGameBtn');
    check(await until('ads', 'rewarded=loaded'), `no rewarded ad loaded: ${await cmd(adsPage, 'ads')}`);
    check(await until('visible AdBanner', '1'), 'no banner strip');
    const [, bannerTop] = (await cmd(adsPage, 'rect AdBanner')).split(' ').map(Number);
    const [, cardTop, , cardHeight] = (await cmd(adsPage, 'rect NowItemCard')).split(' ').map(Number);
    check(cardTop + cardHeight <= bannerTop, `the banner (top ${bannerTop}) covers the dumbbell card (bottom ${cardTop + cardHeight})`);
    await adsPage.screenshot({ path: path.join(outDir, 'web-ads-banner-phone.png') });

    await logged();
    await cmd(adsPage, 'ads show rewarded BrowserWatch');  // on screen at once, before a frame
    check((await cmd(adsPage, 'visible AdOverlay')) === '1', 'the rewarded ad is not on screen');
    check((await cmd(adsPage, 'text AdCountdown')) === 'Reward in 5', `the countdown reads '${await cmd(adsPage, 'text AdCountdown')}'`);
    await frames(adsPage, 2);
    await adsPage.screenshot({ path: path.join(outDir, 'web-ads-rewarded-phone.png') });
    // A tap on the game behind the ad does not reach it: the idle countdown is not restarted.
    const idle = Number(await cmd(adsPage, 'state AfkTime'));
    const at = await playPoint(adsPage);
    await adsPage.touchscreen.tap(at.x, at.y);
    await frames(adsPage, 2);
    check(Number(await cmd(adsPage, 'state AfkTime')) <= idle, 'a tap through the ad reached the play area');
    check(await until('text AdCountdown', 'Reward earned!'), 'the countdown did not reach the reward');
    await logged();
    check(count(log, 'BrowserWatch paid') === 0, 'paid before the ad was closed');
    await tapOn('AdClose');
    await frames(adsPage, 5);
    await logged();
    check(count(log, 'ads: rewarded BrowserWatch paid its reward') === 1, `${count(log, 'BrowserWatch paid')} rewards paid, want 1`);
    check((await cmd(adsPage, 'visible AdOverlay')) === '0', 'the ad stays on screen after its close');
    check(count(await cmd(adsPage, 'events'), '"name":"show_rewarded_ads_BrowserWatch"') === 1, 'the request was not reported once');

    check(await until('ads', 'rewarded=loaded'), 'no rewarded ad loaded again');
    await cmd(adsPage, 'ads show rewarded BrowserEarly');
    await frames(adsPage, 1);
    // Early in real time: a slow machine draws few frames a second, so no frame count is early.
    const early = await cmd(adsPage, 'text AdCountdown');
    check(early.startsWith('Reward in'), `the second ad reads '${early}' before its close`);
    await tapOn('AdClose');
    await frames(adsPage, 5);
    await logged();
    check(count(log, 'ads: rewarded BrowserEarly closed without its reward') === 1, 'closing early did not end without a reward');
    check(count(log, 'BrowserEarly paid') === 0, 'closing early paid a reward');

    check(await until('ads', 'interstitial=loaded'), 'no interstitial loaded');
    await cmd(adsPage, 'ads show interstitial BrowserLook');
    check((await cmd(adsPage, 'visible AdClose')) === '0', 'the interstitial can be closed at once');
    await frames(adsPage, 1);
    await adsPage.screenshot({ path: path.join(outDir, 'web-ads-interstitial-phone.png') });
    check(await until('visible AdClose', '1'), 'the interstitial never offers its close button');
    await tapOn('AdClose');
    check((await cmd(adsPage, 'visible AdOverlay')) === '0', 'the interstitial stays on screen');
  });

  await step('the page fetches remote-config.json next to it and the settings show its value', async () => {
    await cmd(adsPage, 'click ConfigBtn');
    await frames(adsPage, 2);
    const shown = await cmd(adsPage, 'text test');
    check(shown === '{"InterTime1":40}', `the settings show '${shown}' as the remote interstitial setting`);
    await cmd(adsPage, 'click configPanel/CloseBtn');
  });
  await adsPhone.close();

  // Installed to a phone's home screen: the manifest, then offline play from the service worker,
  // and a new build taking over whole on the next load. On a copy of the build, so the update
  // can be made (index.html changed, sw.js written again by the build's own script).
  const installDir = fs.mkdtempSync(path.join(os.tmpdir(), 'lifter-web-'));
  fs.cpSync(webDir, installDir, { recursive: true });
  const installServer = await lib.serve(installDir);
  const installPhone = await browser.newContext({
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true,
  });
  const installPage = await installPhone.newPage();
  watch.attach(installPage, 'installed');
  // The first frame of a load that the worker may answer with a reload of its own.
  const firstFrame = async (pg) => {
    for (let i = 0; ; i++) {
      try {
        await pg.waitForFunction(() => window.Module && Module.lifterFirstFrameDrawn === true, null, { timeout: 60000 });
        return pg.evaluate(() => performance.getEntriesByName('lifter-first-frame')[0].startTime);
      } catch (e) {
        if (i >= 3 || !/context was destroyed|navigat/i.test(e.message)) throw e;
      }
    }
  };
  const workerCaches = (pg) => pg.evaluate(() => caches.keys());

  await step('the web app manifest names the game, standalone, in either orientation, with its icons', async () => {
    await load(installPage, installServer.url);
    const firstVisit = await installPage.evaluate(() => performance.getEntriesByName('lifter-first-frame')[0].startTime);
    console.log(`      first visit: first frame at ${firstVisit.toFixed(0)} ms`);
    const manifest = await installPage.evaluate(async () => {
      const href = document.querySelector('link[rel=manifest]').href;
      const m = await (await fetch(href)).json();
      const icons = [];
      for (const icon of m.icons) {
        const img = new Image();
        img.src = new URL(icon.src, href).href;
        await img.decode();
        icons.push({ sizes: icon.sizes, type: icon.type, w: img.naturalWidth, h: img.naturalHeight });
      }
      return { ...m, icons };
    });
    check(manifest.name === 'Lifter', `name '${manifest.name}'`);
    check(manifest.display === 'standalone' && manifest.orientation === 'any', `display ${manifest.display}, ${manifest.orientation}`);
    check(/^#[0-9A-Fa-f]{6}$/.test(manifest.theme_color), `theme colour '${manifest.theme_color}'`);
    for (const size of [192, 512]) {
      const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
      check(icon && icon.type === 'image/png' && icon.w === size && icon.h === size, `no ${size} px PNG icon (${JSON.stringify(manifest.icons)})`);
    }
  });

  let offlineFirstFrameMs = 0;
  await step('offline after the first visit: a reload starts the game from the worker, the save still there', async () => {
    await installPage.evaluate(() => navigator.serviceWorker.ready);
    await installPage.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    check((await workerCaches(installPage)).length === 1, `caches ${await workerCaches(installPage)}`);
    // A returning player with some power: past the first-launch panel, one lift.
    const start = await centreOf(installPage, 'StartGameBtn');
    await installPage.mouse.click(start.x, start.y);
    await expectLift(installPage, async () => {
      const at = await playPoint(installPage);
      await installPage.mouse.click(at.x, at.y);
    }, 'a click before going offline');
    await cmd(installPage, 'setpref WebTestOffline string kept offline');
    const stored = await lifterEntries(installPage);
    // What the game fetches from the network (its remote settings) fails, as it would offline.
    watch.expectPattern = /ERR_INTERNET_DISCONNECTED/;
    const failedUrls = [];
    installPage.on('requestfailed', (r) => failedUrls.push(r.url()));
    await installPhone.setOffline(true);
    const served = installServer.requests.length;
    await installPage.reload();
    offlineFirstFrameMs = await firstFrame(installPage);
    check(installServer.requests.length === served, `offline, the server was asked for ${installServer.requests.slice(served).map((r) => r.path)}`);
    check((await cmd(installPage, 'pref WebTestOffline')) === 'kept offline', 'the value set before going offline is gone');
    const now = await lifterEntries(installPage);
    for (const key of ['lifter:KEY_NAME', 'lifter:KEY_ITEM', 'lifter:KEY_MONEY', 'lifter:WebTestOffline'])
      check(now[key] === stored[key], `${key} was ${stored[key]} before the offline reload, ${now[key]} after`);
    check(BigInt(stored['lifter:KEY_POWER'].slice(2)) > 0n, `stored power ${stored['lifter:KEY_POWER']}`);
    check(BigInt(now['lifter:KEY_POWER'].slice(2)) >= BigInt(stored['lifter:KEY_POWER'].slice(2)),
      `stored power ${stored['lifter:KEY_POWER']} before the offline reload, ${now['lifter:KEY_POWER']} after`);
    check(failedUrls.every((u) => u.endsWith('/remote-config.json')), `offline, these failed: ${failedUrls}`);
    console.log(`      offline reload: first frame at ${offlineFirstFrameMs.toFixed(0)} ms`);
    await installPhone.setOffline(false);
  });

  await step('a new build is taken whole on the next load after it was fetched, the old files dropped', async () => {
    const before = await workerCaches(installPage);
    // The new build: another page, and its worker written by the build's own script.
    const indexFile = path.join(installDir, 'index.html');
    const oldPage = fs.readFileSync(indexFile);
    fs.writeFileSync(indexFile, fs.readFileSync(indexFile, 'utf8').replace('<title>', '<meta name="lifter-build" content="2">\n<title>'));
    const sw = spawnSync('cmake', [`-DWEB_DIR=${installDir}`, `-DTEMPLATE=${path.resolve(here, '../../../app/web/sw.js')}`,
      '-DEXCLUDE=remote-config.json', '-P', path.resolve(here, '../../../app/web/ServiceWorker.cmake')], { encoding: 'utf8' });
    check(sw.status === 0, `ServiceWorker.cmake: ${sw.stderr}`);
    const build = () => installPage.evaluate(() => document.querySelector('meta[name=lifter-build]')?.content || '1');
    // Half deployed: the new worker, the old page. That worker must not install.
    const newPage = fs.readFileSync(indexFile);
    fs.writeFileSync(indexFile, oldPage);
    const attempt = await installPage.evaluate(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      await reg.update();
      const w = reg.installing || reg.waiting;
      if (!w) return 'no new worker';
      await new Promise((done) => {
        const settled = () => (w.state === 'redundant' || w.state === 'installed') && done();
        w.addEventListener('statechange', settled);
        settled();
      });
      return w.state;
    });
    check(attempt === 'redundant', `a worker whose files are not all of its build ends ${attempt}`);
    check((await workerCaches(installPage)).join() === before.join(), `caches after the refused set: ${await workerCaches(installPage)}`);
    fs.writeFileSync(indexFile, newPage);
    // This load still runs the old build whole, while the new one is fetched behind it.
    await installPage.reload();
    await firstFrame(installPage);
    check((await build()) === '1', 'the load that found the new build already shows part of it');
    const waiting = () => installPage.evaluate(async () => !!(await navigator.serviceWorker.getRegistration()).waiting);
    for (let i = 0; i < 150 && !(await waiting()); i++) await installPage.waitForTimeout(200);
    check(await waiting(), 'the new build was not fetched');
    check((await workerCaches(installPage)).length === 2, `caches while the new build waits: ${await workerCaches(installPage)}`);
    // The next load is the new build's.
    await installPage.reload();
    await firstFrame(installPage);
    check((await build()) === '2', 'the next load still shows the old page');
    const after = await workerCaches(installPage);
    check(after.length === 1 && after[0] !== before[0], `caches ${before} -> ${after}`);
    check((await cmd(installPage, 'pref WebTestOffline')) === 'kept offline', 'the save is gone after the update');
  });
  watch.expectPattern = null;  // a fetch that failed offline may be reported late
  await installPhone.close();
  await installServer.close();
  fs.rmSync(installDir, { recursive: true, force: true });

  // A browser that refuses site data (private mode, blocked cookies).
  const locked = await browser.newContext({ viewport: { width: 540, height: 960 } });
  await locked.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', {
      configurable: true,
      get() {
        throw new DOMException('The user denied access to storage', 'SecurityError');
      },
    });
  });
  const lockedPage = await locked.newPage();
  watch.attach(lockedPage, 'no storage');

  await step('storage switched off: one error line and the game runs on memory', async () => {
    watch.expected = [];
    watch.expectPattern = /localStorage is not available/;
    await load(lockedPage, server.url);
    check((await cmd(lockedPage, 'visible FirstPanel')) === '1', 'no first-launch panel');
    const p = await centreOf(lockedPage, 'StartGameBtn');
    await lockedPage.mouse.click(p.x, p.y);
    const at = await playPoint(lockedPage);
    await expectLift(lockedPage, () => lockedPage.mouse.click(at.x, at.y), 'a click without storage');
    watch.expectPattern = null;
    check(watch.expected.length === 1, `${watch.expected.length} error lines, want 1`);
  });
  await locked.close();

  // A browser without WebGL2.
  const old = await browser.newContext({ viewport: { width: 540, height: 960 } });
  await old.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
    };
  });
  const oldPage = await old.newPage();
  watch.attach(oldPage, 'no WebGL2');

  await step('without WebGL2 the page says so and loads nothing more', async () => {
    const served = server.requests.length;
    await oldPage.goto(server.url);
    await oldPage.locator('#message').waitFor({ state: 'visible', timeout: 10000 });
    const title = await oldPage.locator('#message-title').textContent();
    check(/WebGL 2/.test(title), `message reads '${title}'`);
    check(await oldPage.locator('#loading').isHidden(), 'the loading indicator is still up');
    // The code's download starts beside the check and is called off when it fails.
    const loaded = server.requests.slice(served).map((r) => r.path);
    check(!loaded.includes('/lifter.js') && !loaded.includes('/lifter.data'),
          `the game was loaded anyway (${loaded.join(', ')})`);
    await oldPage.screenshot({ path: path.join(outDir, 'web-no-webgl2.png') });
  });
  await old.close();

  // First launch on the shapes phones come in: the body cards, the title and the name card
  // never cover a preview figure (its projected bounds), and the figures stay on the page.
  for (const [w, h] of [[360, 640], [390, 844], [412, 915], [915, 412]]) {
    const shape = await browser.newContext({ viewport: { width: w, height: h }, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    const shapePage = await shape.newPage();
    watch.attach(shapePage, `shape ${w}x${h}`);
    await step(`first launch at ${w}x${h}: the cards leave both figures clear`, async () => {
      await load(shapePage, server.url);
      await frames(shapePage, 3);
      const box = async (line) => (await cmd(shapePage, line)).split(' ').map(Number);
      const apart = (a, b) => a[0] + a[2] <= b[0] || b[0] + b[2] <= a[0] || a[1] + a[3] <= b[1] || b[1] + b[3] <= a[1];
      for (const figure of ['createAccPrefabMale', 'createAccPrefabFemale']) {
        const f = await box(`bounds ${figure}`);
        check(f.length === 4 && f[0] >= 0 && f[1] >= 0 && f[0] + f[2] <= w && f[1] + f[3] <= h, `${figure} leaves the page: ${f}`);
        for (const card of ['TitleCard', 'Gender1', 'Gender2', 'NameCard'])
          check(apart(f, await box(`rect ${card}`)), `${card} covers ${figure} at ${w}x${h}`);
      }
      await shapePage.screenshot({ path: path.join(outDir, `web-first-launch-${w}x${h}.png`) });
    });
    await shape.close();
  }

  // The UI library's gallery on a tall phone: a dialog answered by real taps.
  const galleryPhone = await browser.newContext({
    viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true,
  });
  const gallery = await galleryPhone.newPage();
  watch.attach(gallery, 'gallery');
  await step('index.html?gallery opens the UI gallery; a dialog answered by taps reaches its callback', async () => {
    await load(gallery, server.url + '?gallery');
    await gallery.screenshot({ path: path.join(outDir, 'web-gallery-phone.png') });
    for (const name of ['TabDialogs', 'YesNo']) {
      const p = await centreOf(gallery, name);
      await gallery.touchscreen.tap(p.x, p.y);
      await frames(gallery, 3);
    }
    check((await cmd(gallery, 'visible PanelConfirm(Clone)')) === '1', 'the confirmation dialog did not open');
    await gallery.screenshot({ path: path.join(outDir, 'web-gallery-dialog.png') });
    const yes = await centreOf(gallery, 'Yes');
    await gallery.touchscreen.tap(yes.x, yes.y);
    await frames(gallery, 20);
    const answer = await cmd(gallery, 'text Answer');
    check(answer === 'Answered yes', `the answer reads '${answer}'`);
  });
  await galleryPhone.close();

  // Storage faults in the middle of play, on a context of its own: a returning player with the
  // ninth dumbbell and the money for the tenth.
  const faults = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const faultPage = await faults.newPage();
  watch.attach(faultPage, 'storage faults');
  const reloadGame = async (page) => {
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.lifterFirstFrameDrawn === true, null, { timeout: 60000 });
  };
  const listItem = JSON.parse(fs.readFileSync(path.resolve(here, '../../../content/ListItem.json'), 'utf8'));
  const tenthCost = BigInt(listItem.listItem[9].Cost);
  const NOT_SAVED = /cannot save/;

  await step('storage full in the middle of a purchase: the save keeps all of it or none; the page says so', async () => {
    await load(faultPage, server.url);
    const start = await centreOf(faultPage, 'StartGameBtn');
    await faultPage.mouse.click(start.x, start.y);
    await frames(faultPage, 2);
    await cmd(faultPage, 'setpref KEY_ITEM int 9');
    await cmd(faultPage, 'setpref KEY_MAX_ITEM int 9');
    await cmd(faultPage, `setpref KEY_MONEY string ${tenthCost + 7n}`);
    await reloadGame(faultPage);
    check((await cmd(faultPage, 'visible NextItemBtnBuyEnough')) === '1', 'no buy button with the money for it');
    check(await faultPage.locator('#notice').isHidden(), 'a notice before anything failed');
    watch.expected = [];
    watch.expectPattern = /save store 'localStorage' failed to write/;
    // Fill the storage to the last character and give one back, then buy in the same task: the
    // purchase's entries grow by a character each (dumbbell 9 -> 10), so the first one fits and
    // the next does not.
    const { stored, inGame } = await faultPage.evaluate(() => {
      let chunk = 'x'.repeat(1 << 20);
      let n = 0;
      let last = '';
      while (chunk.length > 0) {
        try {
          localStorage.setItem(`filler:${n}`, chunk);
          last = `filler:${n}`;
          n++;
        } catch {
          chunk = chunk.slice(0, chunk.length >> 1);
        }
      }
      // A new entry costs its name too: the last one grows into the room that leaves.
      for (chunk = 'x'.repeat(64); chunk.length > 0;) {
        try {
          localStorage.setItem(last, localStorage.getItem(last) + chunk);
        } catch {
          chunk = chunk.slice(0, chunk.length >> 1);
        }
      }
      localStorage.setItem(last, localStorage.getItem(last).slice(1));
      const answer = Module.lifterCommand('click NextItemBtnBuyEnough');
      const read = (k) => localStorage.getItem(`lifter:${k}`);
      return {
        stored: { item: read('KEY_ITEM'), max: read('KEY_MAX_ITEM'), money: read('KEY_MONEY'), answer },
        inGame: ['KEY_ITEM', 'KEY_MAX_ITEM', 'KEY_MONEY'].map((k) => Module.lifterCommand(`pref ${k}`)),
      };
    });
    check(stored.answer === '', `the click answered '${stored.answer}'`);
    check(inGame[0] === '10' && inGame[1] === '10' && inGame[2] === '7', `the game did not buy in memory: ${inGame}`);
    const none = stored.item === 'i:9' && stored.max === 'i:9' && stored.money === `s:${tenthCost + 7n}`;
    const all = stored.item === 'i:10' && stored.max === 'i:10' && stored.money === 's:7';
    check(none || all, `the stored purchase is torn: dumbbell ${stored.item}, best ${stored.max}, money ${stored.money}`);
    await frames(faultPage, 2);
    check(await faultPage.locator('#notice').isVisible(), 'the page does not tell the player the progress is not saved');
    const notice = await faultPage.locator('#notice').textContent();
    check(NOT_SAVED.test(notice), `the notice reads '${notice}'`);
    watch.expectPattern = null;
    check(watch.expected.length === 1, `${watch.expected.length} error lines for the failed write, want 1`);
    await faultPage.screenshot({ path: path.join(outDir, 'web-storage-full.png') });
    // Room again: the next load reads a whole save and says nothing.
    await faultPage.evaluate(() => {
      for (const k of Object.keys(localStorage)) if (k.startsWith('filler:')) localStorage.removeItem(k);
    });
    await reloadGame(faultPage);
    const item = await cmd(faultPage, 'pref KEY_ITEM');
    const best = await cmd(faultPage, 'pref KEY_MAX_ITEM');
    check(item === best, `after the reload the dumbbell in hand is ${item} and the best ${best}`);
    check(await faultPage.locator('#notice').isHidden(), 'the notice is still up on a healthy load');
  });

  await step('a reload in the middle of a sale pays it once and keeps the power reset', async () => {
    // The sale and the reload in one go: the sale's animation is still running when the page goes.
    const before = await faultPage.evaluate(() => {
      Module.lifterCommand('setpref KEY_POWER string 500');
      const money = Module.lifterCommand('pref KEY_MONEY');
      const multiplier = Module.lifterCommand('pref KEY_MONEY_MULTY');
      const answer = Module.lifterCommand('click BtnSell');
      return { money, multiplier, answer, mode: Module.lifterCommand('state mode') };
    });
    check(before.answer === '' && before.mode === 'WAIT', `the sale did not start (${before.answer}, ${before.mode})`);
    const k = before.multiplier === '<absent>' ? 1n : BigInt(Math.trunc(Number(before.multiplier)));
    await reloadGame(faultPage);
    const money = BigInt(await cmd(faultPage, 'pref KEY_MONEY'));
    check(money === BigInt(before.money) + 500n * k, `money ${before.money} -> ${money} for a sale of 500 (x${k})`);
    check((await power(faultPage)) < 500n, 'the sold power is back after the reload');
    await frames(faultPage, 10);
    check((await cmd(faultPage, 'state mode')) === 'NORMAL', 'the reloaded game is not in normal play');
    check(BigInt(await cmd(faultPage, 'pref KEY_MONEY')) === money, 'the reloaded game paid again');
  });

  await step('the page hidden and shown in the middle of a lift: play goes on, what it lifted is stored', async () => {
    const setVisibility = (state) =>
      faultPage.evaluate((s) => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
        document.dispatchEvent(new Event('visibilitychange'));
      }, state);
    const stored = () => faultPage.evaluate(() => [localStorage.getItem('lifter:KEY_POWER'), Module.lifterCommand('pref KEY_POWER')]);
    await frames(faultPage, 30);
    const before = await power(faultPage);
    const idleBefore = Number(await cmd(faultPage, 'state AfkTime'));
    const at = await playPoint(faultPage);
    await faultPage.mouse.click(at.x, at.y);
    await frames(faultPage, 1);  // the arm is up; the gain lands half a lift later
    check(Number(await cmd(faultPage, 'state AfkTime')) > idleBefore, 'the click did not reach the play area');
    await setVisibility('hidden');
    let [entry, inGame] = await stored();
    check(entry === `s:${inGame}`, `hidden: stored ${entry}, the game has ${inGame}`);
    await frames(faultPage, 30);
    await setVisibility('visible');
    // The lift lands, or (when an idle lift had the hand) the idle lifting goes on.
    for (let i = 0; i < 40 && (await power(faultPage)) <= before; i++) await frames(faultPage, 5);
    [entry, inGame] = await stored();
    check(BigInt(inGame) > before, `no lift landed after the page came back (${before} -> ${inGame})`);
    check(entry === `s:${inGame}`, `shown: stored ${entry}, the game has ${inGame}`);
    await expectLift(faultPage, () => faultPage.mouse.click(at.x, at.y), 'a click after the page came back');
  });
  await faults.close();

  // Storage switched off from the start: the player is told before playing.
  const noStorage = await browser.newContext({ viewport: { width: 540, height: 960 } });
  await noStorage.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', {
      configurable: true,
      get() {
        throw new DOMException('The user denied access to storage', 'SecurityError');
      },
    });
  });
  const noStoragePage = await noStorage.newPage();
  watch.attach(noStoragePage, 'storage off');
  await step('storage switched off: the page tells the player that progress is not saved', async () => {
    watch.expectPattern = /localStorage is not available/;
    await load(noStoragePage, server.url);
    await frames(noStoragePage, 2);
    watch.expectPattern = null;
    check(await noStoragePage.locator('#notice').isVisible(), 'no notice on a page that cannot save');
    const notice = await noStoragePage.locator('#notice').textContent();
    check(NOT_SAVED.test(notice), `the notice reads '${notice}'`);
  });
  await noStorage.close();

  await step('no unexpected page or console errors', async () => {
    check(watch.unexpected.length === 0, watch.unexpected.join(' | '));
  });
} catch (e) {
  steps.stopped(e);
} finally {
  await browser.close().catch(() => {});
  await server.close();
}

steps.finish('web');
