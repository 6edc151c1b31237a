// Making, removing and swapping folders of the user root, as a whole-slot save needs.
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

}  // namespace
