// The built-in lessons: a guided tour for a first visit, one idea each, in
// the order a newcomer needs them. They take the sessions of the examples
// they replace where one shows the idea. Each caption says what the drawing
// shows at its stop, in a few sentences, and tour.test.mjs checks every one
// against the engine: a caption that says a record is handed out stands
// where it is. Records are named as everywhere on the page, "record 1 (at
// 3)". A stop's action k is the state after the k-th action that follows
// its step.

const stop = (step, action, caption, ask = null) => ({ step, action, caption, ask });

export const TOUR = [
  {
    title: "What a record is",
    input: "i 5 7 -1\np\nf\n",
    stops: [
      stop(
        0,
        null,
        "The pool holds ten records of three words each: a key, the address of the next record, and a mark, InUse or Free. Each is named by its number and address: record 1 (at 3) starts at address 3.",
      ),
      stop(
        2,
        null,
        "Inserting 5 fills record 0 (at 0): its key is 5, its next is −1, which ends the list, and its mark is InUse. The head now holds its address, 0.",
      ),
      stop(
        3,
        null,
        "7 goes in front: record 1 (at 3) holds 7, and its next is 0, the address of record 0 (at 0). The head points to record 1 (at 3), so the list reads 7, 5.",
      ),
      stop(
        5,
        null,
        "The list report follows the links from the head: address 3 holds 7 and leads to address 0, which holds 5 and ends the list.",
      ),
      stop(
        6,
        null,
        "The pool report lists all ten records by address, in use or not. Records 0 (at 0) and 1 (at 3) are InUse; the other eight are Free.",
      ),
    ],
  },
  {
    title: "How the scan hands records out",
    input: "i 1 2 3 -1\nd 1\ni 4 -1\nf\n",
    stops: [
      stop(
        1,
        1,
        "To insert 1, the scan looks at the record under the cursor, record 0 (at 0). It is Free, so the scan claims it, and the cursor moves on to record 1 (at 3).",
      ),
      stop(
        4,
        null,
        "Each insertion takes the next record: 1, 2 and 3 went into records 0 (at 0), 1 (at 3) and 2 (at 6). The cursor now stands at record 3 (at 9).",
      ),
      stop(
        7,
        null,
        "Deleting 1 unlinks record 0 (at 0) from the list, but the cursor does not move back: it stays at record 3 (at 9).",
      ),
      stop(8, null, "Now 4 is inserted. Record 0 (at 0) is off the list. Will the scan hand it out?", "predict"),
      stop(
        8,
        1,
        "No: the scan claims record 3 (at 9), the one under the cursor. The cursor only moves forward and never wraps, so record 0 (at 0) waits.",
      ),
      stop(
        11,
        null,
        "The pool report shows records 0 (at 0) to 3 (at 9) InUse. Record 0 (at 0) still holds 1, though the list no longer reaches it.",
      ),
    ],
  },
  {
    title: "What garbage is",
    input: "i 1 2 -1\nd 1\nf\ng\nf\n",
    stops: [
      stop(
        4,
        null,
        "Two records are on the list: the head points to record 1 (at 3), holding 2, whose next leads to record 0 (at 0), holding 1.",
      ),
      stop(
        6,
        null,
        "Delete 1 rewrites one link: record 1 (at 3) now ends the list, so nothing leads to record 0 (at 0) any more.",
      ),
      stop(
        7,
        null,
        "Yet the pool report shows record 0 (at 0) InUse, still holding 1. A record in use that the head no longer reaches is garbage. Command g comes next: which records will its collection free?",
        "predict",
      ),
      stop(
        8,
        null,
        "The collection frees exactly the garbage: record 0 (at 0) is Free again, and record 1 (at 3), on the list, stays InUse.",
      ),
      stop(10, null, "Freeing changes only the mark: record 0 (at 0) still holds 1 until the scan hands it out again."),
    ],
  },
  {
    title: "How the collection marks and frees",
    input: "i 1 2 3 4 5 6 7 8 9 10 -1\nd 5\ni 11 -1\nf\n",
    stops: [
      stop(
        14,
        null,
        "All ten records are InUse and the cursor is past the last one. Delete 5 has just unlinked record 4 (at 12): it is garbage.",
      ),
      stop(
        15,
        1,
        "To insert 11 the scan needs a Free record, but the cursor is past the last record. So the pool runs a collection.",
      ),
      stop(15, 2, "First the collection marks every record Free, as if none were in use."),
      stop(
        15,
        3,
        "Then it walks the list from the head and marks every record it reaches InUse, starting with record 9 (at 27), the head. Which does it mark next?",
        "predict",
      ),
      stop(
        16,
        null,
        "The walk never reached record 4 (at 12), so it stays Free: that is how garbage is freed. The cursor goes back to record 0 (at 0).",
      ),
      stop(
        16,
        5,
        "The scan starts again from record 0 (at 0), passes records 0 (at 0) to 3 (at 9), in use, and claims record 4 (at 12) for 11.",
      ),
    ],
  },
  {
    title: "Why delete leaves garbage",
    input: "i 1 2 3 -1\nd 2\np\nf\n",
    stops: [
      stop(
        5,
        null,
        "The list reads 3, 2, 1: the head points to record 2 (at 6), which leads to record 1 (at 3), then to record 0 (at 0).",
      ),
      stop(
        6,
        1,
        "Delete 2 walks from the head, comparing keys. Record 2 (at 6) holds 3, not 2, so it follows the link on.",
      ),
      stop(
        6,
        2,
        "Record 1 (at 3) holds 2: this is the record to unlink. Delete changes a single link to skip it. Which one?",
        "predict",
      ),
      stop(
        6,
        3,
        "The next of record 2 (at 6) now points to record 0 (at 0), past record 1 (at 3). That one link is all delete changes.",
      ),
      stop(8, null, "The list report shows 3 and 1: following the links from the head never reaches record 1 (at 3)."),
      stop(
        9,
        null,
        "But the pool report still shows record 1 (at 3) InUse, holding 2. Delete only relinks; it does not tell the pool. The record is garbage until a collection frees it.",
      ),
    ],
  },
  {
    title: "How the sort relinks",
    input: "i 3 1 3 2 -1\np\ns\np\n",
    stops: [
      stop(7, null, "The list reads 2, 3, 1, 3. The head is record 3 (at 9), which took the last key inserted."),
      stop(
        7,
        1,
        "The sort is a merge sort on the links. It cuts the list into two halves by writing −1 into the next of record 2 (at 6).",
      ),
      stop(
        7,
        3,
        "Each half is cut down to single records, which are merged back in order: the merge takes record 3 (at 9), key 2, before record 2 (at 6), key 3.",
      ),
      stop(
        7,
        9,
        "The last merge has taken 1 and 2. Next it compares record 2 (at 6) and record 0 (at 0): both hold 3. Which does it take?",
        "predict",
      ),
      stop(
        7,
        10,
        "On equal keys the merge takes from the second run: record 0 (at 0) goes first. So the two 3s end up in the reverse of their order before the sort.",
      ),
      stop(
        8,
        null,
        "Sorted: the list reads 1, 2, 3, 3 from record 1 (at 3), the new head. No key moved to another record; only the links changed.",
      ),
    ],
  },
  {
    title: "Running out of memory",
    input: "i 1 2 3 4 5 6 7 8 9 10 11 -1\np\n",
    stops: [
      stop(
        11,
        null,
        "Ten keys have taken all ten records: every one is InUse and on the list, and the cursor is past the last record.",
      ),
      stop(
        11,
        1,
        "To insert 11 the scan needs a Free record, but the cursor is past the last one, so the pool runs a collection.",
      ),
      stop(
        12,
        null,
        "The collection's walk reached all ten records, so it freed none, and the cursor is back at record 0 (at 0). Which record will the scan hand out now?",
        "predict",
      ),
      stop(
        12,
        11,
        "The second scan passes all ten records, each InUse, and runs past the last one again: there is nothing to hand out.",
      ),
      stop(13, null, "Out of memory: the program prints a warning, 11 is not inserted, and the list stays as it was."),
      stop(
        15,
        null,
        "The list report still shows ten keys, 10 down to 1. Only a delete, whose garbage the next collection frees, makes room again.",
      ),
    ],
  },
];
