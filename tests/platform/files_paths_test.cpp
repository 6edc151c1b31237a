// How the game's DOS-style paths find files in the data root and the user root.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "files_fixture.h"

namespace fs = std::filesystem;

namespace {

class GamePaths : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    Put(data / "MAP" / "MAP000.BMP", "map");
    Put(data / "GF" / "NewBg.bmp", "bg");
    Put(data / "D0" / "SYSTEM.BIN", "data slot");
    Put(data / "\x95\x5C" / "A.BIN", "folder named with a 0x5C trail byte");
    Put(data / "\x83\x41.BIN", "double-byte name whose trail byte is 'A'");
  }
  std::string Found(const char* gamePath) {
    auto p = FindGameFile(gamePath);
    return p ? fs::relative(*p, base).generic_string() : "-";
  }
};

TEST_F(GamePaths, ResolveEachPartWithoutRegardToCase) {
  struct Case {
    const char* gamePath;
    const char* found;  // relative to the fixture, "-" for nothing
  } cases[] = {
      {".\\MAP\\Map000.bmp", "data/MAP/MAP000.BMP"},
      {"map\\map000.BMP", "data/MAP/MAP000.BMP"},
      {".\\MAP\\\\MAP000.BMP", "data/MAP/MAP000.BMP"},
      {"./MAP/MAP000.BMP", "data/MAP/MAP000.BMP"},
      {".\\gf\\NEWBG.BMP", "data/GF/NewBg.bmp"},
      {".\\MAP\\MAP001.BMP", "-"},
      {".\\MAP000.BMP\\x", "-"},  // a file is not a folder
      {".\\\x95\x5C\\A.BIN", "data/\x95\x5C/A.BIN"},
      {".\\\x83\x41.bin", "data/\x83\x41.BIN"},
      {".\\\x83\x61.BIN", "-"},  // the trail byte is not a letter to fold
  };
  for (const auto& c : cases) EXPECT_EQ(Found(c.gamePath), c.found) << c.gamePath;
}

TEST_F(GamePaths, NamesThatDifferOnlyInCaseResolveTheSameWayEveryTime) {
  Put(data / "GF" / "NEWBG.BMP", "upper");
  EXPECT_EQ(Found(".\\GF\\NewBg.bmp"), "data/GF/NewBg.bmp");   // the exact spelling first
  EXPECT_EQ(Found(".\\GF\\newbg.bmp"), "data/GF/NEWBG.BMP");   // else the first in byte order
}

TEST_F(GamePaths, PathsThatCouldLeaveTheGameFolderAreRefused) {
  Put(base / "x", "outside");
  const char* refused[] = {"..\\x",        ".\\MAP\\..\\..\\x", "MAP\\...\\x", "\\x",
                           "/x",           "C:\\x",             "C:x",         "\\\\server\\x",
                           "MAP\\A:B.BIN", ""};
  for (const char* p : refused) {
    EXPECT_FALSE(IsGamePathSafe(p)) << p;
    EXPECT_FALSE(FindGameFile(p)) << p;
    EXPECT_FALSE(UserPathFor(p)) << p;
    OFSTRUCT of;
    EXPECT_EQ(OpenFile(p, &of, OF_READ), HFILE_ERROR) << p;
    EXPECT_EQ(OpenFile(p, &of, OF_CREATE), HFILE_ERROR) << p;
  }
  EXPECT_EQ(Get(base / "x"), "outside");
}

TEST_F(GamePaths, AFileInTheUserRootShadowsTheDataRoot) {
  Put(user / "d0" / "system.bin", "user slot");
  EXPECT_EQ(Found(".\\D0\\SYSTEM.BIN"), "user/d0/system.bin");
  OFSTRUCT of;
  HFILE h = OpenFile(".\\D0\\SYSTEM.BIN", &of, OF_READ);
  ASSERT_NE(h, HFILE_ERROR);
  char buf[16] = {};
  EXPECT_EQ(_hread(h, buf, sizeof buf), 9);
  EXPECT_STREQ(buf, "user slot");
  _lclose(h);
  // Other files of the same folder still come from the data root.
  EXPECT_EQ(Found(".\\MAP\\MAP000.BMP"), "data/MAP/MAP000.BMP");
}

