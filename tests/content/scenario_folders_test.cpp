// The seven scenario folders as the game reads them: written once into a fresh folder, then
// read back file by file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "generators.h"
#include "scenario/files.h"
#include "scenario/plans.h"
#include "scenario/roles.h"
#include "scenario/scenarios.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/validate.h"

namespace fs = std::filesystem;
using namespace content::scenario;

namespace {

// A file that cannot be opened gives an empty vector, not an error.
std::vector<unsigned char> bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The folders are generated once and shared by all the tests, so a test that changes files works
// on a copy. read_scenario() loads a folder into the global tables K, D, B and S, which is why
// each test reads its scenario again before looking at them.
class ScenarioFolders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps runs side by side apart; the removal below clears what an earlier
    // process with the same id may have left.
    root_ = fs::temp_directory_path() / ("orvane_scenarios_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    content::make_scenarios(root_);
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }
  static fs::path folder(int i) { return root_ / kFolders[size_t(i)]; }
  static fs::path root_;
};
fs::path ScenarioFolders::root_;

TEST_F(ScenarioFolders, EveryScenarioReadsBackWithoutAFinding) {
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(kFolders[size_t(i)]);
    read_scenario(folder(i));
    EXPECT_EQ(world_findings(), "");
  }
}

TEST_F(ScenarioFolders, FilesHaveTheSizesTheGameReads) {
  const struct {
    const char* file;
    uintmax_t size;
  } files[] = {{"BUSYO.BIN", 32768}, {"GUNDAN.BIN", 9216}, {"DAIMYO.BIN", 17080}, {"KUNI.BIN", 3264},
               {"SIROB.BIN", 20688}, {"RBNAM.BIN", 800},   {"RSNAM.BIN", 350},    {"SYSDAT.BIN", 603},
               {"SYSTEM.BIN", 16}};
  for (int i = 0; i < 7; ++i)
    for (const auto& f : files) EXPECT_EQ(fs::file_size(folder(i) / f.file), f.size) << kFolders[size_t(i)] << " " << f.file;
}

// The summary shows the first spring played; the game-state block holds the winter before it
// with the phase byte at 6, so a new game opens with the season update.
TEST_F(ScenarioFolders, DatesOpenTheGameWithTheSeasonUpdate) {
  int last_year = 0;
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(kFolders[size_t(i)]);
    const auto system = bytes_of(folder(i) / "SYSTEM.BIN");
    const auto state = bytes_of(folder(i) / "SYSDAT.BIN");
    // Low byte first: 0x3A then 0x06 is 58 + 6 * 256 = 1594.
    const int year = system[0] | system[1] << 8;
    EXPECT_EQ(year, plans()[size_t(i)].year);
    EXPECT_EQ(system[2], 0);  // spring
    EXPECT_EQ(state[0] | state[1] << 8, year - 1);
    EXPECT_EQ(state[4], 3);    // winter
    EXPECT_EQ(state[7], 6);    // phase
    EXPECT_EQ(state[8], 255);  // no player yet
    EXPECT_EQ(state[592] | state[593] << 8, content::roles::kSectLeader);
    // The folders run forward in time, and no two may open in the same year.
    EXPECT_GT(year, last_year);
    last_year = year;
  }
  EXPECT_LT(plans().front().year, 1540);
  EXPECT_GE(plans().back().year, 1590);
}

TEST_F(ScenarioFolders, TitlesFitTheScenarioList) {
  for (int i = 0; i < 7; ++i) {
    const auto title = bytes_of(folder(i) / "TITLE.BIN");
    // At least 18 bytes means 16 zeros, one byte of title and the terminator, so the reads below
    // stay inside the vector.
    ASSERT_GT(title.size(), 17u);
    ASSERT_LE(title.size(), 80u);
    EXPECT_EQ(std::vector<unsigned char>(title.begin(), title.begin() + 16), std::vector<unsigned char>(16, 0));
    EXPECT_EQ(title.back(), 0);
    EXPECT_LE(std::strlen(reinterpret_cast<const char*>(title.data()) + 16), 14u) << "shown in 14 bytes";
  }
}

// A second run into a sibling folder must repeat each file of the first byte for byte; anything
// taken from the clock or an unseeded generator would show here.
TEST_F(ScenarioFolders, GenerationIsDeterministic) {
  const fs::path again = root_.string() + "_again";
  content::make_scenarios(again);
  for (int i = 0; i < 7; ++i)
    for (const auto& entry : fs::directory_iterator(folder(i)))
      EXPECT_EQ(bytes_of(entry.path()), bytes_of(again / kFolders[size_t(i)] / entry.path().filename()))
          << entry.path();
  fs::remove_all(again);
}

