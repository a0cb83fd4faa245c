// The sizes of the pool's drawing, which pool_picture.js lays out, three
// ways, in the SVG's own units: the page shows them one to one as CSS
// pixels, so that a font size here is the size on screen.
// Wide: one line of fields and one of state per box. Narrow, for a phone's
// width: a narrower box with the state's words on lines of their own, and
// flatter arcs, rather than the wide drawing scaled down to unreadable text.
// Compact, for a course page's frame as small as 640×480: the wide one in
// shorter rows, so that the ten records fit its height at their own size.
// pool_picture.test.mjs measures every text against DejaVu Sans, the page's
// font: the widest key and the longest state fit their boxes in each.
export const GEOMETRIES = {
  wide: {
    top: 30,
    row: 44,
    box: { x: 80, width: 272, height: 38 },
    arc: { gap: 20, step: 10 },
    width: 446,
    bottom: 40,
    pointer: { size: 14, badge: 12, line: 58, head: 12, cursor: 28, below: 18, empty: 18 },
    number: { dx: 8, dy: 21, size: 20 },
    address: { dx: 8, dy: 34, size: 12 },
    key: { dx: 48, dy: 15, size: 14, long: 13 },
    next: { dx: 172, dy: 15, size: 14 },
    state: { dx: 48, dy: 31, size: 12 },
    badge: null, // on the state's line
  },
  narrow: {
    top: 22,
    row: 48,
    box: { x: 70, width: 212, height: 45 },
    arc: { gap: 14, step: 6 },
    width: 340,
    bottom: 38,
    pointer: { size: 13, badge: 12, line: 54, head: 12, cursor: 28, below: 18, empty: 18 },
    number: { dx: 7, dy: 21, size: 20 },
    address: { dx: 6, dy: 37, size: 12 },
    key: { dx: 44, dy: 14, size: 13, long: 12 },
    next: { dx: 152, dy: 14, size: 13 },
    state: { dx: 44, dy: 27, size: 12 },
    badge: { dx: 44, dy: 40, size: 12 },
  },
  compact: {
    top: 16,
    row: 38,
    box: { x: 80, width: 272, height: 34 },
    arc: { gap: 20, step: 10 },
    width: 446,
    bottom: 24,
    pointer: { size: 13, badge: 12, line: 58, head: 11, cursor: 25, below: 15, empty: 12 },
    number: { dx: 8, dy: 18, size: 16 },
    address: { dx: 8, dy: 30, size: 12 },
    key: { dx: 48, dy: 14, size: 13, long: 12 },
    next: { dx: 172, dy: 14, size: 13 },
    state: { dx: 48, dy: 29, size: 12 },
    badge: null,
  },
};