TEST_F(GamePaths, WritesGoToTheUserRootOnly) {
  OFSTRUCT of;
  // A whole-file write into a folder that only the data root has makes the folder in the
  // user root; the new parts are spelt as the data root spells them.
  HFILE h = OpenFile(".\\d0\\System.bin", &of, OF_CREATE);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_hwrite(h, "saved", 5), 5);
  _lclose(h);
  EXPECT_EQ(Get(user / "D0" / "SYSTEM.BIN"), "saved");
  EXPECT_EQ(Get(data / "D0" / "SYSTEM.BIN"), "data slot");

  // An append to a file only the data root holds works on a copy in the user root.
  h = OpenFile(".\\MAP\\map000.bmp", &of, OF_WRITE);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_llseek(h, 0, FILE_END), 3);
  EXPECT_EQ(_hwrite(h, "+", 1), 1);
  _lclose(h);
  EXPECT_EQ(Get(user / "MAP" / "MAP000.BMP"), "map+");
  EXPECT_EQ(Get(data / "MAP" / "MAP000.BMP"), "map");

  // A folder that neither root has is not made.
  EXPECT_EQ(OpenFile(".\\NOPE\\X.BIN", &of, OF_CREATE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(fs::exists(user / "NOPE"));
}

TEST_F(GamePaths, OneFolderCanBeBothRoots) {
  SetFileRoots(data, data);
  OFSTRUCT of;
  HFILE h = OpenFile(".\\KANIME.BIN", &of, OF_CREATE);
  ASSERT_NE(h, HFILE_ERROR);
  _lclose(h);
  EXPECT_TRUE(fs::exists(data / "KANIME.BIN"));
  EXPECT_EQ(Found(".\\kanime.bin"), "data/KANIME.BIN");
}

// A folder's names are read once and kept, so each change the game makes through the file
// layer must show at once to a look-up in any case: every look-up is made before the change
// (so the folders are listed and kept) and again after it.
TEST_F(GamePaths, WhatTheGameChangesIsFoundAtOnceInAnyCase) {
  auto create = [](const char* p) {
    OFSTRUCT of;
    const HFILE h = OpenFile(p, &of, OF_CREATE);
    return h != HFILE_ERROR && _lclose(h) == 0;
  };
  auto append = [](const char* p) {
    OFSTRUCT of;
    const HFILE h = OpenFile(p, &of, OF_WRITE);
    return h != HFILE_ERROR && _lclose(h) == 0;
  };
  struct Look {
    const char* gamePath;
    const char* before;  // what a read finds, relative to the fixture
    const char* after;
  };
  struct Case {
    const char* change;
    bool exchange;  // the file system swaps two folders in one step
    std::function<bool()> act;
    std::vector<Look> looks;
  } cases[] = {
      {"a file made", true, [&] { return create(".\\D0\\KANIME.BIN"); },
       {{"d0\\kanime.bin", "-", "user/D0/KANIME.BIN"}}},
      {"a file copied from the data root, in a folder made for it", true, [&] { return append(".\\MAP\\MAP000.BMP"); },
       {{"map\\map000.bmp", "data/MAP/MAP000.BMP", "user/MAP/MAP000.BMP"}}},
      {"a file written in a folder made for it", true, [&] { return create(".\\GF\\A.BIN"); },
       {{"gf\\a.bin", "-", "user/GF/A.BIN"}, {"gf", "data/GF", "user/GF"}}},
      {"a folder made", true, [] { return CreateGameFolder(".\\D8"); }, {{"d8", "-", "user/D8"}}},
      {"a file deleted", true, [] { return DeleteGameFile(".\\D0\\OLD.BIN"); },
       {{"d0\\old.bin", "user/D0/OLD.BIN", "-"}}},
      {"a folder removed", true, [] { return RemoveGameFolder(".\\D0"); },
       {{"d0\\system.bin", "user/D0/SYSTEM.BIN", "data/D0/SYSTEM.BIN"}, {"d0\\old.bin", "user/D0/OLD.BIN", "-"}}},
      {"a slot swapped into place", true, [] { return ReplaceGameFolder(".\\D0_NEW", ".\\D0"); },
       {{"d0\\new.bin", "-", "user/D0/NEW.BIN"},
        {"d0\\old.bin", "user/D0/OLD.BIN", "-"},
        {"d0_new\\new.bin", "user/D0_NEW/NEW.BIN", "-"}}},
      {"a slot renamed into place", false, [] { return ReplaceGameFolder(".\\D0_NEW", ".\\D0"); },
       {{"d0\\new.bin", "-", "user/D0/NEW.BIN"},
        {"d0\\old.bin", "user/D0/OLD.BIN", "-"},
        {"d0_new\\new.bin", "user/D0_NEW/NEW.BIN", "-"}}},
      {"a slot's first save", true, [] { return ReplaceGameFolder(".\\D0_NEW", ".\\D1"); },
       {{"d1\\new.bin", "-", "user/D1/NEW.BIN"}, {"d0_new\\new.bin", "user/D0_NEW/NEW.BIN", "-"}}},
      {"a cut-off save put right", true,
       [] { return RemoveGameFolder(".\\D0") && RecoverGameFolder(".\\D0_NEW", ".\\D0", true); },
       {{"d0\\new.bin", "-", "user/D0/NEW.BIN"}, {"d0_new\\new.bin", "user/D0_NEW/NEW.BIN", "-"}}},
  };
  // The user root as a shell's completion or a script may spell it.
  const fs::path spellings[] = {user, user / "", fs::path(user.string() + "//"), base / "." / "user" / "."};
  for (const fs::path& root : spellings) {
    for (const Case& c : cases) {
      SCOPED_TRACE(root.string() + ": " + c.change);
      fs::remove_all(user);
      Put(user / "D0" / "SYSTEM.BIN", "old slot");
      Put(user / "D0" / "OLD.BIN", "old");
      Put(user / "D0_NEW" / "NEW.BIN", "new");
      SetFileRoots(data, root);
      SetFolderExchangeForTest(c.exchange);
      for (const Look& l : c.looks) EXPECT_EQ(Found(l.gamePath), l.before) << l.gamePath;
      EXPECT_TRUE(c.act());
      for (const Look& l : c.looks) EXPECT_EQ(Found(l.gamePath), l.after) << l.gamePath;
    }
  }
  SetFolderExchangeForTest(true);
}

// Sets the write time of `dir` and of every folder inside it an hour back, as if the
// folders had last changed then (their change times stay now).
void AgeFolders(const fs::path& dir) {
  timespec then[2] = {{0, UTIME_OMIT}, {0, 0}};
  ::clock_gettime(CLOCK_REALTIME, &then[1]);
  then[1].tv_sec -= 3600;
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), then, 0), 0) << dir;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_directory()) AgeFolders(e.path());
}

