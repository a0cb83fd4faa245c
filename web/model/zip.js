// A zip archive made in memory, the same in the browser and in Node: files
// stored as they are (a page that carries its engine compresses little, and
// stored data needs no library), each with its CRC-32, names in UTF-8 and
// flagged so. The same files and date give the same bytes, so that a
// package made by the page and one made on the command line can be compared.

const encoder = new TextEncoder();

// The date zip's fields can hold, 1980 to 2107, in whole even seconds.
export const FIRST_ZIP_DATE = new Date(Date.UTC(1980, 0, 1));

// General purpose flag 11: the name and comment are UTF-8.
const UTF8 = 0x0800;
// Stored entries need version 1.0 of the format to be read.
const VERSION_NEEDED = 10;
// Made on Unix, by version 3.0 of the format: Info-ZIP's unzip reads the
// names of an archive made on MS-DOS in its code page, flag or not.
const MADE_BY = (3 << 8) | 30;
// rw-r--r-- for a file: Unix attributes go in the high half.
const FILE_MODE = (0o100644 << 16) >>> 0;
const MOST = 0xffffffff;

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

// The CRC-32 of zip, gzip and PNG: CRC-32/ISO-HDLC.
export function crc32(bytes) {
  let c = 0xffffffff;
  for (let i = 0; i < bytes.length; i++) c = CRC_TABLE[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// MS-DOS time and date of `date`, read in UTC so that the bytes do not
// depend on the zone of the machine that made them: [time, date].
function dosTime(date) {
  const t = Math.min(Math.max(date.getTime(), FIRST_ZIP_DATE.getTime()), Date.UTC(2107, 11, 31, 23, 59, 58));
  const d = new Date(t);
  const time = (d.getUTCHours() << 11) | (d.getUTCMinutes() << 5) | (d.getUTCSeconds() >> 1);
  const day = ((d.getUTCFullYear() - 1980) << 9) | ((d.getUTCMonth() + 1) << 5) | d.getUTCDate();
  return [time, day];
}

// A name an unzip tool puts where it is meant to go: relative, with "/"
// between folders, none of them "." or "..", and no control character.
function checkedName(name) {
  const bad =
    typeof name !== "string" ||
    name === "" ||
    name.startsWith("/") ||
    name.includes("\\") ||
    /\p{Cc}/u.test(name) ||
    name.split("/").some((part) => part === "" || part === "." || part === "..");
  if (bad) throw new TypeError(`not a file name for a zip archive: ${JSON.stringify(name)}`);
  const bytes = encoder.encode(name);
  if (bytes.length > 0xffff) throw new RangeError("a file name longer than a zip archive holds");
  return bytes;
}

// The archive of `files`, [{ name, bytes }] in that order, each dated
// `date` (by default the first date zip can hold, so that the bytes depend
// on the files alone). Throws on a name that is no relative path, a name
// given twice, or more than the archive holds without Zip64 (65,535 files,
// 4 GiB): what the page packs is far from that.
export function makeZip(files, { date = FIRST_ZIP_DATE } = {}) {
  if (files.length > 0xffff) throw new RangeError("more files than a zip archive holds without Zip64");
  const [time, day] = dosTime(date);
  const names = new Set();
  const entries = files.map(({ name, bytes }) => {
    const nameBytes = checkedName(name);
    if (names.has(name)) throw new TypeError(`a file name given twice: ${JSON.stringify(name)}`);
    names.add(name);
    if (!(bytes instanceof Uint8Array)) throw new TypeError(`the bytes of ${name} are not a Uint8Array`);
    return { nameBytes, bytes, crc: crc32(bytes) };
  });
  const localSize = entries.reduce((sum, e) => sum + 30 + e.nameBytes.length + e.bytes.length, 0);
  const centralSize = entries.reduce((sum, e) => sum + 46 + e.nameBytes.length, 0);
  if (localSize > MOST || localSize + centralSize > MOST) {
    throw new RangeError("more data than a zip archive holds without Zip64");
  }
  const out = new Uint8Array(localSize + centralSize + 22);
  const view = new DataView(out.buffer);
  let at = 0;
  const u16 = (value) => {
    view.setUint16(at, value, true);
    at += 2;
  };
  const u32 = (value) => {
    view.setUint32(at, value, true);
    at += 4;
  };
  const put = (bytes) => {
    out.set(bytes, at);
    at += bytes.length;
  };
  // The fields a local header and its central directory entry share.
  const common = (e) => {
    u16(VERSION_NEEDED);
    u16(UTF8);
    u16(0); // stored
    u16(time);
    u16(day);
    u32(e.crc);
    u32(e.bytes.length);
    u32(e.bytes.length);
    u16(e.nameBytes.length);
    u16(0); // no extra field
  };
  const offsets = [];
  for (const e of entries) {
    offsets.push(at);
    u32(0x04034b50);
    common(e);
    put(e.nameBytes);
    put(e.bytes);
  }
  const central = at;
  entries.forEach((e, i) => {
    u32(0x02014b50);
    u16(MADE_BY);
    common(e);
    u16(0); // no comment
    u16(0); // disk 0
    u16(0); // internal attributes
    u32(FILE_MODE);
    u32(offsets[i]);
    put(e.nameBytes);
  });
  u32(0x06054b50);
  u16(0);
  u16(0);
  u16(entries.length);
  u16(entries.length);
  u32(centralSize);
  u32(central);
  u16(0);
  return out;
}
