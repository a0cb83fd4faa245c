#include "pool/record_pool.h"

// Each POOL_ACTION tells what the statement below it does, for the
// playground; the console program is compiled without them (pool/action.h).

RecordAddress RecordPool::takeFree() {
  POOL_FRAME(*this);
  while (!isExhausted()) {
    Record& candidate = records_[static_cast<std::size_t>(cursor_)];
    const std::int32_t slot = cursor_++;
    POOL_ACTION_IF(candidate.mm != MM_FREE, *this, scanPasses, mark, addressOfSlot(slot));
    if (candidate.mm == MM_FREE) {
      POOL_ACTION(*this, scanClaims, mark, addressOfSlot(slot));
      candidate.mm = MM_IN_USE;
      return addressOfSlot(slot);
    }
  }
  POOL_ACTION(*this, scanRunsOff, cursor, NIL);
  return NIL;
}

RecordAddress RecordPool::allocate(RecordAddress head) {
  POOL_FRAME(*this);
  if (const RecordAddress claimed = takeFree(); claimed != NIL) {
    return claimed;
  }
  collect(head);
  return takeFree();
}

void RecordPool::collect(RecordAddress head) {
  POOL_FRAME(*this);
  POOL_ACTION(*this, collectionClears, mark, NIL);
  for (Record& r : records_) {
    r.mm = MM_FREE;
  }
  // A record met a second time would mean a cycle, which the list never
  // builds; stopping there keeps a broken chain from hanging the program.
  for (RecordAddress a = head; a != NIL;) {
    Record& r = record(a);
    if (r.mm == MM_IN_USE) {
      break;
    }
    POOL_ACTION(*this, collectionMarks, mark, a);
    r.mm = MM_IN_USE;
    a = r.next;
  }
  POOL_ACTION(*this, collectionRewinds, cursor, NIL);
  cursor_ = 0;
#ifdef POOLED_LIST_WATCHERS
  if (watcher_ != nullptr) {
    watcher_(watcherContext_);
  }
#endif
}
