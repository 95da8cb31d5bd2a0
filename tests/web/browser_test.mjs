// The web build in headless Chromium with touch, as a phone would play it:
//   the page loads and draws the home screen (many colours, not black);
//   a tap starts the level, holds tighten the slicer and cut rings (the score rises);
//   Escape and the browser's back gesture open the exit popup;
//   after a reload the save file and the preferences are still there.
// Usage: node browser_test.mjs SITE_DIR   (exit code 0 when every check passed)
import { serveSite } from './site_server.mjs';
import { launch, phone } from './browser.mjs';

const siteDir = process.argv[2] || new URL('../../build-web/site', import.meta.url).pathname;
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

const site = await serveSite(siteDir);
const browser = await launch();
const context = await phone(browser);
const page = await context.newPage();
const errors = [];
page.on('pageerror', (e) => errors.push(e.message));

const status = () => page.evaluate(() => (window.Module && Module.zandorStatus) || {});
const until = (test, ms = 20000) => page.waitForFunction(test, null, { timeout: ms, polling: 50 }).then(() => true, () => false);
const homeShown = () => until(() => window.Module && Module.zandorStatus && Module.zandorStatus.home && !Module.zandorStatus.exit);
// Every screen has flown in or out, so a tap meets what is shown (a slow machine takes longer).
const settled = () => until(() => Module.zandorStatus && Module.zandorStatus.settled);
// Copies to IndexedDB run after the page's writes; a check waits until none is under way.
const storeSettled = () => until(() => Module.zandorStore && Module.zandorStore.done > 0 && !Module.zandorStore.busy && !Module.zandorStore.again);
const dataFiles = () => page.evaluate(() => {
  const out = {};
  for (const name of Module.FS.readdir('/data')) {
    if (name === '.' || name === '..' || name.endsWith('.jsonl')) continue;
    out[name] = Array.from(Module.FS.readFile('/data/' + name)).join(',');
  }
  return out;
});

// The data folder's files as IndexedDB holds them (emscripten's IDBFS: one database per mount,
// one record per path).
const storedFiles = () => page.evaluate(() => new Promise((done, fail) => {
  const open = indexedDB.open('/data');
  open.onerror = () => fail(open.error);
  open.onsuccess = () => {
    const out = {};
    const cursor = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
    cursor.onerror = () => fail(cursor.error);
    cursor.onsuccess = () => {
      const c = cursor.result;
      if (!c) { open.result.close(); done(out); return; }
      const name = String(c.key).replace(/^\/data\//, '');
      if (c.value.contents && !name.endsWith('.jsonl')) out[name] = Array.from(c.value.contents).join(',');
      c.continue();
    };
  };
}));

// Distinct colours and the share of near-black pixels in a screenshot, decoded by the browser.
async function colours(png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    let dark = 0;
    for (let i = 0; i < px.length; i += 4) {
      seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
      if (px[i] + px[i + 1] + px[i + 2] < 30) dark++;
    }
    return { distinct: seen.size, darkShare: dark / (px.length / 4) };
  }, png.toString('base64'));
}

// A held finger, which playwright's touchscreen (taps only) cannot do; one session keeps the
// finger's state from its start to its end.
let cdp = null;
async function touch(type, x, y) {
  cdp = cdp || (await context.newCDPSession(page));
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
}

try {
  await page.goto(site.url);
  check(await homeShown(), 'the home screen comes up');
  await settled();
  await page.waitForTimeout(500);  // the home screen's own fly-ins settle
  const home = await colours(await page.screenshot());
  check(home.distinct > 1000 && home.darkShare < 0.2,
        `the home screen is drawn: ${home.distinct} colours, ${(home.darkShare * 100).toFixed(1)}% black`);

  // Vibration off in the settings popup: a preferences write.
  await page.touchscreen.tap(485, 413);
  check(await until(() => Module.zandorStatus.settings && Module.zandorStatus.settled), 'the settings popup opens');
  await page.touchscreen.tap(375, 485);
  check(await until(() => Module.FS.analyzePath('/data/prefs.json').exists), 'switching vibration off writes the preferences');
  await page.touchscreen.tap(475, 225);
  check(await until(() => !Module.zandorStatus.settings && Module.zandorStatus.settled), 'the settings popup closes');
  await page.waitForTimeout(800);

  await page.touchscreen.tap(270, 600);
  check(await until(() => !Module.zandorStatus.home && Module.zandorStatus.state === 'play'), 'a tap starts the level');

  let score = 0;
  for (let hold = 0; hold < 8 && score === 0; ++hold) {
    await touch('touchStart', 270, 600);
    await page.waitForTimeout(900);
    await touch('touchEnd');
    await page.waitForTimeout(300);
    score = (await status()).score || 0;
  }
  check(score > 0, `holding tightens the slicer and cuts rings: score ${score}`);

  // Back to the home screen by reloading, with the files the game wrote so far on IndexedDB.
  check(await storeSettled(), 'the saves reached IndexedDB');
  const before = await dataFiles();
  check('save.dat' in before && 'prefs.json' in before, `the save file and the preferences were written: ${Object.keys(before)}`);
  // Already in IndexedDB itself, before anything makes the page leave (which copies once more).
  const stored = await storedFiles();
  check(stored['save.dat'] === before['save.dat'] && stored['prefs.json'] === before['prefs.json'],
        'the save file and the preferences are in IndexedDB as soon as they were written');
  await page.reload();
  check(await homeShown(), 'the home screen comes up again after a reload');
  const after = await dataFiles();
  check(after['save.dat'] === before['save.dat'], 'the save file is still there after the reload');
  check(after['prefs.json'] === before['prefs.json'], 'the preferences are still there after the reload');

  await page.keyboard.press('Escape');
  check(await until(() => Module.zandorStatus.exit), 'Escape opens the exit popup');
  await page.keyboard.press('Escape');
  check(await until(() => !Module.zandorStatus.exit), 'Escape again closes it');
  await page.goBack();
  check(await until(() => Module.zandorStatus.exit), "the browser's back gesture opens the exit popup");
  check(page.url().startsWith(site.url), 'the back gesture leaves the page where it is');

  // Turned to landscape and back: the canvas follows the page, pixel for pixel.
  const canvasFits = () => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return c.width === Math.round(r.width * devicePixelRatio) && c.height === Math.round(r.height * devicePixelRatio);
  };
  await page.setViewportSize({ width: 960, height: 540 });
  check(await until(canvasFits), 'the canvas follows a turn to landscape');
  await page.setViewportSize({ width: 540, height: 960 });
  check(await until(canvasFits), 'and back to portrait');

  // Offline, the page starts again from its offline cache.
  check(await page.evaluate(() => navigator.serviceWorker.ready.then(() => true)), 'the offline cache is installed');
  await context.setOffline(true);
  await page.reload();
  check(await homeShown(), 'without network the page starts again from the offline cache');
  await context.setOffline(false);
  check(errors.length === 0, `no page errors${errors.length ? ': ' + errors.join('; ') : ''}`);

  // A browser without WebGL 2 gets a clear message instead of a broken page.
  const bare = await phone(browser);
  await bare.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
      return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
    };
  });
  const old = await bare.newPage();
  await old.goto(site.url);
  const text = await old.evaluate(() => document.getElementById('message').textContent);
  check(/WebGL 2/.test(text), `without WebGL 2 the page says so: "${text}"`);
  await bare.close();
} finally {
  await browser.close();
  await site.close();
}

console.log(failures.length ? `${failures.length} check(s) failed` : 'all checks passed');
process.exit(failures.length ? 1 : 0);
