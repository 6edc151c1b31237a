// Making, removing and swapping folders of the user root, as a whole-slot save needs.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "files_fixture.h"

namespace fs = std::filesystem;

namespace {

using GameFolders = GameFolderTest;

TEST_F(GameFolders, ReplaceSwapsAWholeSlotInOneStep) {
  Put(user / "D0" / "SYSTEM.BIN", "old");
  Put(user / "D0" / "STALE.BIN", "only in the old slot");
  ASSERT_TRUE(CreateGameFolder(".\\D0.NEW"));
  Put(user / "D0.NEW" / "SYSTEM.BIN", "new");

  ASSERT_TRUE(ReplaceGameFolder(".\\D0.NEW", ".\\d0"));
  EXPECT_EQ(Get(user / "D0" / "SYSTEM.BIN"), "new");
  EXPECT_FALSE(fs::exists(user / "D0" / "STALE.BIN"));
  EXPECT_FALSE(fs::exists(user / "D0.NEW"));
}

TEST_F(GameFolders, ReplaceIntoAPlaceOnlyTheDataRootHas) {
  Put(data / "D1" / "SYSTEM.BIN", "empty slot");
  ASSERT_TRUE(CreateGameFolder(".\\D1.NEW"));
  Put(user / "D1.NEW" / "SYSTEM.BIN", "new");
  ASSERT_TRUE(ReplaceGameFolder(".\\D1.NEW", ".\\d1"));
  EXPECT_EQ(Get(user / "D1" / "SYSTEM.BIN"), "new");  // spelt as the data root spells it
  EXPECT_EQ(Get(data / "D1" / "SYSTEM.BIN"), "empty slot");
}

TEST_F(GameFolders, RefusedOperationsChangeNothing) {
  Put(user / "D0" / "SYSTEM.BIN", "old");
  EXPECT_FALSE(ReplaceGameFolder(".\\MISSING", ".\\D0"));
  EXPECT_FALSE(ReplaceGameFolder(".\\D0", "..\\D0"));
  EXPECT_FALSE(ReplaceGameFolder(".\\D0", ".\\"));
  EXPECT_EQ(Get(user / "D0" / "SYSTEM.BIN"), "old");

  EXPECT_FALSE(CreateGameFolder(".\\NO\\SUCH"));  // the parent exists in neither root
  EXPECT_FALSE(CreateGameFolder("..\\OUT"));
  EXPECT_FALSE(fs::exists(base / "OUT"));

  EXPECT_FALSE(RemoveGameFolder(".\\"));
  EXPECT_FALSE(RemoveGameFolder("..\\user"));
  EXPECT_FALSE(RemoveGameFolder(".\\D0\\SYSTEM.BIN"));  // a file, not a folder
  EXPECT_FALSE(DeleteGameFile(".\\D0"));                // a folder, not a file
  EXPECT_TRUE(fs::exists(user / "D0" / "SYSTEM.BIN"));
}

// A folder another running program holds as its user root (a copy of the game started in
// a slot's place) is never made into a slot, swapped away, removed or put in a slot's place
// by a recovery, nor is a folder holding one removed: each call refuses with the sharing
// violation and leaves it whole. The same folder, let go, is acted on as any other.
TEST_F(GameFolders, AFolderAnotherProgramHoldsIsNeverMovedOrRemoved) {
  struct Case {
    const char* what;
    const char* held;  // the folder the other program holds, under the user root
    bool (*call)();
    const char* gone;  // what the call removes or moves when nothing is held
  };
  const Case cases[] = {
      {"removed", "D0_NEW", [] { return RemoveGameFolder(".\\D0_NEW"); }, "D0_NEW"},
      {"removed with the folder holding it", "D0_NEW/mine", [] { return RemoveGameFolder(".\\D0_NEW"); }, "D0_NEW"},
      {"made into the fresh slot", "D0_NEW", [] { return CreateGameFolder(".\\D0_NEW"); }, nullptr},
      {"swapped out of the slot", "D0", [] { return ReplaceGameFolder(".\\D0_SAVED", ".\\D0"); }, "D0_SAVED"},
      {"swapped into the slot", "D0_SAVED", [] { return ReplaceGameFolder(".\\D0_SAVED", ".\\D0"); }, "D0_SAVED"},
      {"in the old slot's place aside", "D0.old",
       [] {
         SetFolderExchangeForTest(false);
         const bool replaced = ReplaceGameFolder(".\\D0_SAVED", ".\\D0");
         SetFolderExchangeForTest(true);
         return replaced;
       },
       "D0.old"},
      {"put in the slot's place by the recovery", "D0_SAVED",
       [] { return RecoverGameFolder(".\\D0_SAVED", ".\\D1", true); }, "D0_SAVED"},
  };
  for (const Case& c : cases) {
    for (const bool held : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (held ? ", held" : ", let go"));
      Put(user / "D0" / "SYSTEM.BIN", "the slot");
      Put(user / "D0_SAVED" / "SYSTEM.BIN", "a save");
      Put(user / c.held / "KEEP.TXT", "the other program's");
      const int fd = open((user / c.held).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      if (held) {
        ASSERT_EQ(flock(fd, LOCK_EX), 0);
      }
      EXPECT_EQ(c.call(), !held);
      if (held) {
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        EXPECT_EQ(Get(user / c.held / "KEEP.TXT"), "the other program's");
        EXPECT_EQ(Get(user / "D0" / "SYSTEM.BIN"), "the slot");
        EXPECT_EQ(Get(user / "D0_SAVED" / "SYSTEM.BIN"), "a save");
      } else if (c.gone) {
        EXPECT_FALSE(fs::exists(user / c.gone));
      }
      close(fd);
      fs::remove_all(user);
      fs::create_directories(user);
    }
  }
}

TEST_F(GameFolders, RemoveAndDeleteWorkInTheUserRootOnly) {
  Put(data / "D2" / "SYSTEM.BIN", "data");
  Put(user / "D2" / "SYSTEM.BIN", "user");
  Put(user / "D3" / "A.BIN", "a");
  EXPECT_TRUE(DeleteGameFile(".\\d2\\system.bin"));
  EXPECT_EQ(Get(data / "D2" / "SYSTEM.BIN"), "data");
  EXPECT_FALSE(DeleteGameFile(".\\d2\\system.bin"));  // only the data root's is left

  EXPECT_TRUE(RemoveGameFolder(".\\d3"));
  EXPECT_FALSE(fs::exists(user / "D3"));
  EXPECT_TRUE(RemoveGameFolder(".\\D3"));  // already gone
  EXPECT_TRUE(CreateGameFolder(".\\D3"));
  EXPECT_TRUE(CreateGameFolder(".\\d3"));  // already there
  EXPECT_TRUE(fs::is_directory(user / "D3"));
}

TEST_F(GameFolders, ASwapCutOffIsPutRightAtTheNextStart) {
  // What a save ended between its steps leaves: the slot, the old slot moved aside, the
  // fresh folder (finished or not); and what the slot holds afterwards ("" = nothing).
  struct Case {
    const char *slot, *aside, *fresh;
    bool freshIsWhole;
    const char* after;
  };
  const Case cases[] = {
      {"slot", nullptr, "fresh", true, "slot"},      // swapped; the old contents not yet removed
      {"slot", "aside", nullptr, false, "slot"},     // renamed; the old folder not yet removed
      {nullptr, "aside", "fresh", true, "fresh"},    // between the two renames
      {nullptr, "aside", "fresh", false, "aside"},
      {nullptr, "aside", nullptr, false, "aside"},
      {nullptr, nullptr, "fresh", true, "fresh"},    // a first save, finished but not renamed
      {nullptr, nullptr, "fresh", false, ""},        // a first save cut off while writing
      {nullptr, nullptr, nullptr, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.slot ? "slot " : "") + (c.aside ? "aside " : "") + (c.fresh ? "fresh " : "") +
                 (c.freshIsWhole ? "whole" : ""));
    for (const char* name : {"D0", "D0.old", "D0_NEW"}) fs::remove_all(user / name);
    if (c.slot) Put(user / "D0" / "SYSTEM.BIN", c.slot);
    if (c.aside) Put(user / "D0.old" / "SYSTEM.BIN", c.aside);
    if (c.fresh) Put(user / "D0_NEW" / "SYSTEM.BIN", c.fresh);
    EXPECT_TRUE(RecoverGameFolder(".\\D0_NEW", ".\\D0", c.freshIsWhole));
    EXPECT_EQ(Get(user / "D0" / "SYSTEM.BIN"), c.after);
    EXPECT_EQ(fs::exists(user / "D0"), *c.after != 0);
    EXPECT_FALSE(fs::exists(user / "D0.old"));
    EXPECT_FALSE(fs::exists(user / "D0_NEW"));
  }
}

