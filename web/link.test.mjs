// Links: a session and a step round-trip through a fragment, and a fragment
// that can not be read says why instead of throwing.

import assert from "node:assert/strict";
import { test } from "node:test";

import { formatFragment, parseFragment, FRAGMENT_LIMIT } from "./link.js";

test("any input and step survive a round trip", () => {
  const inputs = ["", "i 5 7 -1\np\n", "a&b=c#d%e+f g\r\n\t\0", "ключ 🙂\n", "<script>x</script>"];
  for (const input of inputs) {
    for (const step of [0, 7]) {
      assert.deepEqual(parseFragment(formatFragment(input, step)), { input, step, embed: false }, input);
    }
  }
  // A lone surrogate can not be encoded: it becomes U+FFFD.
  assert.equal(parseFragment(formatFragment("a\ud800b", 0)).input, "a\ufffdb");
});

test("what a fragment can hold besides", () => {
  assert.equal(parseFragment(""), null);
  assert.equal(parseFragment("#"), null);
  assert.deepEqual(parseFragment("#input=p%0A"), { input: "p\n", step: null, embed: false });
  assert.deepEqual(parseFragment("#input=p&step=2&embed=1&other"), { input: "p", step: 2, embed: true });
});

test("a fragment that can not be read says why", () => {
  const cases = [
    ["#input=%E0%A4%A", /not properly encoded/],
    ["#input=%", /not properly encoded/],
    ["#step=1", /no input/],
    ["#input=p&step=-1", /not a whole number/],
    ["#input=p&step=1e3", /not a whole number/],
    ["#input=p&step=9999999999", /not a whole number/],
    [`#input=${"p".repeat(FRAGMENT_LIMIT)}`, /longer than 256 KiB/],
  ];
  for (const [fragment, why] of cases) assert.match(parseFragment(fragment).error, why, fragment.slice(0, 40));
});
