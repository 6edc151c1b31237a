// Looking up the game's files: every picture, clip and slot the game opens is looked for
// in the save folder first, then in the game folder, each part of its path matched
// without regard to case. Over the generated game folder and a save folder holding one
// slot. The baseline is one look at a file by its host path (a stat), the least a
// look-up can do.
//
// Under callgrind (--toggle-collect='*FindGameFile*') only the look-ups are counted.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "baseline.h"

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

// The save folder of these look-ups, with a slot of the game's: made once, removed at the end.
class SaveFolder {
 public:
  SaveFolder() : path_(fs::temp_directory_path() / ("orvane_bench_lookups_" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_ / "DP2");
    std::ofstream(path_ / "DP2" / "SYSTEM.BIN") << "slot";
    std::ofstream(path_ / "SETTINGS.BIN") << "settings";
  }
  ~SaveFolder() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

const SaveFolder& Saves() {
  static const SaveFolder saves;
  return saves;
}

struct Look {
  const char* name;
  const char* gamePath;
  bool changedFromOutside;  // a file of the save folder is renamed before each look
};
constexpr Look kLooks[] = {
    {"a slot's file in the save folder", ".\\DP2\\SYSTEM.BIN", false},
    {"a picture the save folder lacks", ".\\MAP\\MAP000.BMP", false},
    {"a picture named in another case", "map\\map000.bmp", false},
    {"a file neither folder holds", ".\\DP2\\NOTHING.BIN", false},
    {"a picture, the save folder changed from outside", ".\\MAP\\MAP000.BMP", true},
};

void BM_FindGameFile(benchmark::State& state) {
  const Look& look = kLooks[state.range(0)];
  state.SetLabel(look.name);
  const fs::path& saves = Saves().Path();
  SetFileRoots(ORVANE_GAME_DIR, saves);
  const fs::path a = saves / "SETTINGS.BIN", b = saves / "SETTINGS.OLD";
  bool renamed = false;
  benchmark::DoNotOptimize(FindGameFile(look.gamePath));  // the folders' names read once
  const uint64_t readingsBefore = files_detail::FolderReadings();
  double ns = 0;
  for (auto _ : state) {
    if (look.changedFromOutside) {
      ::rename((renamed ? b : a).c_str(), (renamed ? a : b).c_str());
      renamed = !renamed;
    }
    const double start = bench::NowNanos();
    benchmark::DoNotOptimize(FindGameFile(look.gamePath));
    const double took = bench::NowNanos() - start;
    ns += took;
    state.SetIterationTime(took / 1e9);
  }
  if (renamed) ::rename(b.c_str(), a.c_str());
  state.counters["readings"] =
      benchmark::Counter(double(files_detail::FolderReadings() - readingsBefore), benchmark::Counter::kAvgIterations);
  const std::string file = (fs::path(ORVANE_GAME_DIR) / "MAP" / "MAP000.BMP").string();
  bench::ReportRatio(state, ns, bench::NanosPerCall([&] {
                       struct stat st {};
                       benchmark::DoNotOptimize(::stat(file.c_str(), &st));
                     }));
}
BENCHMARK(BM_FindGameFile)->DenseRange(0, int(std::size(kLooks)) - 1)->UseManualTime();

}  // namespace
