// reset_game_state() puts back every variable of the game: the libraries' own
// symbol tables say which writable variables there are, so a variable added without
// its GAME_STATE (world/game_state.h) fails here as it is added. What is no game
// state stands in the short list below, each with the reason.
//
// This program links every object file of the game's libraries (the link line takes
// them whole), so every file's registrations are there to be read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "world/game_state.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/validate.h"

namespace {

// A writable variable of a library, as "folder/file.cpp:name".
struct Variable {
  std::string key;
  size_t size;
};

// The variables reset_world() zeroes, which register nothing of their own: the tables,
// the saved game state (as the game-state list gives it) and a few globals beside them.
struct WorldVariable {
  std::string name;
  void* at;
  size_t size;
};
#define WORLD(v) WorldVariable{#v, &v, sizeof v}
std::vector<WorldVariable> reset_by_world() {
  std::vector<WorldVariable> out = {
      WORLD(K),     WORLD(S),     WORLD(D),     WORLD(G),      WORLD(B),         WORLD(RB_NAM),
      WORLD(RS_NAM), WORLD(SaveK), WORLD(SaveS), WORLD(SaveD),  WORLD(SaveG),     WORLD(SaveB),
      WORLD(DAIMYO), WORLD(DATA_LOAD), WORLD(KUNI_CSR0), WORLD(KUNI_CSR1), WORLD(SIRO),
  };
  for (const StateField& f : state_fields()) out.push_back({f.name, f.global, state_field_bytes(f)});
  return out;
}
#undef WORLD
// reset_world() also sets the generator's state word (rnd_set_state).
const char kRandomWord[] = "world/random.cpp:rnd_state_word";

// No game state: what a new game may inherit, because it is not the game's.
struct NotGameState {
  const char* reason;
  std::vector<const char*> keys;
};
const NotGameState kNotGameState[] = {
    {"the registry of the game's state itself", {"world/game_state.cpp:game_state::all()::list"}},
    {"the program's options and place, fixed as it starts",
     {"world/game_load.cpp:fixed_seed", "world/paths.cpp:ExePath"}},
    {"wiring the program lays as it starts: hooks the layers above install in the layers below (a reset "
     "would cut the game off from its screen)",
     {"world/file_access.cpp:g_sequencer", "world/file_access.cpp:g_box", "world/game_load.cpp:game_file_hooks()::hooks",
      "flow/command.cpp:CommandScreen", "flow/command_entries.cpp:command_set()::set", "ui/ui_hooks.cpp:PlayVbeep",
      "ui/ui_hooks.cpp:MainSequencer", "screen/castle_report.cpp:KuniInfoPalPlace",
      "screen/castlemap_list.cpp:CastleListHook", "screen/palette_group.cpp:command_palettes()::palettes",
      "screen/palette_group.cpp:group_window(Group)::windows", "screen/screen_hooks.cpp:ScreenHook",
      "season/event_window.cpp:EvPositionSource", "season/events.cpp:event_hooks()::hooks",
      "season/planner_common.cpp:planner_hooks()::hooks", "season/season_update.cpp:season_hooks()::hooks",
      "commands/list_commands.cpp:list_ops(int)::ops", "commands/list_commands.cpp:list_ops(int)::none",
      "app/main_client.cpp:g_fileSequencer"}},
    {"a window's or an object's own pointer: set as it is made, cleared as it goes (a reset would lose a "
     "window that still stands, or an object still to be freed)",
     {"ui/message.cpp:MsgPal", "ui/ui_hooks.cpp:MainWin", "screen/castle_report.cpp:SiroDataPal",
      "screen/castlemap.cpp:SubMap", "screen/castlemap.cpp:SubMapC", "screen/clan_palette.cpp:DaimPal",
      "screen/command_palette.cpp:GunbiCmdPal", "screen/command_palette.cpp:SeiryakuCmdPal",
      "screen/command_palette.cpp:SakusenCmdPal", "screen/corps_report.cpp:GunDataPal",
      "screen/countrymap.cpp:MainMap", "screen/countrymap.cpp:MainMapC", "screen/province_palette.cpp:KuniPal",
      "screen/province_palette.cpp:KuniInfoPal", "screen/subcmd_palette.cpp:SubCmdPal",
      "screen/year_palette.cpp:YearPal", "season/event_window.cpp:current", "season/events_uprisings.cpp:Ev",
      "commands/clan_grid.cpp:DaimListPal", "commands/clan_info.cpp:DaimInfoPal",
      "commands/corps_report.cpp:GunListPal", "commands/general_report.cpp:BListPal",
      "commands/list_tables.cpp:ClanGridNow", "commands/list_tables.cpp:ListViewNow",
      "commands/list_window.cpp:ListPal", "commands/list_window.cpp:ListPal2",
      "commands/organise_window.cpp:OrganizePal",
      "battle/battle_state.cpp:BattlePal", "battle/battle_state.cpp:BattleClientPointer",
      "battle/battle_state.cpp:BPanel", "app/help_window.cpp:HelpWin", "app/r7app.cpp:App"}},
    {"the map windows' measures, taken by each map as it is made",
     {"screen/countrymap.cpp:MainMapWSize", "screen/countrymap.cpp:MainMapHSize",
      "screen/countrymap.cpp:MainMapInitSize", "screen/screen_hooks.cpp:SubMapWSize",
      "screen/screen_hooks.cpp:SubMapHSize"}},
    {"what the main window makes as it opens and frees as it closes: the palette, the fonts, the background",
     {"ui/ui_hooks.cpp:GlobalPalette", "ui/ui_hooks.cpp:GSFont", "ui/ui_hooks.cpp:CommonBg",
      "app/main_client.cpp:GAFont", "app/main_client.cpp:GBFont"}},
    {"caches, filled on first use and the same whatever the game: fonts and pictures read once",
     {"ui/bitmap8_files.cpp:ReadGamePicture(char const*)::pictures", "ui/question.cpp:McSelectYN::LineFont() const::narrower",
      "ui/ui_hooks.cpp:GameFont()::fallback", "battle/battle_paint.cpp:big_font()::f",
      "battle/field_panels.cpp:PanelFont()::f", "battle/field_posting_windows.cpp:big_font()::f",
      "battle/field_sortie_windows.cpp:big_font()::f", "app/ending_window.cpp:TEndingWin::Paint(TDC&, bool, TRect&)::f16",
      "app/ending_window.cpp:TEndingWin::Paint(TDC&, bool, TRect&)::f20",
      "app/ending_window.cpp:TEndingWin::Paint(TDC&, bool, TRect&)::v18"}},
    {"a warning the program gives once a run", {"ui/bitmap8_files.cpp:BitMap8::Display(TDC&, TRect&)::told"}},
};

// ---- the libraries' symbols ---------------------------------------------------------------

std::string own_path() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, size_t(n)) : std::string();
}

