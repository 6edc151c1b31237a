#include <gtest/gtest.h>

#include <vector>

#include "flow/sequencer.h"

namespace {

const CMD_TBL kTable[] = {
    {0x01000000, 1}, {0x02000000, 1}, {0x05000000, 1}, {0x05010000, 0},
    {0x05020001, 0}, {0x06000000, 1}, {CMD_END, 0},
};

struct Seq : R7Command {
  Seq() : R7Command(kTable) {}
};

std::vector<uint32_t> Advance(R7Command& s, int n) {
  std::vector<uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(s.GetMainCommand());
  return out;
}

}  // namespace

TEST(Sequencer, WrapsPastTheEndMarkToTheFirstEntry) {
  Seq s;
  Advance(s, 6);
  EXPECT_EQ(s.GetNext(), CMD_END);
  EXPECT_EQ(s.GetMainCommand(), 0x01000000u);
  EXPECT_EQ(s.GetNext(), 0x02000000u);  // next index is 1
}

TEST(Sequencer, SplitsTheCodeIntoMainSubAndTail) {
  Seq s;
  s.JumpNext(0x05020001);
  EXPECT_EQ(s.GetMainCommand(), 0x05000000u);
  EXPECT_EQ(s.GetSubCommand(), 0x05020000u);
  EXPECT_EQ(s.GetTailCommand(0xFFFF), 1u);
}

TEST(Sequencer, StoppedHandsOutNoStepAndKeepsItsPlace) {
  Seq s;
  s.GetMainCommand();
  s.Stop();
  EXPECT_EQ(s.GetMainCommand(), 0xFF000000u);
  EXPECT_EQ(s.GetSubCommand(), 0xFFFF0000u);
  s.Start();
  EXPECT_EQ(s.GetMainCommand(), 0x02000000u);
}

// A modal wait inside a step pumps, idle runs the dispatcher again: the
// nested pass must start nothing and must not restart the sequencer.
TEST(Sequencer, ReentryDuringAStepIsAbsorbed) {
  Seq s;
  EXPECT_EQ(s.GetMainCommand(), 0x01000000u);
  s.Stop();
  // nested dispatcher pass
  EXPECT_EQ(s.GetMainCommand(), 0xFF000000u);
  s.Stop();
  EXPECT_TRUE(s.GetStatus(1));
  // outer step ends
  s.Start();
  EXPECT_TRUE(s.GetStatus(2));
  EXPECT_EQ(s.GetMainCommand(), 0x02000000u);
}

TEST(Sequencer, LockRepeatsTheStepThenMovesOnAfterIt) {
  Seq s;
  s.JumpNext(0x05020001);
  s.GetMainCommand();
  s.Stop();
  s.Lock();
  s.Start();
  for (uint32_t code : Advance(s, 3)) EXPECT_EQ(code, 0x05000000u);
  EXPECT_EQ(s.GetSubCommand(), 0x05020000u);
  s.Stop();
  s.UnLock();
  s.Start();
  EXPECT_EQ(s.GetMainCommand(), 0x06000000u);
}

TEST(Sequencer, JumpNextComparesAllBitsAndWraps) {
  struct Case {
    int advanced;      // entries handed out before the jump
    uint32_t target;
    uint32_t expected;  // full code of the next entry handed out
  };
  const Case cases[] = {
      {0, 0x05010000, 0x05010000},  // forward to the entry
      {3, 0x05000000, 0x05000000},  // wraps round to the earlier 0x05000000, not 0x05010000
      {1, 0x02000000, 0x02000000},  // the entry at the next index: no move
      {2, 0x09000000, 0x05000000},  // not in the table: no move
      {2, 0x05020000, 0x05000000},  // sub-step without its tail: no entry matches
      {2, CMD_END, 0x05000000},     // the end mark never matches
      {6, 0x09000000, 0x01000000},  // standing on the end mark, no match: ends, no move
      {6, 0x06000000, 0x06000000},  // standing on the end mark: wraps and finds
  };
  for (const Case& c : cases) {
    Seq s;
    Advance(s, c.advanced);
    s.JumpNext(c.target);
    s.GetMainCommand();
    EXPECT_EQ(s.GetTailCommand(0xFFFFFFFFu), c.expected) << "after " << c.advanced << " jump " << std::hex << c.target;
  }
}

TEST(Sequencer, JumpNextToASubStepThenReadsIt) {
  Seq s;
  s.JumpNext(0x05010000);
  s.GetMainCommand();
  EXPECT_EQ(s.GetSubCommand(), 0x05010000u);
}

TEST(Sequencer, StatusMasks) {
  Seq s;
  EXPECT_TRUE(s.GetStatus(2));
  EXPECT_TRUE(s.GetStatus(8));
  EXPECT_TRUE(s.GetStatus(10));
  EXPECT_FALSE(s.GetStatus(1));
  s.Lock();
  EXPECT_TRUE(s.GetStatus(6));
  s.Stop();
  EXPECT_TRUE(s.GetStatus(5));
  // a mask with both bits of a pair is never true
  for (uint32_t mask : {3u, 12u, 15u}) EXPECT_FALSE(s.GetStatus(mask)) << mask;
}

TEST(Sequencer, SaveAndJumpLoadReturnToTheSavedStep) {
  Seq s;
  Advance(s, 3);  // current 0x05000000
  s.Save();
  Advance(s, 2);
  s.JumpLoad();
  EXPECT_EQ(s.GetMainCommand(), 0x05000000u);
  EXPECT_EQ(s.GetSubCommand(), 0x05000000u);
}

TEST(Sequencer, ResetStartsAgainAtTheTop) {
  Seq s;
  Advance(s, 4);
  s.Lock();
  s.Stop();
  s.Reset();
  EXPECT_TRUE(s.GetStatus(10));
  EXPECT_EQ(s.GetMainCommand(), 0x01000000u);
}

TEST(Sequencer, BranchCommandOnlyReturnsTheFollowingCode) {
  Seq s;
  EXPECT_EQ(s.BranchCommand(0xFFFFFFFFu), 0u);
  EXPECT_EQ(s.BranchCommand(0x07000000u), 0x07000001u);
  EXPECT_TRUE(s.GetStatus(2));
}
