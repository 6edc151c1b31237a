// Making, removing and swapping folders of the user root, as a whole-slot save needs.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "files_fixture.h"

namespace fs = std::filesystem;

namespace {

using GameFolders = GameFolderTest;

bool IntoTheSlot() { return ReplaceGameFolder(".\\WORK\\D0", ".\\D0"); }
bool IntoTheSlotByTwoRenames() {
  SetFolderExchangeForTest(false);
  const bool done = IntoTheSlot();
  SetFolderExchangeForTest(true);
  return done;
}
bool RemoveFresh() { return RemoveGameFolder(".\\WORK\\D0"); }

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
// a slot's place, or in a folder inside one) is never made into a slot, swapped away,
// removed or put in a slot's place by a recovery, nor is a folder holding one at any depth
// removed or moved: each call looks through the whole tree first, refuses with the sharing
// violation and changes nothing, not a file beside the held folder. The same folder, let
// go, is acted on as any other.
TEST_F(GameFolders, AFolderAnotherProgramHoldsIsNeverMovedOrRemoved) {
  struct Case {
    const char* what;
    const char* held;  // the folder the other program holds, under the user root
    bool (*call)();
    const char* gone;  // what the call removes or moves when nothing is held
  };
  const Case cases[] = {
      {"removed", "WORK/D0", RemoveFresh, "WORK/D0"},
      {"removed with the folder holding it", "WORK/D0/mine", RemoveFresh, "WORK/D0"},
      {"removed, three levels inside", "WORK/D0/a/b/mine", RemoveFresh, "WORK/D0"},
      {"made into the fresh slot", "WORK/D0", [] { return CreateGameFolder(".\\WORK\\D0"); }, nullptr},
      {"swapped out of the slot", "D0", IntoTheSlot, "WORK/D0"},
      {"swapped out of the slot, two levels inside it", "D0/sub/mine", IntoTheSlot, "WORK/D0"},
      {"swapped out of the slot, three levels inside it", "D0/a/b/mine", IntoTheSlot, "WORK/D0"},
      {"swapped into the slot", "WORK/D0", IntoTheSlot, "WORK/D0"},
      {"swapped into the slot, two levels inside it", "WORK/D0/a/mine", IntoTheSlot, "WORK/D0"},
      {"in the old slot's place aside", "WORK/D0.old", IntoTheSlotByTwoRenames, "WORK/D0.old"},
      {"moved aside without the exchange, deep in the slot", "D0/a/b/mine",
       IntoTheSlotByTwoRenames, "WORK/D0"},
      {"put in the slot's place by the recovery", "WORK/D0",
       [] { return RecoverGameFolder(".\\WORK\\D0", ".\\D1", true); }, "WORK/D0"},
      {"put in the slot's place by the recovery, from deep inside", "WORK/D0/a/b/mine",
       [] { return RecoverGameFolder(".\\WORK\\D0", ".\\D1", true); }, "WORK/D0"},
      {"removed by the recovery from beside the slot", "WORK/D0.old/a/mine",
       [] { return RecoverGameFolder(".\\WORK\\D0", ".\\D0", true); }, "WORK/D0.old"},
  };
  for (const Case& c : cases) {
    for (const bool held : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (held ? ", held" : ", let go"));
      Put(user / "D0" / "SYSTEM.BIN", "the slot");
      Put(user / "WORK" / "D0" / "SYSTEM.BIN", "a save");
      Put(user / c.held / "KEEP.TXT", "the other program's");
      const fs::path beside = user / c.held / ".." / "BESIDE.TXT";
      Put(beside, "beside it");
      const int fd = open((user / c.held).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      if (held) {
        ASSERT_EQ(flock(fd, LOCK_EX), 0);
      }
      EXPECT_EQ(c.call(), !held);
      if (held) {
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        EXPECT_EQ(Get(user / c.held / "KEEP.TXT"), "the other program's");
        EXPECT_EQ(Get(beside), "beside it");
        EXPECT_EQ(Get(user / "D0" / "SYSTEM.BIN"), "the slot");
        EXPECT_EQ(Get(user / "WORK" / "D0" / "SYSTEM.BIN"), "a save");
      } else if (c.gone) {
        EXPECT_FALSE(fs::exists(user / c.gone));
      }
      close(fd);
      fs::remove_all(user);
      fs::create_directories(user);
    }
  }
}

// A folder of the game's own is made with its mark, or taken when it is marked already or
// empty, and goes once it holds nothing but its mark, or nothing at all; one holding anything
// else, or a link or a file under its name, is neither taken nor removed, and stays as it is.
TEST_F(GameFolders, AMarkedFolderIsTheGamesOwnAndGoesOnlyWithNothingButItsMarkLeft) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& work);
    bool marked, taken, gone;
  };
  const Case cases[] = {
      {"its mark alone", [](const fs::path& w) { Put(w / "MARK", ""); }, true, true, true},
      {"empty", [](const fs::path& w) { fs::create_directories(w); }, false, true, true},
      {"nothing there", [](const fs::path&) {}, false, true, true},
      {"its mark and a folder",
       [](const fs::path& w) {
         Put(w / "MARK", "");
         Put(w / "D0" / "A.BIN", "a");
       },
       true, true, false},
      {"a file of another name", [](const fs::path& w) { Put(w / "NOTES.TXT", "mine"); }, false, false, false},
      {"its mark's name on a folder", [](const fs::path& w) { fs::create_directories(w / "MARK"); }, false, false,
       false},
      {"its mark's name on a link",
       [](const fs::path& w) {
         Put(w.parent_path() / "ELSEWHERE", "a file");
         fs::create_directories(w);
         fs::create_symlink(w.parent_path() / "ELSEWHERE", w / "MARK");
       },
       false, false, false},
      {"a file under its name", [](const fs::path& w) { Put(w, "a file"); }, false, false, false},
      {"a link under its name",
       [](const fs::path& w) {
         Put(w.parent_path() / "OTHER" / "MARK", "");
         fs::create_directory_symlink(w.parent_path() / "OTHER", w);
       },
       false, false, false},
  };
  const fs::path work = user / "WORK";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(work);
    const bool there = fs::exists(fs::symlink_status(work));
    const bool link = fs::is_symlink(work);
    const bool markBefore = fs::exists(fs::symlink_status(work / "MARK"));
    EXPECT_EQ(IsMarkedGameFolder(".\\WORK", "MARK"), c.marked);
    bool made = true;
    EXPECT_EQ(MakeMarkedGameFolder(".\\WORK", "MARK", &made), c.taken);
    EXPECT_EQ(made, !there);
    if (c.taken) {
      EXPECT_TRUE(IsMarkedGameFolder(".\\WORK", "MARK"));
    } else {
      EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
      EXPECT_EQ(fs::is_symlink(work), link);
      EXPECT_EQ(fs::exists(fs::symlink_status(work / "MARK")), markBefore);  // nothing added
    }
    EXPECT_EQ(RemoveMarkedGameFolder(".\\WORK", "MARK"), c.gone);
    EXPECT_EQ(fs::exists(fs::symlink_status(work)), !c.gone);
    if (c.taken && !c.gone) {
      EXPECT_TRUE(fs::is_regular_file(work / "MARK"));  // the folder keeps its mark
    }
    fs::remove_all(user);
    fs::create_directories(user);
  }
}

