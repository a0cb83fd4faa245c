// The playground's browser tests: Debian's Chromium, driven by Playwright,
// on the page opened from disk. web/browser_test.sh runs them, from a copy
// under the build directory where the npm packages are.
import { defineConfig } from "@playwright/test";

const results = process.env.PLAYGROUND_RESULTS;

export default defineConfig({
  testDir: ".",
  testMatch: "*.browser.mjs",
  outputDir: `${results}/output`,
  timeout: 120000,
  expect: { timeout: 10000 },
  workers: 2,
  forbidOnly: true,
  reporter: [["list"], ["json", { outputFile: `${results}/report.json` }]],
  use: {
    browserName: "chromium",
    chromiumSandbox: false,
    launchOptions: {
      executablePath: process.env.CHROMIUM,
      // No connections of Chromium's own: the machine may have no network,
      // and the tests watch every request.
      args: [
        "--disable-gpu",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--no-first-run",
        "--disable-quic",
      ],
    },
  },
});