// A folder changed behind the game's back (by the player, another program) is seen at the
// next look-up: a slot removed, added or replaced, a file added in another case, a folder
// renamed or a file put in its place. So it is however the
// folder's times tell the change: a folder's names are kept while it shows the times they
// were read at, unless they were read so soon after its last change that a change in the
// same tick of the file system's clock could leave its times as they were.
TEST_F(GamePaths, WhatIsChangedFromOutsideIsFoundAtTheNextLookUp) {
  struct Look {
    const char* gamePath;
    const char* before;
    const char* after;
  };
  struct Case {
    const char* change;
    void (*act)(const fs::path& user);
    std::vector<Look> looks;
  } cases[] = {
      {"a slot removed", [](const fs::path& u) { fs::remove_all(u / "D0"); },
       {{"d0", "user/D0", "data/D0"}, {"d0\\system.bin", "user/D0/SYSTEM.BIN", "data/D0/SYSTEM.BIN"}}},
      {"a slot added", [](const fs::path& u) { Put(u / "D1" / "SYSTEM.BIN", "new slot"); },
       {{"d1\\system.bin", "-", "user/D1/SYSTEM.BIN"}}},
      {"a slot replaced", [](const fs::path& u) {
         fs::rename(u / "D0", u / "Old");
         Put(u / "Fresh" / "System.Bin", "fresh slot");
         fs::rename(u / "Fresh", u / "D0");
       },
       {{"d0\\system.bin", "user/D0/SYSTEM.BIN", "user/D0/System.Bin"}, {"d0\\old.bin", "user/D0/OLD.BIN", "-"}}},
      {"a file added", [](const fs::path& u) { Put(u / "D0" / "New.Bin", "new"); },
       {{"d0\\new.bin", "-", "user/D0/New.Bin"}}},
      {"a folder renamed", [](const fs::path& u) { fs::rename(u / "D0", u / "Slot"); },
       {{"d0\\old.bin", "user/D0/OLD.BIN", "-"}, {"slot\\old.bin", "-", "user/Slot/OLD.BIN"}}},
      {"a file put in the place of its folder", [](const fs::path& u) {
         fs::remove_all(u / "D0");
         Put(u / "d0", "a file");
       },
       {{"d0", "user/D0", "user/d0"}, {"d0\\old.bin", "user/D0/OLD.BIN", "-"}}},
  };
  constexpr int64_t kHour = int64_t(3600) * 1000000000;
  enum Kept { Trusted, ReadAgain, Either };
  const struct Times {
    const char* name;
    int64_t resolution;  // 0: as the file system keeps them
    bool aged;           // the folders last changed an hour before the first look
    Kept kept;           // what a second look at the unchanged folders does
  } times[] = {
      {"just after the folders changed", 0, false, Either},
      {"long after the folders changed: the change shows in their times", 0, true, Trusted},
      {"on a file system that keeps its times to the hour: the change leaves them as they were", kHour, false,
       ReadAgain},
  };
  for (const Times& t : times) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(t.name) + ": " + c.change);
      fs::remove_all(user);
      Put(user / "D0" / "SYSTEM.BIN", "old slot");
      Put(user / "D0" / "OLD.BIN", "old");
      SetFileRoots(data, user);
      // Aged, both roots: a look the user root cannot answer goes on into the data root.
      if (t.aged) {
        AgeFolders(user);
        AgeFolders(data);
      }
      files_detail::SetFolderTimeResolutionForTest(t.resolution);
      for (const Look& l : c.looks) EXPECT_EQ(Found(l.gamePath), l.before) << l.gamePath;
      // Looked at again unchanged, folders whose names are trusted are not read again;
      // the others are.
      const uint64_t readings = files_detail::FolderReadings();
      for (const Look& l : c.looks) EXPECT_EQ(Found(l.gamePath), l.before) << l.gamePath;
      if (t.kept != Either) {
        EXPECT_EQ(files_detail::FolderReadings() == readings, t.kept == Trusted);
      }
      const bool slotKept = InspectGameFile(".\\d0").inUserRoot;
      c.act(user);
      for (const Look& l : c.looks) EXPECT_EQ(Found(l.gamePath), l.after) << l.gamePath;
      // A slot gone from outside is no longer the user root's: its row shows an empty slot.
      EXPECT_TRUE(slotKept);
      EXPECT_EQ(InspectGameFile(".\\d0").inUserRoot, Found("d0").starts_with("user/"));
    }
  }
  files_detail::SetFolderTimeResolutionForTest(0);
}

