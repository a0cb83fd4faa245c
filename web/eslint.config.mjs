// The playground's JavaScript: the page's modules run in the browser; the
// build script, the tests and the configs run in Node.
import js from "@eslint/js";
import globals from "globals";

export default [
  js.configs.recommended,
  {
    languageOptions: { ecmaVersion: 2022, sourceType: "module", globals: globals.browser },
    rules: {
      "no-unused-vars": ["error", { args: "after-used" }],
      eqeqeq: "error",
      "prefer-const": "error",
      "no-var": "error",
    },
  },
  {
    files: ["*.mjs", "engine.js"],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
