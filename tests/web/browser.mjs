// Debian's Chromium, headless, drawing WebGL 2 with SwiftShader through ANGLE, as a phone:
// a portrait 540x960 screen with touch.
import { chromium } from 'playwright-core';

export const executablePath = process.env.CHROMIUM || '/usr/lib/chromium/chromium';

export async function launch() {
  return chromium.launch({
    executablePath,
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=no-user-gesture-required', '--no-sandbox'],
  });
}

export async function phone(browser) {
  return browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
}