// A file made by one call is looked up twice, where it is now and where it is written: the
// call reads each folder on the way once, also folders changed so lately (here on a file
// system that keeps its times to the hour) that their names are not trusted from one call
// to the next. The next call reads them again, and finds what the call made.
TEST_F(GamePaths, OneCallReadsEachFolderOnceHoweverLatelyItChanged) {
  Put(user / "D0" / "SYSTEM.BIN", "slot");
  SetFileRoots(data, user);
  files_detail::SetFolderTimeResolutionForTest(int64_t(3600) * 1000000000);
  uint64_t before = files_detail::FolderReadings();
  auto readings = [&] {
    const uint64_t now = files_detail::FolderReadings(), since = now - before;
    before = now;
    return since;
  };
  // The user root, its D0, the data root and its D0, none holding the file.
  EXPECT_EQ(Found("d0\\new.bin"), "-");
  EXPECT_EQ(readings(), 4u);
  OFSTRUCT of;
  const HFILE made = OpenFile("d0\\new.bin", &of, OF_CREATE);
  EXPECT_NE(made, HFILE_ERROR);
  EXPECT_EQ(_lclose(made), 0);
  EXPECT_EQ(readings(), 4u);
  EXPECT_EQ(Found("d0\\new.bin"), "user/D0/new.bin");
  EXPECT_EQ(Found("d0\\other.bin"), "-");
  EXPECT_EQ(readings(), 5u);
  files_detail::SetFolderTimeResolutionForTest(0);
}

