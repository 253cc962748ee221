// The three browser engines from Debian's packages, each opened with a fresh profile as an
// object with newPage(profile) and close(). Chromium and Firefox go through puppeteer
// (CDP and WebDriver BiDi), WebKit through WebKitWebDriver; their pages answer the same
// calls (see webdriver.mjs).
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { ownDir, startPulse, startXvfb } from './display.mjs';
import { launch, newPage } from './lib.mjs';
import { Session, startDriver } from './webdriver.mjs';

const FIREFOX = process.env.FIREFOX || '/usr/lib/firefox-esr/firefox-esr';
const MINIBROWSER = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const WEBKITDRIVER = process.env.WEBKITDRIVER || '/usr/bin/WebKitWebDriver';

function need(file, pkg) {
  try {
    fs.accessSync(file, fs.constants.X_OK);
  } catch {
    throw new Error(`${file} not found: Debian's ${pkg} (scripts/install-deps.sh installs it)`);
  }
}

// Its own X display and sound server for each engine that needs them, so that engines
// run side by side see nothing of each other.
async function startDesk() {
  const x = await startXvfb();
  let pulse;
  try {
    pulse = await startPulse();
  } catch (e) {
    await x.stop();
    throw e;
  }
  return { env: { ...process.env, DISPLAY: x.display, ...pulse.env }, stop: async () => { await pulse.stop(); await x.stop(); } };
}

function puppeteerEngine(browser, close) {
  return {
    newPage: (profile) => newPage(browser, profile),
    close,
  };
}

export const ENGINES = {
  async chromium() {
    const { browser, close } = await launch();
    return puppeteerEngine(browser, close);
  },

  // Headless Firefox has no WebGL here, so it gets a window on the private display.
  async firefox() {
    need(FIREFOX, 'firefox-esr');
    const desk = await startDesk();
    const profile = ownDir('palmora-firefox-');
    let browser;
    try {
      browser = await puppeteer.launch({
        browser: 'firefox', executablePath: FIREFOX, headless: false, env: desk.env, protocolTimeout: 600000,
        userDataDir: profile.dir,
      });
    } catch (e) {
      await desk.stop();
      profile.remove();
      throw e;
    }
    return puppeteerEngine(browser, async () => {
      await browser.close().catch(() => {});
      await desk.stop();
      profile.remove();
    });
  },

  async webkit() {
    need(WEBKITDRIVER, 'webkit2gtk-driver');
    need(MINIBROWSER, 'libwebkit2gtk-4.1-0');
    const desk = await startDesk();
    const env = desk.env;
    // WebKit keeps its store and caches under XDG_DATA_HOME and XDG_CACHE_HOME: a fresh pair.
    const { dir: home, remove } = ownDir('palmora-webkit-');
    let driver = null;
    try {
      driver = await startDriver(WEBKITDRIVER, {
        ...env, XDG_DATA_HOME: path.join(home, 'data'), XDG_CACHE_HOME: path.join(home, 'cache'),
        XDG_CONFIG_HOME: path.join(home, 'config'),
      });
      const session = await Session.open(driver.base, {
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
      });
      return {
        // Its driver turns a touch source's actions into mouse events (checked: a page sees
        // pointerdown of type mouse, no touchstart).
        newPage: async (profile) => Object.assign(await session.newPage(profile), { touchIsMouse: true }),
        close: async () => {
          await session.close();
          await driver.stop();
          await desk.stop();
          remove();
        },
      };
    } catch (e) {
      if (driver) await driver.stop();
      await desk.stop();
      remove();
      throw e;
    }
  },
};