TEST_F(GameFolders, WithoutTheExchangeTheOldSlotIsMovedAsideAndRemoved) {
  Put(user / "D0" / "SYSTEM.BIN", "old");
  Put(user / "D0_NEW" / "SYSTEM.BIN", "new");
  SetFolderExchangeForTest(false);
  const bool swapped = ReplaceGameFolder(".\\D0_NEW", ".\\D0");
  SetFolderExchangeForTest(true);
  ASSERT_TRUE(swapped);
  EXPECT_EQ(Get(user / "D0" / "SYSTEM.BIN"), "new");
  EXPECT_FALSE(fs::exists(user / "D0.old"));
  EXPECT_FALSE(fs::exists(user / "D0_NEW"));
}

// A slot the player made read-only is still replaced whole, with or without the swap in
// one step, and a read-only leftover of a save is removed at the next start. (As root the
// folder's mode stops nothing, so only another user sees what this guards.)
TEST_F(GameFolders, AReadOnlySlotIsReplacedAndItsOldContentsRemoved) {
  constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  for (const bool exchange : {true, false}) {
    SCOPED_TRACE(exchange ? "exchange" : "two renames");
    Put(user / "D0" / "SYSTEM.BIN", "old");
    fs::permissions(user / "D0", kReadOnly);
    Put(user / "D0_NEW" / "SYSTEM.BIN", "new");
    SetFolderExchangeForTest(exchange);
    const bool swapped = ReplaceGameFolder(".\\D0_NEW", ".\\D0");
    SetFolderExchangeForTest(true);
    EXPECT_TRUE(swapped);
    EXPECT_EQ(Get(user / "D0" / "SYSTEM.BIN"), "new");
    EXPECT_FALSE(fs::exists(user / "D0.old"));
    EXPECT_FALSE(fs::exists(user / "D0_NEW"));
  }
  Put(user / "D0_NEW" / "SYSTEM.BIN", "left over");
  fs::permissions(user / "D0_NEW", kReadOnly);
  EXPECT_TRUE(RecoverGameFolder(".\\D0_NEW", ".\\D0", true));
  EXPECT_FALSE(fs::exists(user / "D0_NEW"));
  EXPECT_EQ(Get(user / "D0" / "SYSTEM.BIN"), "new");
}

}  // namespace
