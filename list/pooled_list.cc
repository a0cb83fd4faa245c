#include "list/pooled_list.h"

// Each POOL_ACTION tells what the statement below it does, for the
// playground; the console program is compiled without them (pool/action.h).

bool PooledList::insert(std::int32_t key, Output& out) {
  POOL_FRAME(pool_);
  // Counted before anything can fail, so a failed insertion counts too.
  ++operationCount_;
  // The head goes along so that a collection run inside the allocation keeps
  // exactly the records of this list.
  const RecordAddress a = pool_.allocate(head_);
  if (a == NIL) {
    POOL_ACTION(pool_, insertFails, none, NIL);
    out.write("**** WARNING ****: Out of memory: List insertion of ");
    out.write(key);
    out.write(" failed!!");
    out.endLine();
    return false;
  }
  POOL_ACTION(pool_, insertWritesKey, key, a);
  pool_.setKey(a, key);
  POOL_ACTION(pool_, insertWritesNext, next, a);
  pool_.setNext(a, head_);
  POOL_ACTION(pool_, insertMovesHead, head, a);
  head_ = a;
  return true;
}

bool PooledList::remove(std::int32_t key) {
  POOL_FRAME(pool_);
  ++operationCount_;
  RecordAddress previous = NIL;
  for (RecordAddress current = head_; current != NIL; current = pool_.nextOf(current)) {
    POOL_ACTION(pool_, deleteCompares, key, current);
    if (pool_.keyOf(current) == key) {
      if (previous == NIL) {
        POOL_ACTION(pool_, deleteMovesHead, head, NIL, current);
        head_ = pool_.nextOf(current);
      } else {
        POOL_ACTION(pool_, deleteRelinks, next, previous, current);
        pool_.setNext(previous, pool_.nextOf(current));
      }
      return true;
    }
    previous = current;
  }
  POOL_ACTION(pool_, deleteMisses, none, NIL);
  return false;
}
