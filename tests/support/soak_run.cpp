#include "support/soak_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "battle/battle.h"
#include "battle/battle_state.h"
#include "flow/command.h"
#include "flow/data_check.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "screen/countrymap.h"
#include "screen/kuni_color.h"
#include "season/clan_services.h"
#include "season/game_end.h"
#include "season/season_flow.h"
#include "world/file_access.h"
#include "world/game_folders.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/validate.h"

namespace soak {
namespace {

// No season of the game needs more passes than this; a season that does
// would never end.
constexpr long kPassesPerSeason = 100000;

uint16_t seed_now = 0;
uint8_t level_now = 0;

// The season loop with nobody playing: the battles fought headless, and the
// game's end as it comes without a player. The game-end step of the game asks
// after the player's clan first; here unification by any clan ends the game,
// the court still names its regents, and the last year still runs out.
struct Autoplay : SeasonFlow {
  Result& out;
  int reached = -1;        // the ending the game reached (ENDING_*), -1 none
  std::string failure;     // what a failed step raised
  explicit Autoplay(Result& r) : out(r) {}

  void phase_8(uint16_t castle) override {
    const uint8_t owner = S[castle].owner;
    TENKO = 255;
    battle_entry(castle);
    ++out.battles;
    if (TENKO != 255) ++out.field;
    if (S[castle].owner != owner) ++out.falls;
  }
  void end_check() override {
    if (GAME_END != 1) return;
    for (int c = 0; c < DAIMYO_MAX && GAME_END == 1; ++c)
      if (clan_alive(c) && country_unified(uint8_t(c))) {
        out.unifier = uint8_t(c);
        orvane_velt();
        ending(1);
      }
    if (GAME_END != 1) return;
    end_check5();
    end_check6();
    end_check4();
  }
  void RunEnding(int mode) override {
    if (mode != ENDING_HISTORY) reached = mode;
  }
  void StepFailed() override {
    try {
      throw;
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "a step raised";
    }
  }
  void (*after_pass)() = nullptr;  // what the pump does next, when the map is drawn
  bool Waiting() { return MainCmd.GetStatus(6); }
  uint32_t Next() const { return MainCmd.GetNext(); }
};

// What is wrong with the world between two seasons: the game's own
// consistency check, the checker of the world in play, and corps still
// standing before a castle when no battle is being fought.
std::string line_of(const ::Finding& f) {
  std::string line = ::describe(Findings{f});
  line.pop_back();  // the newline
  return line;
}

std::set<std::string> check() {
  std::set<std::string> found;
  for (const std::string& f : data_check_findings()) found.insert("data check: " + f);
  for (const ::Finding& f : check_world()) found.insert(line_of(f));
  for (int s = 0; s < SIRO_MAX; ++s)
    for (uint16_t a : S[s].attackers)
      if (a != NONE16) {
        found.insert("S[" + std::to_string(s) + "].attackers: corps " + std::to_string(a) +
                     " left before the castle after the battles");
        break;
      }
  return found;
}

// What a load would refuse in the automatic save written now: the tables, as
// the save writes them byte for byte, the game-state block as encoded, and the
// summary and the history log against them. (The checker of the world in play
// holds every check the load makes of the tables.)
std::set<std::string> save_check() {
  std::set<std::string> found;
  for (const ::Finding& f : check_world()) found.insert("automatic save: " + line_of(f));
  const std::vector<uint8_t> sysdat = encode_sysdat(capture_game_state());
  std::string why = check_sysdat(sysdat);
  if (!why.empty()) found.insert("automatic save: SYSDAT.BIN: " + why);
  const GameState saved = *decode_sysdat(sysdat);
  why = check_summary_of(summary_of_world(), live_tables(), saved);
  if (!why.empty()) found.insert("automatic save: SYSTEM.BIN: " + why);
  // The game's log, which the save writes (a game without one saves a header of its date),
  // and its copy on disk in step with it.
  const std::vector<uint8_t>& log = history_log();
  if (!log.empty()) {
    why = check_history(log);
    if (why.empty()) why = check_history_of(log, saved);
    if (!why.empty()) found.insert("automatic save: KANIME.BIN: " + why);
    if (!file_exists(KANIME_PATH) || f_load_all(KANIME_PATH, FILE_COPY_LIMIT) != log)
      found.insert("history log: its copy on disk is not the game's log");
  }
  return found;
}

// Whether the pass just ended a clan's turn of the armament, policy or
// operations phase, where the player's turn ends into its automatic save.
bool turn_ended(uint32_t next) {
  const uint32_t main = next & 0xFF000000u;
  return (main == STEP_ARMAMENT || main == STEP_POLICY || main == STEP_OPERATIONS) &&
         (next & 0x00FF0000u) == SUB_NEXT_CLAN;
}

int clans_standing() {
  int n = 0;
  for (uint8_t c = 0; c < DAIMYO_MAX; ++c) n += clan_standing(c);
  return n;
}

// Everything the run changes outside the world tables, given back at the end.
struct Saved {
  GameFileHooks files = game_file_hooks();
  SeasonHooks season = season_hooks();
  CommandScreenHooks screen = CommandScreen;
  ~Saved() {
    game_file_hooks() = files;
    season_hooks() = season;
    CommandScreen = screen;
    set_file_box(nullptr);
  }
};

void new_game(const Options& o) {
  reset_game_state();
  GameFileHooks& h = game_file_hooks();
  h = GameFileHooks{};
  h.shuffle_ambitions = [] {
    for (uint8_t c = 0; c < DAIMYO_MAX; ++c) yabou_change(c);
  };
  seed_now = o.seed;
  level_now = o.level;
  h.choose_level = [] { GAME_LEVEL = level_now; };
  h.clock_seconds = [] { return uint32_t(seed_now); };
  load_data_sub(SCENARIO_FIRST + o.scenario);  // nobody chooses a clan: USR stays "none"
}

// One pass after another until the sequencer stands at the next season's
// update; false (with a finding) when the game stopped on the way. Each
// finding of the automatic saves is kept once, in `seen`.
bool run_season(Autoplay& flow, Result& r, std::set<std::string>& seen) {
  for (long pass = 0; pass < kPassesPerSeason; ++pass) {
    if (!flow.BranchMainCommand()) {
      r.findings.push_back({NENDO, KISETU, "a step failed: " + flow.failure});
      return false;
    }
    if (flow.after_pass) flow.after_pass();
    if (turn_ended(flow.Next())) {
      ++r.saves;
      for (const std::string& t : save_check())
        if (seen.insert(t).second) r.findings.push_back({NENDO, KISETU, t});
    }
    if (flow.Waiting()) {
      r.findings.push_back({NENDO, KISETU, "the game waits for a player"});
      return false;
    }
    if (GAME_END != 1 || flow.Next() == STEP_UPDATE) return true;
  }
  r.findings.push_back({NENDO, KISETU, "the season never ends"});
  return false;
}

void play_on(Autoplay& flow, const Options& o, Result& r) {
  flow.Sequencer().Reset();
  flow.Sequencer().JumpNext(STEP_DATA_CHECK);
  GAME_END = 1;
  std::set<std::string> saves;
  if (!run_season(flow, r, saves)) return;  // the check before the first update
  r.clans_at_start = clans_standing();
  std::set<std::string> seen = check();
  for (const std::string& t : seen) r.findings.push_back({NENDO, KISETU, "at the start: " + t});
  while (r.seasons < 4 * o.years) {
    if (!run_season(flow, r, saves)) return;
    ++r.seasons;
    for (const std::string& t : check())
      if (seen.insert(t).second) r.findings.push_back({NENDO, KISETU, t});
    if (GAME_END != 1) {
      r.end = flow.reached == ENDING_UNIFY ? End::Unified : flow.reached == ENDING_TIMEUP ? End::TimeUp : End::Stopped;
      return;
    }
  }
  r.end = End::Years;
}

// The slot a damaged game is saved into and loaded from, and the text of the last box
// the game files showed.
constexpr int kDamagedSlot = 1;
std::string last_box;
int keep_box(const char* text, const char*, unsigned) {
  last_box = text;
  return IDCANCEL;
}

// Saves the world into the slot as the game of its first standing clan, and loads it
// from there; the computer then plays that clan too. False when the save failed (a
// finding), or when the load refused the slot (its box in `r`; the world must then
// stand as it did).
bool save_and_load(Result& r, const char* when) {
  for (uint8_t c = 0; c < DAIMYO_MAX && USR == NONE8; ++c)
    if (clan_standing(c)) USR = c;
  last_box.clear();
  if (!save_data_sub(kDamagedSlot)) {
    r.findings.push_back({NENDO, KISETU, std::string(when) + ": the save failed: " + last_box});
    USR = NONE8;
    return false;
  }
  const std::string before = world_digest();
  bool loaded = true;
  try {
    load_data_sub(kDamagedSlot);
  } catch (int) {
    loaded = false;
    r.refusal = last_box;
    if (world_digest() != before)
      r.findings.push_back({NENDO, KISETU, std::string(when) + ": the refused load changed the world"});
  }
  USR = NONE8;
  return loaded;
}

constexpr uint64_t kFnvStart = 14695981039346656037ull;  // FNV-1a, 64 bits

void fnv(uint64_t& h, const void* data, size_t n) {
  for (const auto* b = static_cast<const unsigned char*>(data); n--; ++b) h = (h ^ *b) * 1099511628211ull;
}

// Calls add(part, data, size) for every byte range the digest reads, in its
// order; the ranges of one part come together.
template <class F>
void each_part(F add) {
  KUNI_DATA provinces[KUNI_MAX];
  std::memcpy(provinces, K, sizeof K);
  for (KUNI_DATA& k : provinces) k.map_color = k.ctrl_pct_shown = 0;
  add("K", provinces, sizeof provinces);
  add("S", S, sizeof S);
  add("D", D, sizeof D);
  add("G", G, sizeof G);
  add("B", B, sizeof B);
  add("RB_NAM", RB_NAM, sizeof RB_NAM);
  add("RS_NAM", RS_NAM, sizeof RS_NAM);
  // The saved globals the digest counts: the arrays as they stand, then each single
  // value widened to 32 bits, then the random generator.
  std::vector<uint32_t> single;
  for (const StateField& f : state_fields()) {
    if (!f.digested) continue;
    if (f.count > 1)
      add("globals", f.global, state_field_bytes(f));
    else
      single.push_back(f.width == 1 ? *static_cast<const uint8_t*>(f.global) : *static_cast<const uint16_t*>(f.global));
  }
  add("globals", single.data(), single.size() * sizeof single[0]);
  const uint32_t random = rnd_state();
  add("rnd", &random, sizeof random);
}

}  // namespace

std::string world_digest() {
  uint64_t h = kFnvStart;
  each_part([&h](const char*, const void* data, size_t n) { fnv(h, data, n); });
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

std::string part_digests() {
  std::vector<std::pair<std::string, uint64_t>> parts;
  each_part([&parts](const char* part, const void* data, size_t n) {
    if (parts.empty() || parts.back().first != part) parts.emplace_back(part, kFnvStart);
    fnv(parts.back().second, data, n);
  });
  std::string out;
  for (const auto& [part, h] : parts) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08llx", static_cast<unsigned long long>(h & 0xFFFFFFFFu));
    out += (out.empty() ? "" : " ") + part + ":" + digits;
  }
  return out;
}

DrawnMap::DrawnMap() {
  auto* client = new TMDIClient;
  frame_ = std::make_unique<TMDIFrame>("main", 0, *client);
  frame_->Attr.X = 0, frame_->Attr.Y = 0, frame_->Attr.W = 1024, frame_->Attr.H = 768;
  new McMainMap(*client);
  frame_->Create();
  season_hooks().kuni_color_set = kuni_color_set;
  CommandScreen.kuni_color_set = kuni_color_set;
  CommandScreen.kuni_put = [](int p, int code) {
    if (MainMapC) MainMapC->kuni_put(p, code);
  };
}

DrawnMap::~DrawnMap() {
  season_hooks().kuni_color_set = nullptr;
  CommandScreen = CommandScreenHooks{};
  frame_.reset();
}

void DrawnMap::Paint() {
  if (MainMapC) MainMapC->UpdateWindow();
}

bool clan_standing(uint8_t clan) { return clan_alive(clan) && all_daim_siro(clan) > 0; }

Result play(const Options& o, const std::filesystem::path& game) {
  if (o.scenario < 0 || o.scenario >= kScenarios) throw std::out_of_range("no such scenario");
  Result r;
  if (!std::filesystem::is_directory(game / scenario_name(o.scenario))) {
    r.findings.push_back({0, 0, "no scenario folder " + (game / scenario_name(o.scenario)).string()});
    return r;
  }
  const std::filesystem::path user = std::filesystem::temp_directory_path() /
                                     ("orvane_soak_" + std::to_string(o.scenario) + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(user);
  std::filesystem::create_directories(user);
  {
    Saved saved;
    season_hooks() = SeasonHooks{};  // nothing shown, nothing waited for
    CommandScreen = CommandScreenHooks{};
    SetFileRoots(game, user);
    try {
      new_game(o);
      if (o.damage) {
        set_file_box(keep_box);
        o.damage();
        r.refused = !save_and_load(r, "the damaged game");
      }
      Autoplay flow(r);
      std::unique_ptr<TestDriver> screen;  // the headless screen and its virtual clock
      std::unique_ptr<DrawnMap> map;
      if (o.drawn) {
        screen = std::make_unique<TestDriver>();
        map = std::make_unique<DrawnMap>();
        flow.after_pass = DrawnMap::Paint;
      }
      if (!r.refused) play_on(flow, o, r);
      r.digest = world_digest();
      r.parts = part_digests();
      if (o.damage && !r.refused && !save_and_load(r, "its last save"))
        r.findings.push_back({NENDO, KISETU, "its last save was refused: " + r.refusal});
    } catch (int) {
      r.findings.push_back({0, 0, "the scenario was refused (its files are damaged)"});
    }
  }
  r.clans = clans_standing();
  std::filesystem::remove_all(user);
  return r;
}

const char* scenario_name(int scenario) {
  static const char* const names[kScenarios] = {"DA", "DB", "DC", "DD", "DE", "DF", "DG"};
  return scenario >= 0 && scenario < kScenarios ? names[scenario] : "??";
}

const char* end_name(End end) {
  switch (end) {
    case End::Years: return "years";
    case End::Unified: return "unified";
    case End::TimeUp: return "time up";
    case End::Stopped: break;
  }
  return "stopped";
}

std::string describe(const Finding& f) {
  static const char* const seasons[4] = {"spring", "summer", "autumn", "winter"};
  return std::to_string(f.year) + " " + seasons[f.season & 3] + ": " + f.text;
}

}  // namespace soak
