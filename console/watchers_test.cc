// The watchers of reads, collections and actions, which only a build with
// POOLED_LIST_WATCHERS has (pool/action.h): this test's core is compiled so,
// as the playground's engine is.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/command_loop.h"
#include "io/io_testing.h"
#include "list/list_testing.h"
#include "pool/action.h"

namespace {

struct Session {
  explicit Session(std::string_view input) : text(input, out.output()) {}

  RecordPool pool;
  PooledList list{pool};
  CapturedOutput out;
  TextInput text;
  CommandLoop loop{pool, list, text.input(), out.output()};
};

// Every read's kind; answers false from read number `stopAt` on.
struct Reads {
  std::vector<Input::ReadKind> kinds;
  std::size_t stopAt = SIZE_MAX;

  static bool tell(void* context, Input::ReadKind kind) {
    auto* self = static_cast<Reads*>(context);
    self->kinds.push_back(kind);
    return self->kinds.size() < self->stopAt;
  }
};

TEST(Watchers, ReadsAreToldWithTheirKindAndAFalseAnswerEndsTheInputThere) {
  using K = Input::ReadKind;
  Session s("i 1 2 -1 p q");
  Reads reads;
  s.text.input().watchReads(&Reads::tell, &reads);
  s.loop.run();
  EXPECT_EQ(reads.kinds,
            (std::vector{K::word, K::integer, K::integer, K::integer, K::word, K::word}));
  EXPECT_FALSE(s.loop.inputEnded());

  // Stopped at the third read, the 2: the run ends as at the input's end.
  Session stopped("i 1 2 -1 p q");
  Reads three{{}, 3};
  stopped.text.input().watchReads(&Reads::tell, &three);
  stopped.loop.run();
  EXPECT_TRUE(stopped.loop.inputEnded());
  EXPECT_EQ(keysOf(stopped.pool, stopped.list.head()), (std::vector<std::int32_t>{1}));
}

// What the pool held each time a collection was told.
struct Collections {
  const RecordPool* pool;
  const PooledList* list;
  std::vector<std::string> seen;

  static void tell(void* context) {
    auto* self = static_cast<Collections*>(context);
    std::string inUse;
    for (std::int32_t slot = 0; slot < POOL_RECORDS; ++slot) {
      inUse += self->pool->isInUse(addressOfSlot(slot)) ? '#' : '.';
    }
    self->seen.push_back(inUse + " cursor " + std::to_string(self->pool->cursor()) + " keys " +
                         std::to_string(keysOf(*self->pool, self->list->head()).size()));
  }
};

TEST(Watchers, CollectionsAreToldWithThePoolAsTheyLeftIt) {
  // Ten keys fill the pool; 5 deleted; 11 needs a collection, which frees
  // record 4 before the scan claims it; then g.
  Session s("i 1 2 3 4 5 6 7 8 9 10 -1 d 5 i 11 -1 g q");
  Collections collections{&s.pool, &s.list, {}};
  s.pool.watchCollections(&Collections::tell, &collections);
  s.loop.run();
  EXPECT_EQ(collections.seen, (std::vector<std::string>{"####.##### cursor 0 keys 9",
                                                        "########## cursor 0 keys 10"}));
}

// Every action as "kind record in f > g > h", and the pool after each.
struct Actions {
  const RecordPool* pool;
  std::vector<std::string> calls;
  std::vector<std::string> seen;

  static void act(void* context, const Action& action) {
    auto* self = static_cast<Actions*>(context);
    std::string path;
    for (const std::string& call : self->calls) {
      path += (path.empty() ? "" : " > ") + call;
    }
    EXPECT_EQ(self->calls.back(), action.site.function);
    self->seen.push_back(std::to_string(static_cast<int>(action.kind)) + " " +
                         std::to_string(action.record) + " in " + path);
  }
  static void enter(void* context, const ActionSite& site) {
    static_cast<Actions*>(context)->calls.emplace_back(site.function);
  }
  static void leave(void* context) { static_cast<Actions*>(context)->calls.pop_back(); }
};

std::string told(ActionKind kind, RecordAddress record, const char* path) {
  return std::to_string(static_cast<int>(kind)) + " " + std::to_string(record) + " in " + path;
}

TEST(Watchers, AnInsertionThatCollectsTellsEveryActionInTheCallsThatLedThere) {
  using K = ActionKind;
  RecordPool pool;
  PooledList list(pool);
  fill(list, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1});  // key k in record 3(k-1), 10 at the head
  Actions actions{&pool, {}, {}};
  pool.watchActions(ActionWatcher{&Actions::act, &Actions::enter, &Actions::leave, &actions});

  EXPECT_TRUE(list.remove(10));
  CapturedOutput out;
  EXPECT_TRUE(list.insert(11, out.output()));

  std::vector<std::string> expected = {
      told(K::deleteCompares, 27, "remove"), told(K::deleteMovesHead, NIL, "remove"),
      told(K::scanRunsOff, NIL, "insert > allocate > takeFree"),
      told(K::collectionClears, NIL, "insert > allocate > collect")};
  for (RecordAddress a = 24; a >= 0; a -= 3) {
    expected.push_back(told(K::collectionMarks, a, "insert > allocate > collect"));
  }
  expected.push_back(told(K::collectionRewinds, NIL, "insert > allocate > collect"));
  for (RecordAddress a = 0; a < 27; a += 3) {
    expected.push_back(told(K::scanPasses, a, "insert > allocate > takeFree"));
  }
  for (K kind : {K::scanClaims, K::insertWritesKey, K::insertWritesNext, K::insertMovesHead}) {
    expected.push_back(
        told(kind, 27, kind == K::scanClaims ? "insert > allocate > takeFree" : "insert"));
  }
  EXPECT_EQ(actions.seen, expected);
  EXPECT_TRUE(actions.calls.empty());
}

TEST(Watchers, ASortTellsEachSplitAndEachRecordItsMergesTake) {
  using K = ActionKind;
  RecordPool pool;
  PooledList list(pool);
  fill(list, {3, 1, 2});  // 3 in record 6, 1 in 3, 2 in 0
  Actions actions{&pool, {}, {}};
  pool.watchActions(ActionWatcher{&Actions::act, &Actions::enter, &Actions::leave, &actions});
  list.sort();
  // (6) | (3 0): the second half splits to (3) | (0), whose merge takes 3
  // (key 1) and links 0 after it; then 3 (key 1) begins the last merge, 0
  // (key 2) goes after it, and 6 (key 3), what is left, after that.
  EXPECT_EQ(actions.seen, (std::vector<std::string>{
                              told(K::sortSplits, 6, "sort > mergeSort > split"),
                              told(K::sortSplits, 3, "sort > mergeSort > mergeSort > split"),
                              told(K::mergeTakesFirst, 3, "sort > mergeSort > mergeSort > merge"),
                              told(K::mergeAppendsRest, 3, "sort > mergeSort > mergeSort > merge"),
                              told(K::mergeTakesFirst, 3, "sort > mergeSort > merge"),
                              told(K::mergeTakes, 3, "sort > mergeSort > merge"),
                              told(K::mergeAppendsRest, 0, "sort > mergeSort > merge"),
                              told(K::sortMovesHead, NIL, "sort"),
                          }));
  EXPECT_EQ(keysOf(pool, list.head()), (std::vector<std::int32_t>{1, 2, 3}));
}

}  // namespace
