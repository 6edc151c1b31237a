// The ordering rule of the planners' lists: the exchanges leave equal keys in
// an order of their own, and the planners that read only the head of a list
// order only the head, which must be the head of the whole order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "season/planner_common.h"

namespace {

constexpr uint8_t kNone = 255;

// Entries are letters; the key of a letter is the digit given for it.
struct Listed {
  const char* what;
  std::string keys;     // key of 'a', 'b', ... in turn
  std::string entries;  // the list, '-' for an empty entry
  std::string ordered;  // the whole order, highest key first
};

const Listed kLists[] = {
    {"one entry", "5", "a", "a"},
    {"already in order", "321", "abc", "abc"},
    {"reversed", "123", "abc", "cba"},
    {"equal keys change places in the exchanges", "1223", "abcd", "dcba"},
    {"equal keys alone keep their places", "222", "abc", "abc"},
    {"empty entries go last", "12", "-a-b", "ba--"},
    {"only empty entries", "", "---", "---"},
    {"ties among empties", "3113", "a-bc-d", "adcb--"},
};

std::vector<uint8_t> to_list(const std::string& s) {
  std::vector<uint8_t> list;
  for (char c : s) list.push_back(c == '-' ? kNone : uint8_t(c - 'a'));
  return list;
}

std::string to_text(const std::vector<uint8_t>& list, size_t count) {
  std::string s;
  for (size_t i = 0; i < count && i < list.size(); ++i) s += list[i] == kNone ? '-' : char('a' + list[i]);
  return s;
}

auto by_key(const std::string& keys) {
  return [&keys](uint8_t x, uint8_t y) { return keys[x] > keys[y]; };
}

TEST(PlannerList, EqualKeysStayWhereTheExchangesLeaveThem) {
  for (const Listed& l : kLists) {
    std::vector<uint8_t> list = to_list(l.entries);
    planner::exchange_sort(list, kNone, by_key(l.keys));
    EXPECT_EQ(to_text(list, list.size()), l.ordered) << l.what;
  }
}

TEST(PlannerList, TheHeadOrderedAloneIsTheHeadOfTheWholeOrder) {
  for (const Listed& l : kLists) {
    for (size_t count = 0; count <= l.entries.size(); ++count) {
      std::vector<uint8_t> list = to_list(l.entries);
      planner::exchange_sort_head(list, kNone, by_key(l.keys), count);
      EXPECT_EQ(to_text(list, count), l.ordered.substr(0, count)) << l.what << ", head of " << count;
    }
    // Pass by pass, as a planner that stops at the first entry it can use.
    std::vector<uint8_t> list = to_list(l.entries);
    std::string seen;
    for (size_t i = 0; i < list.size(); ++i) {
      planner::exchange_sort_pass(list, kNone, by_key(l.keys), i);
      seen += to_text({list[i]}, 1);
    }
    EXPECT_EQ(seen, l.ordered) << l.what << ", pass by pass";
  }
}

}  // namespace
