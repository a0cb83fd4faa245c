#include <cassert>

#include "list/pooled_list.h"

// Each POOL_ACTION tells what the statement below it does, and
// POOL_ACTION_DONE the one above it, for the playground; the console
// program is compiled without them (pool/action.h).

void PooledList::sort() {
  POOL_FRAME(pool_);
  const RecordAddress sorted = mergeSort(head_);
  POOL_ACTION(pool_, sortMovesHead, head, NIL);
  head_ = sorted;
}

RecordAddress PooledList::mergeSort(RecordAddress h) {
  POOL_FRAME(pool_);
  const std::int32_t n = length(h);
  if (n <= 1) {
    return h;
  }
  // The first part gets the smaller half. With at most ten records the
  // recursion is at most five calls deep.
  const RecordAddress rest = split(h, n / 2);
  const RecordAddress a = mergeSort(h);
  const RecordAddress b = mergeSort(rest);
  return merge(a, b);
}

std::int32_t PooledList::length(RecordAddress h) const {
  std::int32_t n = 0;
  for (RecordAddress a = h; a != NIL; a = pool_.nextOf(a)) {
    ++n;
  }
  return n;
}

RecordAddress PooledList::split(RecordAddress h, std::int32_t n) {
  POOL_FRAME(pool_);
  assert(n >= 1);
  RecordAddress last = h;
  for (std::int32_t i = 1; i < n; ++i) {
    last = pool_.nextOf(last);
  }
  const RecordAddress rest = pool_.nextOf(last);
  assert(rest != NIL);
  POOL_ACTION(pool_, sortSplits, next, last, h, rest);
  pool_.setNext(last, NIL);
  return rest;
}

RecordAddress PooledList::merge(RecordAddress a, RecordAddress b) {
  POOL_FRAME(pool_);
  assert(a != NIL && b != NIL);
  // Strictly less-than: on equal keys the second chain's record goes first.
  // That reverses the order of equal keys, which the user can see in the
  // reports; it is how this sort has always behaved, so it stays.
  auto takeSmaller = [&]() {
    RecordAddress& from = pool_.keyOf(a) < pool_.keyOf(b) ? a : b;
    const RecordAddress taken = from;
    from = pool_.nextOf(taken);
    return taken;
  };
  const RecordAddress result = takeSmaller();
  POOL_ACTION_DONE(pool_, mergeTakesFirst, none, result, a, b, result);
  RecordAddress tail = result;
  while (a != NIL && b != NIL) {
    const RecordAddress taken = takeSmaller();
    POOL_ACTION(pool_, mergeTakes, next, tail, a, b, result);
    pool_.setNext(tail, taken);
    tail = taken;
  }
  POOL_ACTION(pool_, mergeAppendsRest, next, tail, a, b, result);
  pool_.setNext(tail, a != NIL ? a : b);
  return result;
}
