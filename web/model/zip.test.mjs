// The zip archive, checked by Info-ZIP's unzip, a tool that did not make
// it: it finds no error, gives every file's bytes back, and reads the names
// and the date that were written.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";

import { FIRST_ZIP_DATE, crc32, makeZip } from "./zip.js";

const encoder = new TextEncoder();
const unzipMissing = spawnSync("unzip", ["-v"]).error ? "needs unzip (Debian package unzip)" : false;

// Runs unzip, or zipinfo, with `options` on `bytes`, written to a file of
// their own, for the files `names`: { status, stdout (bytes), text }. In a
// UTF-8 locale, so that names print as written.
function unzipOf(bytes, options, names = []) {
  const dir = mkdtempSync(join(tmpdir(), "zip-test-"));
  try {
    const path = join(dir, "archive.zip");
    writeFileSync(path, bytes);
    const [tool, ...rest] = options[0] === "zipinfo" ? options : ["unzip", ...options];
    const run = spawnSync(tool, [...rest, path, ...names], {
      env: { ...process.env, LC_ALL: "C.UTF-8" },
      maxBuffer: 1 << 26,
    });
    return { status: run.status, stdout: run.stdout, text: `${run.stdout}${run.stderr}` };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test("CRC-32 of known texts", () => {
  const cases = [
    ["", 0],
    ["123456789", 0xcbf43926],
    ["The quick brown fox jumps over the lazy dog", 0x414fa339],
  ];
  for (const [text, crc] of cases) assert.equal(crc32(encoder.encode(text)), crc, text);
});

const random = (length, seed) => {
  const bytes = new Uint8Array(length);
  let x = seed;
  for (let i = 0; i < length; i++) {
    x = (Math.imul(x, 1103515245) + 12345) >>> 0;
    bytes[i] = x >>> 24;
  }
  return bytes;
};
const FILES = [
  { name: "imsmanifest.xml", bytes: encoder.encode('<?xml version="1.0"?><manifest/>\n') },
  { name: "empty", bytes: new Uint8Array(0) },
  { name: "every byte", bytes: Uint8Array.from({ length: 256 }, (_, i) => i) },
  { name: "folder/ключ 🙂.txt", bytes: encoder.encode("ключ 🙂\n") },
  { name: "big.bin", bytes: random(1 << 20, 7) },
];

test("unzip finds no error, and gives every file's bytes back", { skip: unzipMissing }, () => {
  const zip = makeZip(FILES);
  const checked = unzipOf(zip, ["-t"]);
  assert.equal(checked.status, 0, checked.text);
  assert.match(checked.text, /No errors detected/);
  for (const { name, bytes } of FILES) {
    // unzip reads a name as a pattern: its wildcards escaped.
    const back = unzipOf(zip, ["-p"], [name.replace(/[[\]*?]/g, "\\$&")]);
    assert.equal(back.status, 0, back.text);
    assert.deepEqual(new Uint8Array(back.stdout), bytes, name);
  }
  assert.deepEqual(
    unzipOf(zip, ["-Z1"]).stdout.toString().split("\n").filter(Boolean),
    FILES.map((f) => f.name),
  );
});

test("names are flagged as UTF-8, for tools that read them in a code page otherwise", () => {
  const name = encoder.encode("ключ");
  const zip = makeZip([{ name: "ключ", bytes: new Uint8Array(3) }]);
  const view = new DataView(zip.buffer);
  const central = 30 + name.length + 3;
  assert.equal(view.getUint32(central, true), 0x02014b50);
  // The general purpose flags of the local header and of the central
  // directory's entry: bit 11.
  assert.equal(view.getUint16(6, true), 0x0800);
  assert.equal(view.getUint16(central + 8, true), 0x0800);
});

test("the same files and date give the same bytes, dated in UTC", { skip: unzipMissing }, () => {
  assert.deepEqual(makeZip(FILES), makeZip(FILES.map((f) => ({ ...f, bytes: f.bytes.slice() }))));
  const cases = [
    [undefined, "19800101.000000"],
    [FIRST_ZIP_DATE, "19800101.000000"],
    [new Date("2024-05-06T07:08:09.999Z"), "20240506.070808"], // zip keeps even seconds
    [new Date("1970-01-01T00:00:00Z"), "19800101.000000"],
    [new Date("2200-01-01T00:00:00Z"), "21071231.235958"],
  ];
  for (const [date, shown] of cases) {
    const zip = makeZip([FILES[0]], date === undefined ? {} : { date });
    const listed = unzipOf(zip, ["zipinfo", "-T"]);
    assert.match(listed.text, new RegExp(`${shown.replace(".", "\\.")} imsmanifest\\.xml`), String(date));
  }
});

test("an empty archive is one", { skip: unzipMissing }, () => {
  const zip = makeZip([]);
  assert.equal(zip.length, 22);
  // unzip says an empty archive is empty, and that it read it.
  assert.match(unzipOf(zip, ["-l"]).text, /zipfile is empty/);
});

test("a name that is no relative path, or is given twice, is refused", () => {
  const bytes = new Uint8Array(1);
  const names = ["", "/etc/passwd", "../up", "a/../b", "a//b", "./a", "a/", "back\\slash", "nul\0", "line\nend"];
  for (const name of names) assert.throws(() => makeZip([{ name, bytes }]), TypeError, JSON.stringify(name));
  assert.throws(() => makeZip([{ name: 7, bytes }]), TypeError);
  assert.throws(() => makeZip([{ name: "a", bytes: [1, 2] }]), TypeError);
  assert.throws(
    () =>
      makeZip([
        { name: "a", bytes },
        { name: "a", bytes },
      ]),
    TypeError,
  );
});
