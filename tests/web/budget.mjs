// The web build's budgets, measured and printed (not asserted: the figures depend on the
// machine). Usage: node budget.mjs SITE_DIR
//   download: every file of the site, raw and compressed (gzip -9, brotli), against 2.5 MB / 1 MB
//   home screen: from the start of the page's load to the first frame of the home screen, in a
//                fresh headless Chromium (no cache, no offline copy), against 3 s
//   frame rate: frames per second at 540x960 with SwiftShader while a level is played, against 30
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import { serveSite } from './site_server.mjs';
import { launch, phone } from './browser.mjs';

const siteDir = process.argv[2] || new URL('../../build-web/site', import.meta.url).pathname;
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

let raw = 0, gz = 0, br = 0;
console.log('download');
for (const name of readdirSync(siteDir).sort()) {
  const bytes = readFileSync(join(siteDir, name));
  const g = gzipSync(bytes, { level: 9 }).length;
  const b = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  raw += bytes.length; gz += g; br += b;
  console.log(`  ${name.padEnd(22)} ${mb(bytes.length).padStart(9)}  gzip ${mb(g).padStart(9)}  brotli ${mb(b).padStart(9)}`);
}
console.log(`  ${'total'.padEnd(22)} ${mb(raw).padStart(9)}  gzip ${mb(gz).padStart(9)}  brotli ${mb(br).padStart(9)}   (budget 2.50 MB, 1.00 MB compressed)`);

const site = await serveSite(siteDir);
const browser = await launch();
try {
  const homes = [];
  for (let run = 0; run < 3; ++run) {
    const context = await phone(browser);
    const page = await context.newPage();
    await page.goto(site.url);
    await page.waitForFunction(() => window.zandorTimes && window.zandorTimes.home, null, { timeout: 30000, polling: 20 });
    homes.push(await page.evaluate(() => window.zandorTimes));
    await context.close();
  }
  console.log('home screen (fresh page, 3 loads)');
  for (const t of homes) console.log(`  first frame ${(t.firstFrame / 1000).toFixed(2)} s, home screen ${(t.home / 1000).toFixed(2)} s`);
  const worst = Math.max(...homes.map((t) => t.home));
  console.log(`  slowest home screen ${(worst / 1000).toFixed(2)} s   (budget 3.00 s)`);

  const context = await phone(browser);
  const page = await context.newPage();
  await page.goto(site.url);
  await page.waitForFunction(() => window.Module && Module.zandorStatus && Module.zandorStatus.home, null, { timeout: 30000 });
  await page.waitForTimeout(500);
  await page.touchscreen.tap(270, 600);
  await page.waitForFunction(() => !Module.zandorStatus.home, null, { timeout: 10000 });
  await page.waitForTimeout(3000);  // past the multisampling choice's window
  const cdp = await context.newCDPSession(page);
  const counting = page.evaluate(() => new Promise((done) => {
    const times = [];
    const step = (t) => {
      times.push(t);
      if (t - times[0] < 8000) requestAnimationFrame(step);
      else done(times);
    };
    requestAnimationFrame(step);
  }));
  for (let i = 0; i < 8; ++i) {  // hold and release, as a player does
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 270, y: 600 }] });
    await page.waitForTimeout(700);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForTimeout(300);
  }
  const times = await counting;
  const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
  const fps = (times.length - 1) / ((times[times.length - 1] - times[0]) / 1000);
  const status = await page.evaluate(() => Module.zandorStatus);
  console.log('frame rate while playing (540x960, SwiftShader)');
  console.log(`  ${fps.toFixed(1)} fps over ${times.length - 1} frames, median frame ${gaps[gaps.length >> 1].toFixed(1)} ms, ` +
              `95th ${gaps[Math.floor(gaps.length * 0.95)].toFixed(1)} ms   (budget 30 fps)`);
  console.log(`  game state at the end: ${JSON.stringify(status)}`);
} finally {
  await browser.close();
  await site.close();
}