// A few great clans, many small ones, nobody above a quarter of the country, and the numbers
// of people the rules expect.
TEST_F(ScenarioFolders, EachScenarioIsABalancedCountry) {
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(kFolders[size_t(i)]);
    read_scenario(folder(i));
    unsigned country = 0;
    for (const KUNI_DATA& k : K) country += k.koku;
    std::vector<unsigned> koku;
    for (int c = 0; c < DAIMYO_MAX; ++c)
      if (clan_alive(c)) koku.push_back(D[c].koku);
    // Sorting through reverse iterators puts the greatest clan at koku[0].
    std::sort(koku.rbegin(), koku.rend());
    // This one must stop the test, because the first three entries are read next.
    ASSERT_GE(koku.size(), 20u);
    // Shares are compared by multiplying, which avoids integer division: in a country of 1000 the
    // greatest clan may hold 250, since 250 * 4 is not above 1000.
    EXPECT_LE(koku[0] * 4, country);
    EXPECT_GE((koku[0] + koku[1] + koku[2]) * 10, country) << "the three greatest hold a tenth";
    const auto small = std::count_if(koku.begin(), koku.end(), [&](unsigned k) { return k * 50 < country; });
    EXPECT_GE(small, 10) << "clans under 2 % of the country";
    unsigned serving = 0, all = 0, dying = 0;  // dying: expected deaths in the first season, in %
    for (const BUSYO_DATA& b : B) {
      serving += b.corps != NONE16;
      // Each general adds a chance in percent: 5 for each year that next year's age exceeds
      // vigour. Age 60 with vigour 58 gives (61 - 58) * 5 = 15, and from age 99 it is 100.
      if (b.corps != NONE16 && (b.status == 0 || b.status == 1))
        dying += b.age + 1 >= 100 ? 100 : std::min(100, std::max(0, b.age + 1 - b.vigour) * 5);
      // Counts those serving and those still to come. appear_year is an offset from 1500, so with
      // NENDO at 1560 a value of 61 is yet to appear and 60 is not; NONE8 means no such year.
      all += b.corps != NONE16 || (b.appear_year != NONE8 && b.appear_year > NENDO - 1500);
    }
    EXPECT_GE(serving, 400u);
    // dying is a sum of percentages, so 450 serving generals allow 900, which is nine expected
    // deaths.
    EXPECT_LE(dying, serving * 2) << "no more than 2 % of the generals die in the first season";
    EXPECT_LE(all, 900u);
    unsigned clan_corps = 0;
    for (uint16_t c = CLAN_CORPS_FIRST; c <= CLAN_CORPS_LAST; ++c) clan_corps += corps_filled(c);
    EXPECT_LE(clan_corps, 200u) << "room left for the corps the game makes";
  }
}

// Every clan is named by its head's family, every castle by its own name: no two alike.
TEST_F(ScenarioFolders, ClansAndCastlesHaveNamesOfTheirOwn) {
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(kFolders[size_t(i)]);
    read_scenario(folder(i));
    std::set<std::string> families, castles;
    for (int c = 0; c < DAIMYO_MAX; ++c) {
      if (!clan_alive(c)) continue;
      // The name is taken as exactly six bytes, so a family that fills its field needs no
      // terminator.
      EXPECT_TRUE(families.insert(std::string(B[D[c].head].family, 6)).second) << "clan " << c;
    }
    for (const SIRO_DATA& s : S) EXPECT_TRUE(castles.insert(std::string(s.name, 6)).second);
  }
}

TEST_F(ScenarioFolders, ReportSummarisesEveryScenario) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  print_report(root_, out);
  // Closing the stream brings text and size up to date, so it has to come before they are read;
  // the buffer is then ours to free.
  std::fclose(out);
  const std::string report(text, size);
  std::free(text);
  for (int i = 0; i < 7; ++i) {
    // The folder name, two spaces and the year are matched as one string, so a change to that
    // spacing in the report fails here.
    EXPECT_NE(report.find(std::string(kFolders[size_t(i)]) + "  " + std::to_string(plans()[size_t(i)].year)),
              std::string::npos);
  }
  // The report is UTF-8, with the four-character family names written out in full.
  EXPECT_NE(report.find(reinterpret_cast<const char*>(u8"勅使河原")), std::string::npos);
}

TEST_F(ScenarioFolders, DamagedFolderIsRefusedByName) {
  const fs::path damaged = root_.string() + "_damaged";
  // Damage is done to a copy, since the other tests still need the shared folder whole.
  fs::copy(folder(0), damaged);
  fs::resize_file(damaged / "KUNI.BIN", 3000);
  try {
    read_scenario(damaged);
    // Reached only when the short file raised nothing.
    ADD_FAILURE() << "a short table file was read";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("KUNI.BIN"), std::string::npos) << e.what();
  }
  fs::remove(damaged / "SYSDAT.BIN");
  // Growing the file back pads it with zeros to the expected size, so its length is no longer a
  // reason to refuse and the missing SYSDAT.BIN is what must throw.
  fs::resize_file(damaged / "KUNI.BIN", 3264);
  EXPECT_THROW(read_scenario(damaged), std::runtime_error);
  fs::remove_all(damaged);
}

}  // namespace
