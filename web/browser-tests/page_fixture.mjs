// The page under test, as most browser tests meet it: `pageTest(prefix)` is
// Playwright's test with a `playground` that opens the built page in a new
// document at a window size and colour scheme and waits until it is ready,
// names its screenshots with the test file's prefix, and fails the test on
// any message in the browser console, of its page or of another it is told
// to watch.
//
// Environment: PLAYGROUND, the built page; PLAYGROUND_RESULTS, where the
// screenshots go.

import { join } from "node:path";
import { pathToFileURL } from "node:url";

import { test as base, expect } from "@playwright/test";

export const pageUrl = pathToFileURL(process.env.PLAYGROUND).href;
export const screenshots = join(process.env.PLAYGROUND_RESULTS, "screenshots");

export function pageTest(prefix) {
  return base.extend({
    playground: async ({ page }, use) => {
      const messages = [];
      const watch = (p) => {
        p.on("console", (m) => messages.push(`${m.type()}: ${m.text()}`));
        p.on("pageerror", (e) => messages.push(`page error: ${e.message}`));
      };
      watch(page);
      await use({
        page,
        watch,
        async open(fragment = "", { width = 1366, height = 768, scheme = "light" } = {}) {
          await page.setViewportSize({ width, height });
          await page.emulateMedia({ colorScheme: scheme, media: "screen" });
          // A new document each time, even where only the fragment differs.
          await page.goto("about:blank");
          await page.goto(pageUrl + fragment);
          await expect(page.locator("body")).toHaveAttribute("data-ready", "true");
        },
        shot: (name, options = {}) => page.screenshot({ path: join(screenshots, `${prefix}${name}.png`), ...options }),
      });
      expect(messages, "messages in the browser console").toEqual([]);
    },
  });
}