// The lines of a file the build writes beside this program.
std::vector<std::string> beside_program(const char* suffix) {
  std::vector<std::string> out;
  std::ifstream in(own_path() + suffix);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

// The game's libraries, and the fixture library of the check's own cases.
std::vector<std::string> game_libraries() { return beside_program(".libraries"); }
std::string fixture_library() {
  const std::vector<std::string> lines = beside_program(".fixture");
  return lines.empty() ? std::string() : lines[0];
}

// "(anonymous namespace)::big_font()::f" -> "big_font()::f"; "ExePath[abi:cxx11]" -> "ExePath".
std::string plain_name(std::string name) {
  for (const std::string cut : {"(anonymous namespace)::", "[abi:cxx11]"})
    for (size_t at; (at = name.find(cut)) != std::string::npos;) name.erase(at, cut.size());
  return name;
}

bool thread_local_section(const std::string& s) { return s.rfind(".tdata", 0) == 0 || s.rfind(".tbss", 0) == 0; }

bool writable_section(const std::string& s) {
  const bool data = s.rfind(".data", 0) == 0 || s.rfind(".bss", 0) == 0 || thread_local_section(s);
  return data && s.rfind(".data.rel.ro", 0) != 0 && s.find("DW.ref.") == std::string::npos;
}

// The flag a GAME_STATE, GAME_STATE_RESET or AT_PROGRAM_START leaves in its file
// (world/game_state.h): kept as a variable where the code is not optimised.
bool registration_flag(const std::string& name) {
  for (const std::string prefix : {"kGameStateReset", "kGameState", "kAtProgramStart"})
    if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size() &&
        name.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
      return true;
  return false;
}

// What the compiler and the sanitizers add of their own.
bool tool_symbol(const std::string& name) {
  for (const char* prefix : {"guard variable for ", "__odr_asan", "__asan", "__ubsan", "__sancov", "_GLOBAL__", "."})
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

// The folder of src/ a library holds: ".../liborvane_screen.a" -> "screen".
std::string library_folder(const std::string& lib) {
  std::string folder = lib.substr(lib.rfind('/') + 1);
  folder = folder.substr(std::strlen("liborvane_"));
  return folder.substr(0, folder.size() - std::strlen(".a"));
}

// Every writable data object of the libraries, read from `objdump -t -C`, as
// "screen/file.cpp:name".
std::vector<Variable> writable_variables(const std::vector<std::string>& libraries) {
  std::vector<Variable> out;
  for (const std::string& lib : libraries) {
    const std::string folder = library_folder(lib);
    FILE* p = ::popen(("objdump -t -C '" + lib + "'").c_str(), "r");
    EXPECT_NE(p, nullptr) << lib;
    if (!p) continue;
    std::string object;
    char buf[8192];
    while (std::fgets(buf, sizeof buf, p)) {
      std::string line = buf;
      if (!line.empty() && line.back() == '\n') line.pop_back();
      const size_t format = line.find(":     file format");
      if (format != std::string::npos) {
        object = line.substr(0, format);                                     // palette_group.cpp.o
        if (object.size() > 2 && object.compare(object.size() - 2, 2, ".o") == 0) object.resize(object.size() - 2);
        continue;
      }
      // "0000000000000000 g     O .bss\t0000000000000001 ListPalFlag"; a thread_local
      // variable has no type letter: "0000000000000000 g       .tbss\t0000000000000004 Count"
      if (line.size() < 26 || line[16] != ' ' || (line[23] != 'O' && line[23] != ' ')) continue;
      const size_t tab = line.find('\t', 25);
      if (tab == std::string::npos) continue;
      const std::string section = line.substr(25, tab - 25);
      const size_t space = line.find(' ', tab + 1);
      if (space == std::string::npos || !writable_section(section)) continue;
      if (line[23] == ' ' && !thread_local_section(section)) continue;  // a label, not a variable
      const size_t size = std::stoul(line.substr(tab + 1, space - tab - 1), nullptr, 16);
      std::string name = line.substr(space + 1);
      if (name.rfind(".hidden ", 0) == 0) name.erase(0, std::strlen(".hidden "));
      if (tool_symbol(name)) continue;
      name = plain_name(name);
      if (registration_flag(name)) continue;
      out.push_back({folder + "/" + object + ":" + name, size});
    }
    EXPECT_EQ(::pclose(p), 0) << "objdump failed on " << lib;
  }
  return out;
}

// What reset_game_state() puts back, by key.
std::set<std::string> registered_keys() {
  std::set<std::string> keys;
  for (const game_state::Entry& e : game_state::entries())
    for (const std::string& n : e.names) keys.insert(e.file + ":" + n);
  for (const WorldVariable& w : reset_by_world()) keys.insert("world/tables.cpp:" + w.name);
  keys.insert(kRandomWord);
  return keys;
}

std::set<std::string> excepted_keys() {
  std::set<std::string> keys;
  for (const NotGameState& n : kNotGameState) keys.insert(n.keys.begin(), n.keys.end());
  return keys;
}

// What is wrong between the variables the libraries define and the two lists that
// account for them.
enum class Wrong {
  NeitherResetNorListed,  // a variable of the game nobody resets
  ResetAndListed,         // both reset and listed as no game state
  RegisteredGone,         // a registration naming no variable of its file
  ListedGone,             // an exception naming no variable any more
};
struct Finding {
  Wrong wrong;
  std::string key;
  bool operator==(const Finding&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Finding& f) { return out << int(f.wrong) << " " << f.key; }

std::vector<Finding> state_findings(const std::vector<Variable>& found, const std::set<std::string>& registered,
                                    const std::set<std::string>& excepted) {
  std::vector<Finding> out;
  std::set<std::string> present;
  for (const Variable& v : found) {
    present.insert(v.key);
    const bool reset = registered.count(v.key) > 0;
    const bool exempt = excepted.count(v.key) > 0;
    if (!reset && !exempt) out.push_back({Wrong::NeitherResetNorListed, v.key});
    if (reset && exempt) out.push_back({Wrong::ResetAndListed, v.key});
  }
  for (const std::string& key : registered)
    if (!present.count(key)) out.push_back({Wrong::RegisteredGone, key});
  for (const std::string& key : excepted)
    if (!present.count(key)) out.push_back({Wrong::ListedGone, key});
  return out;
}

std::string describe(const Finding& f, const std::map<std::string, size_t>& sizes) {
  switch (f.wrong) {
    case Wrong::NeitherResetNorListed:
      return f.key + " (" + std::to_string(sizes.at(f.key)) + " bytes) is neither put back by reset_game_state()" +
             " nor listed as no game state: give it a GAME_STATE where it is defined";
    case Wrong::ResetAndListed:
      return f.key + " is reset and also listed as no game state";
    case Wrong::RegisteredGone:
      return f.key + " is registered but no such variable is defined in that file";
    case Wrong::ListedGone:
      return f.key + " is listed as no game state but no such variable is defined in that file: take it off the list";
  }
  return f.key;
}

TEST(GameState, EveryWritableVariableOfTheGameIsResetOrNoGameState) {
  const std::vector<std::string> libraries = game_libraries();
  ASSERT_FALSE(libraries.empty()) << "the build lists the game's libraries beside " << own_path();
  const std::vector<Variable> found = writable_variables(libraries);
  ASSERT_GT(found.size(), 100u) << "objdump found no variables";

  // Every folder that registers state is among the libraries read.
  std::set<std::string> folders;
  for (const std::string& lib : libraries) folders.insert(library_folder(lib));
  for (const game_state::Entry& e : game_state::entries())
    EXPECT_TRUE(folders.count(e.file.substr(0, e.file.find('/')))) << e.file << " is in no library the build lists";

  std::map<std::string, size_t> sizes;
  for (const Variable& v : found) sizes[v.key] = v.size;
  for (const Finding& f : state_findings(found, registered_keys(), excepted_keys()))
    ADD_FAILURE() << describe(f, sizes);
}

// The check over the fixture library: its symbols read as the variables it defines,
// thread_local ones too, without the read-only table or the registration's flag; and
// each way the two lists can fail to account for them is found.
TEST(GameState, TheCheckReadsEveryKindOfVariableAndFindsWhatIsNotAccountedFor) {
  const std::string library = fixture_library();
  ASSERT_FALSE(library.empty()) << "the build names the fixture library beside " << own_path();
  std::set<std::string> keys;
  for (const Variable& v : writable_variables({library})) keys.insert(v.key);
  const std::string at = "game_state_fixture/symbols.cpp:";
  const std::string plain = at + "FixturePlain", zero = at + "FixtureZero", local = at + "FixtureThreadLocal",
                    set = at + "FixtureThreadLocalSet", counter = at + "FixtureCounter()::n",
                    file = at + "FixtureFileStatic", gone = at + "FixtureGone";
  ASSERT_EQ(keys, (std::set<std::string>{plain, zero, local, set, counter, file}));

  struct Case {
    const char* what;
    std::set<std::string> registered, excepted;
    std::vector<Finding> findings;
  };
  const Case cases[] = {
      {"every variable accounted for", {plain, zero, file}, {local, set, counter}, {}},
      {"a thread_local variable nobody resets", {plain, zero, file}, {set, counter},
       {{Wrong::NeitherResetNorListed, local}}},
      {"a function's thread_local variable nobody resets", {plain, zero, file}, {local, set},
       {{Wrong::NeitherResetNorListed, counter}}},
      {"a file's own variable nobody resets", {plain, zero}, {local, set, counter},
       {{Wrong::NeitherResetNorListed, file}}},
      {"a variable both reset and listed", {plain, zero, file}, {plain, local, set, counter},
       {{Wrong::ResetAndListed, plain}}},
      {"a registration of a variable gone", {plain, zero, file, gone}, {local, set, counter},
       {{Wrong::RegisteredGone, gone}}},
      {"an exception of a variable gone", {plain, zero, file}, {local, set, counter, gone},
       {{Wrong::ListedGone, gone}}},
  };
  std::vector<Variable> found;
  for (const std::string& k : keys) found.push_back({k, 4});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(state_findings(found, c.registered, c.excepted), c.findings);
  }
}

// ---- dirty, reset, compare ---------------------------------------------------------------

void dirty(void* at, size_t size) {
  // Flipping the low bit changes every byte and keeps a bool a bool.
  auto* bytes = static_cast<unsigned char*>(at);
  for (size_t i = 0; i < size; ++i) bytes[i] ^= 1;
}

bool at_kept_value(const game_state::Entry& e) {
  return std::memcmp(e.at, e.initial.data(), e.initial.size()) == 0;
}

bool all_zero(const void* at, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(at);
  for (size_t i = 0; i < size; ++i)
    if (bytes[i]) return false;
  return true;
}

TEST(GameState, AtProgramStartEveryKeptVariableHoldsItsKeptValue) {
  // Each test runs in a program of its own: nothing has run yet but the initialisers,
  // so a value another file's initialiser changed after it was kept shows here.
  for (const game_state::Entry& e : game_state::entries()) {
    EXPECT_TRUE(!e.at || at_kept_value(e)) << e.file << ":" << e.names[0];
  }
}

TEST(GameState, EveryKeptVariableDirtiedGoesBackOnReset) {
  std::map<std::string, int> perLibrary;
  int kept = 0;
  for (const game_state::Entry& e : game_state::entries()) {
    if (!e.at) continue;
    dirty(e.at, e.initial.size());
    ASSERT_FALSE(at_kept_value(e)) << e.names[0];
    ++kept, ++perLibrary[e.file.substr(0, e.file.find('/'))];
  }
  const std::vector<WorldVariable> world = reset_by_world();
  for (const WorldVariable& w : world) dirty(w.at, w.size);
  rnd_set_state(0x12345678);

  reset_game_state();

  for (const game_state::Entry& e : game_state::entries()) {
    EXPECT_TRUE(!e.at || at_kept_value(e)) << e.file << ":" << e.names[0];
  }
  for (const WorldVariable& w : world) EXPECT_TRUE(all_zero(w.at, w.size)) << w.name;
  EXPECT_EQ(rnd_state(), 0u);

  std::string libraries;
  for (const auto& [lib, n] : perLibrary) libraries += " " + lib + " " + std::to_string(n);
  std::printf("dirtied and put back: %d kept variables (%s), %zu of the world\n", kept, libraries.c_str() + 1,
              world.size());
}

}  // namespace