// A file is put in place of a file only: a folder or a link of the player's under its name
// stays as it is, and the refusal says what is in the way.
TEST_F(GameFolders, AFileReplacesNothingButAFile) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& target);
    bool replaced;
  };
  const Case cases[] = {
      {"nothing there", [](const fs::path&) {}, true},
      {"a file", [](const fs::path& t) { Put(t, "old"); }, true},
      {"a folder", [](const fs::path& t) { Put(t / "MINE.TXT", "mine"); }, false},
      {"a link to a file inside",
       [](const fs::path& t) {
         Put(t.parent_path() / "D0" / "KANIME.BIN", "the slot's");
         fs::create_symlink(t.parent_path() / "D0" / "KANIME.BIN", t);
       },
       false},
      {"a link to a folder outside",
       [](const fs::path& t) {
         fs::create_directories(t.parent_path().parent_path() / "outside");
         fs::create_directory_symlink(t.parent_path().parent_path() / "outside", t);
       },
       false},
      {"a link to nothing", [](const fs::path& t) { fs::create_symlink(t.parent_path() / "NOTHING", t); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path target = user / "KANIME.BIN";
    c.make(target);
    Put(user / "WORK" / "KANIME.BIN", "fresh");
    const bool link = fs::is_symlink(target);
    EXPECT_EQ(ReplaceGameFile(".\\WORK\\KANIME.BIN", ".\\KANIME.BIN"), c.replaced);
    if (c.replaced) {
      EXPECT_EQ(Get(target), "fresh");
    } else {
      EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
      EXPECT_EQ(fs::is_symlink(target), link);
      EXPECT_EQ(Get(user / "WORK" / "KANIME.BIN"), "fresh");
    }
    fs::remove_all(user);
    fs::create_directories(user);
    fs::remove_all(base / "outside");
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
    for (const char* name : {"D0", "WORK"}) fs::remove_all(user / name);
    fs::create_directories(user / "WORK");
    if (c.slot) Put(user / "D0" / "SYSTEM.BIN", c.slot);
    if (c.aside) Put(user / "WORK" / "D0.old" / "SYSTEM.BIN", c.aside);
    if (c.fresh) Put(user / "WORK" / "D0" / "SYSTEM.BIN", c.fresh);
    EXPECT_TRUE(RecoverGameFolder(".\\WORK\\D0", ".\\D0", c.freshIsWhole));
    EXPECT_EQ(Get(user / "D0" / "SYSTEM.BIN"), c.after);
    EXPECT_EQ(fs::exists(user / "D0"), *c.after != 0);
    EXPECT_TRUE(fs::is_empty(user / "WORK"));
  }
}

TEST_F(GameFolders, WithoutTheExchangeTheOldSlotIsMovedAsideAndRemoved) {
  Put(user / "D0" / "SYSTEM.BIN", "old");
  Put(user / "WORK" / "D0" / "SYSTEM.BIN", "new");
  SetFolderExchangeForTest(false);
  const bool swapped = ReplaceGameFolder(".\\WORK\\D0", ".\\D0");
  SetFolderExchangeForTest(true);
  ASSERT_TRUE(swapped);
  EXPECT_EQ(Get(user / "D0" / "SYSTEM.BIN"), "new");
  EXPECT_TRUE(fs::is_empty(user / "WORK"));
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
    Put(user / "WORK" / "D0" / "SYSTEM.BIN", "new");
    SetFolderExchangeForTest(exchange);
    const bool swapped = ReplaceGameFolder(".\\WORK\\D0", ".\\D0");
    SetFolderExchangeForTest(true);
    EXPECT_TRUE(swapped);
    EXPECT_EQ(Get(user / "D0" / "SYSTEM.BIN"), "new");
    EXPECT_TRUE(fs::is_empty(user / "WORK"));
  }
  Put(user / "WORK" / "D0" / "SYSTEM.BIN", "left over");
  fs::permissions(user / "WORK" / "D0", kReadOnly);
  EXPECT_TRUE(RecoverGameFolder(".\\WORK\\D0", ".\\D0", true));
  EXPECT_FALSE(fs::exists(user / "WORK" / "D0"));
  EXPECT_EQ(Get(user / "D0" / "SYSTEM.BIN"), "new");
}

}  // namespace
