// The web HTTP client (emscripten's fetch) in headless Chromium against a local server: answers
// with their status, time-outs, refusals, body limits, cancelled requests. The checks run in
// http_client_page (built next to this file in build-web/tests/web/); this prints their lines.
// Usage: node browser_http_test.mjs PAGE_DIR
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { launch } from './browser.mjs';

const pageDir = process.argv[2] || new URL('../../build-web/tests/web', import.meta.url).pathname;
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

const server = createServer(async (req, res) => {
  const path = new URL(req.url, 'http://x').pathname;
  let m;
  if ((m = path.match(/^\/echo\/(.*)$/))) return res.writeHead(200, { 'Content-Type': 'text/plain' }).end(m[1]);
  if ((m = path.match(/^\/status\/(\d+)$/))) return res.writeHead(Number(m[1])).end('status ' + m[1]);
  if ((m = path.match(/^\/slow\/(\d+)$/))) {
    setTimeout(() => { if (!res.destroyed) res.writeHead(200).end('late'); }, Number(m[1]));
    return;
  }
  const name = path === '/' ? 'http_client_page.html' : path.slice(1);
  try {
    const body = await readFile(join(pageDir, name));
    res.writeHead(200, { 'Content-Type': types[name.slice(name.lastIndexOf('.'))] || 'application/octet-stream' }).end(body);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));

const browser = await launch();
let failed = true;
try {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => window.Module && Module.httpResults, null, { timeout: 20000 });
  const lines = (await page.evaluate(() => Module.httpResults)).trim().split('\n');
  for (const line of lines) console.log(line);
  if (errors.length) console.log('FAIL page errors: ' + errors.join('; '));
  failed = errors.length > 0 || lines.some((l) => l.startsWith('FAIL'));
} finally {
  await browser.close();
  server.close();
}
console.log(failed ? 'some checks failed' : 'all checks passed');
process.exit(failed ? 1 : 0);
