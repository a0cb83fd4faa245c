// Firefox and WebKit behind one small interface, so that the same test
// bodies run in both: Firefox through WebDriver BiDi with puppeteer-core,
// WebKit through WebKitWebDriver and its MiniBrowser with
// selenium-webdriver. Each engine is the one its Debian package installed;
// nothing here downloads a browser.
//
// A browser has a name ("firefox", "webkit"), a version, and:
//   open(url)                 a fresh page at url, once the playground is ready
//   evaluate(fn, ...args)     fn run in the page; its (awaited) result
//   click(selector)           a real click on the element
//   press(selector, key)      the element focused, then one key ("Home", "ArrowRight", "PageDown", "End", "Enter")
//   type(selector, text)      text typed into the field, key by key
//   screenshot(path)          the window as a PNG file
//   messages()                what reached the browser console since open, as "kind: text"
//   close()

import { spawn } from "node:child_process";
import { once } from "node:events";
import { writeFileSync } from "node:fs";
import { createServer } from "node:net";

// Heard in the page itself, from the moment it is ready: errors nobody
// caught, refused promises and the page's policy blocking something, and,
// where the driver can not listen to the console, the console too. Run
// through the driver, so the page's policy does not apply to it.
function listenInPage(consoleToo) {
  if (window.__heardByTests) return;
  const heard = (window.__heardByTests = []);
  const say = (kind, text) => heard.push(`${kind}: ${text}`);
  if (consoleToo) {
    for (const kind of ["log", "info", "warn", "error", "debug", "trace", "assert"]) {
      const original = console[kind];
      console[kind] = (...args) => {
        if (kind !== "assert" || !args[0]) say(kind, args.map(String).join(" "));
        return original.apply(console, args);
      };
    }
    window.addEventListener("error", (e) => say("page error", e.message));
    window.addEventListener("unhandledrejection", (e) => say("unhandled rejection", String(e.reason)));
  }
  document.addEventListener("securitypolicyviolation", (e) =>
    say("policy", `${e.violatedDirective} blocked ${e.blockedURI || "inline code"}`),
  );
}

const readyWithin = 20000;
const isReady = () => document.body?.dataset.ready === "true";

// Polls fn in the page until it returns something truthy; that value.
async function waitInPage(browser, fn, args, what, timeout = readyWithin) {
  const until = Date.now() + timeout;
  for (;;) {
    const value = await browser.evaluate(fn, ...args);
    if (value) return value;
    if (Date.now() > until) throw new Error(`waited ${timeout} ms for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Debian's firefox-esr, over WebDriver BiDi: the console and uncaught
// errors come from the protocol's log entries, so what happens while the
// page loads is heard too.
export async function launchFirefox({ executablePath, width = 1280, height = 800 }) {
  const { default: puppeteer } = await import("puppeteer-core");
  const browser = await puppeteer.launch({
    browser: "firefox",
    protocol: "webDriverBiDi",
    executablePath,
    headless: true,
    defaultViewport: { width, height },
  });
  let page = null;
  let heard = [];
  const self = {
    name: "firefox",
    version: (await browser.version()).replace(/^firefox\//, "Firefox "),
    async open(url) {
      if (page) await page.close();
      page = await browser.newPage();
      heard = [];
      page.on("console", (m) => heard.push(`${m.type()}: ${m.text()}`));
      page.on("pageerror", (e) => heard.push(`page error: ${e.message}`));
      await page.goto(url);
      await waitInPage(self, isReady, [], "the page to be ready");
      await self.evaluate(listenInPage, false);
    },
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    click: (selector) => page.click(selector),
    async press(selector, key) {
      // An SVG element takes the focus as well as an HTML one does.
      await page.$eval(selector, (element) => element.focus());
      await page.keyboard.press(key);
    },
    type: (selector, text) => page.type(selector, text),
    screenshot: (path) => page.screenshot({ path }),
    async messages() {
      const inPage = page ? await self.evaluate(() => window.__heardByTests ?? []) : [];
      return [...heard, ...inPage];
    },
    close: () => browser.close(),
  };
  return self;
}

// WebKitWebDriver on a free port of the loopback address, once it answers;
// stop() ends it and waits until it has gone.
async function startWebKitDriver(driverPath) {
  const probe = createServer().listen(0, "127.0.0.1");
  await once(probe, "listening");
  const { port } = probe.address();
  probe.close();
  await once(probe, "close");
  const driver = spawn(driverPath, [`--port=${port}`], { stdio: "ignore" });
  let failed = null;
  driver.on("error", (error) => (failed = error));
  const gone = new Promise((resolve) => driver.on("close", resolve));
  const address = `http://127.0.0.1:${port}`;
  const stop = async () => {
    if (driver.exitCode === null && driver.signalCode === null && !failed) driver.kill();
    if (!failed) await gone;
  };
  const until = Date.now() + readyWithin;
  for (;;) {
    try {
      if ((await fetch(`${address}/status`)).ok) return { address, stop };
    } catch {
      // Not listening yet.
    }
    if (failed || driver.exitCode !== null || Date.now() > until) {
      await stop();
      throw new Error(`WebKitWebDriver did not answer on port ${port}${failed ? `: ${failed.message}` : ""}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Debian's WebKitGTK: WebKitWebDriver starts its MiniBrowser, which needs
// an X display (xvfb-run). This driver offers neither BiDi nor a log of
// the console, and a script can not run in the page before the page's own
// (its policy allows only its own script), so the console is heard from
// the moment the page is ready; a page whose start fails never gets ready.
export async function launchWebKit({ driverPath, browserPath, width = 1280, height = 800 }) {
  const { Builder, Key } = await import("selenium-webdriver");
  const service = await startWebKitDriver(driverPath);
  let driver;
  try {
    driver = await new Builder()
      .usingServer(service.address)
      .withCapabilities({
        browserName: "MiniBrowser",
        "webkitgtk:browserOptions": { binary: browserPath, args: ["--automation"] },
      })
      .build();
  } catch (error) {
    await service.stop();
    throw error;
  }
  const keys = { Home: Key.HOME, End: Key.END, ArrowRight: Key.ARROW_RIGHT, ArrowLeft: Key.ARROW_LEFT };
  Object.assign(keys, { PageDown: Key.PAGE_DOWN, PageUp: Key.PAGE_UP, Enter: Key.ENTER });
  const find = async (selector) => {
    const [element] = await driver.findElements({ css: selector });
    if (!element) throw new Error(`no element matches ${selector}`);
    return element;
  };
  await driver.manage().window().setRect({ width, height });
  const self = {
    name: "webkit",
    version: `WebKitGTK ${(await driver.getCapabilities()).getBrowserVersion()}`,
    async open(url) {
      // By way of a blank page, so that a URL that differs only in its
      // fragment loads the page anew.
      await driver.get("about:blank");
      await driver.get(url);
      await waitInPage(self, isReady, [], "the page to be ready");
      await self.evaluate(listenInPage, true);
    },
    evaluate: (fn, ...args) => driver.executeScript(`return (${fn}).apply(null, arguments);`, ...args),
    click: async (selector) => (await find(selector)).click(),
    async press(selector, key) {
      if (!keys[key]) throw new Error(`no WebDriver key for ${key}`);
      await (await find(selector)).sendKeys(keys[key]);
    },
    type: async (selector, text) => (await find(selector)).sendKeys(text),
    screenshot: async (path) => writeFileSync(path, Buffer.from(await driver.takeScreenshot(), "base64")),
    messages: () => self.evaluate(() => window.__heardByTests ?? []),
    async close() {
      await driver.quit();
      await service.stop();
    },
  };
  return self;
}