// What a read would find, told without opening anything: a pipe with no writer is named
// for what it is, and a file's size is not cut to 32 bits.
TEST_F(GamePaths, WhatAReadWouldFindIsToldWithoutOpeningIt) {
  Put(base / "x", "outside");
  Put(user / "D1" / "SYSTEM.BIN", "user slot");
  ASSERT_EQ(::mkfifo((user / "PIPE.BIN").c_str(), 0600), 0);
  std::ofstream(user / "HUGE.BIN").put('x');
  ASSERT_EQ(::truncate((user / "HUGE.BIN").c_str(), off_t(5) << 30), 0);
  fs::create_symlink("D1/SYSTEM.BIN", user / "IN.BIN");
  fs::create_symlink(base / "x", user / "OUT.BIN");
  fs::create_symlink("../x", data / "OUT2.BIN");
  fs::create_symlink(base / "nothing", user / "DANGLING.BIN");
  fs::create_symlink(base, user / "UP");
  // A link of the user root out of it hides the data root's copy instead of letting it through.
  fs::create_symlink(base / "x", user / "MAP");
  struct Case {
    const char* gamePath;
    GameFileKind kind;
    uint64_t size;
    bool inUserRoot;
  } cases[] = {
      {".\\MAP\\MAP000.BMP", GameFileKind::Outside, 0, true},
      {".\\GF\\newbg.bmp", GameFileKind::File, 2, false},
      {".\\d1\\system.bin", GameFileKind::File, 9, true},
      {".\\D0\\SYSTEM.BIN", GameFileKind::File, 9, false},
      {".\\GF", GameFileKind::Folder, 0, false},
      {".\\D1", GameFileKind::Folder, 0, true},
      {".\\PIPE.BIN", GameFileKind::Other, 0, true},
      {".\\HUGE.BIN", GameFileKind::File, uint64_t(5) << 30, true},
      {".\\IN.BIN", GameFileKind::File, 9, true},
      {".\\OUT.BIN", GameFileKind::Outside, 0, true},
      {".\\OUT2.BIN", GameFileKind::Outside, 0, false},
      {".\\UP\\x", GameFileKind::Outside, 0, true},
      {".\\DANGLING.BIN", GameFileKind::Missing, 0, false},
      {".\\NOPE.BIN", GameFileKind::Missing, 0, false},
      {"..\\x", GameFileKind::Outside, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gamePath);
    const GameFileInfo info = InspectGameFile(c.gamePath);
    EXPECT_EQ(int(info.kind), int(c.kind));
    EXPECT_EQ(info.size, c.size);
    EXPECT_EQ(info.inUserRoot, c.inUserRoot);
    // What cannot be read is not found either.
    EXPECT_EQ(FindGameFile(c.gamePath).has_value(), c.kind != GameFileKind::Missing && c.kind != GameFileKind::Outside);
  }
}

// A link that leads out of its root is neither read nor written through, in any mode;
// one that stays inside is followed.
TEST_F(GamePaths, LinksOutOfTheirRootAreNeitherReadNorWritten) {
  Put(base / "x", "outside");
  fs::create_directories(base / "elsewhere");
  fs::create_symlink(base / "x", user / "KANIME.BIN");
  fs::create_symlink(base / "elsewhere", user / "D2");
  fs::create_directories(user / "D3");
  fs::create_symlink("D3", user / "D4");
  for (const char* p : {".\\KANIME.BIN", ".\\D2\\SYSTEM.BIN"}) {
    SCOPED_TRACE(p);
    EXPECT_FALSE(UserPathFor(p));
    for (uint32_t style : {OF_READ, OF_WRITE, OF_READWRITE, OF_CREATE, OF_EXIST}) {
      OFSTRUCT of;
      EXPECT_EQ(OpenFile(p, &of, style), HFILE_ERROR) << style;
    }
  }
  EXPECT_EQ(Get(base / "x"), "outside");
  EXPECT_TRUE(fs::is_empty(base / "elsewhere"));

  OFSTRUCT of;
  HFILE h = OpenFile(".\\D4\\SYSTEM.BIN", &of, OF_CREATE);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_EQ(_hwrite(h, "in", 2), 2);
  _lclose(h);
  EXPECT_EQ(Get(user / "D3" / "SYSTEM.BIN"), "in");
  EXPECT_EQ(Found(".\\D4\\SYSTEM.BIN"), "user/D3/SYSTEM.BIN");  // through the link
}

}  // namespace
