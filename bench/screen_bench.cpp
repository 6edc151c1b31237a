// The screen's costs: composing the whole 1024 x 768 screen from the windows
// of a playing screen (baseline: one plain copy of the screen's bytes), and
// recolouring the whole-country map for a clan and painting what changed, as
// each computer clan's turn does twice (baseline: one plain copy of the map
// window's bytes).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "baseline.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/mdi.h"
#include "screen/countrymap.h"
#include "screen/kuni_color.h"
#include "world/game_files.h"
#include "world/game_folders.h"
#include "world/tables.h"

namespace {

namespace fs = std::filesystem;

double CopyNanos(const Surface& from) {
  static Surface to;
  to = from;
  return bench::NanosPerCall([&] {
    std::copy(from.pixels.begin(), from.pixels.end(), to.pixels.begin());
    benchmark::DoNotOptimize(to.pixels.data());
  });
}

// The main frame over the screen, the country map in its place and three
// palettes beside and over it, with the first scenario's world loaded.
class PlayingScreen {
 public:
  PlayingScreen() {
    const fs::path user = fs::temp_directory_path() / ("orvane_bench_screen_" + std::to_string(::getpid()));
    fs::remove_all(user);
    fs::create_directories(user);
    SetFileRoots(ORVANE_GAME_DIR, user);
    reset_game_state();
    game_file_hooks() = GameFileHooks{};
    fix_new_game_seed(1234);
    load_data_sub(SCENARIO_FIRST);
    auto* client = new TMDIClient;
    frame_ = std::make_unique<TMDIFrame>("main", 0, *client);
    frame_->Attr.X = 0, frame_->Attr.Y = 0, frame_->Attr.W = 1024, frame_->Attr.H = 768;
    new McMainMap(*client);
    const TRect palettes[] = {{660, 0, 1010, 300}, {660, 300, 1010, 700}, {400, 380, 700, 600}};
    for (const TRect& r : palettes) {
      auto* p = new TMDIChild(*client, "palette", new TWindow(nullptr, nullptr));
      p->Attr.X = r.left, p->Attr.Y = r.top, p->Attr.W = r.Width(), p->Attr.H = r.Height();
    }
    frame_->Create();
    driver_.Run();
  }
  ~PlayingScreen() { frame_.reset(); }
  TestDriver& Driver() { return driver_; }

 private:
  TestDriver driver_;
  std::unique_ptr<TMDIFrame> frame_;
};

// The timed composition, out of line so that callgrind can count it alone
// (--toggle-collect='*ComposeTimedScreen*').
[[gnu::noinline]] void ComposeTimedScreen(Surface& s) {
  ComposeScreen(s);
  benchmark::DoNotOptimize(s.pixels.data());
}

void BM_ComposeFullScreen(benchmark::State& state) {
  PlayingScreen screen;
  Surface s;
  ComposeScreen(s);
  double ns = 0;
  for (auto _ : state) {
    const double start = bench::NowNanos();
    ComposeTimedScreen(s);
    ns += bench::NowNanos() - start;
  }
  bench::ReportRatio(state, ns, CopyNanos(s));
}
BENCHMARK(BM_ComposeFullScreen)->Unit(benchmark::kMicrosecond);

// One computer clan's turn on the map: coloured by its control, painted,
// then plain again, painted.
void BM_RecolourCountryMap(benchmark::State& state) {
  PlayingScreen screen;
  double ns = 0;
  uint8_t clan = 0;
  for (auto _ : state) {
    const double start = bench::NowNanos();
    kuni_color_set(clan, COLOR_CONTROL);
    MainMapC->UpdateWindow();
    kuni_color_set(clan, COLOR_PLAIN);
    MainMapC->UpdateWindow();
    ns += bench::NowNanos() - start;
    clan = uint8_t((clan + 1) % DAIMYO_MAX);
  }
  bench::ReportRatio(state, ns, CopyNanos(MainMapC->GetSurface()));
}
BENCHMARK(BM_RecolourCountryMap)->Unit(benchmark::kMicrosecond);

}  // namespace
