// The playground's JavaScript, by folder (see README.md):
//   engine/engine.js   runs in the browser and in Node; imports nothing
//   model/             pure rules: no DOM, no window, nothing of the UI
//   ui/                the page: the DOM is theirs
//   tools/, tests      Node, and the page's functions that tests run in it
// The model's boundary is kept here, as .ci/run keeps the C++ layers: a
// model module that names a DOM or window global, or imports from the UI,
// fails the lint.
import js from "@eslint/js";
import globals from "globals";

const rules = {
  "no-unused-vars": ["error", { args: "after-used" }],
  eqeqeq: "error",
  "prefer-const": "error",
  "no-var": "error",
};

// What both Node and a browser have (TextEncoder, atob, setTimeout ...):
// all that a module below the UI may use besides the language.
const shared = globals["shared-node-browser"];

export default [
  js.configs.recommended,
  { languageOptions: { ecmaVersion: 2022, sourceType: "module" }, rules },
  { files: ["ui/**/*.js"], languageOptions: { globals: globals.browser } },
  {
    files: ["engine/engine.js", "model/**/*.js"],
    languageOptions: { globals: { ...shared, WebAssembly: "readonly" } },
    rules: {
      "no-restricted-globals": ["error", { name: "globalThis", message: "The model reaches no global object." }],
      "no-restricted-imports": [
        "error",
        {
          patterns: [
            { group: ["**/ui/**", "./ui/*"], message: "The model never imports from the UI." },
            { group: ["**/tools/**", "**/browser-tests/**"], message: "The page's modules import no tool or test." },
          ],
        },
      ],
    },
  },
  {
    files: ["engine/engine.js"],
    rules: {
      "no-restricted-imports": ["error", { patterns: [{ group: ["*"], message: "The engine imports nothing." }] }],
    },
  },
  {
    files: ["**/*.mjs"],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
