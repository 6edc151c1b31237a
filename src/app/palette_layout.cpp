// The layout of the main screen and its file SYSCFG.SCF: the globals to and
// from the record, brought onto the screen, and the layout steps of loading
// and saving a game.
#include <algorithm>

#include "app/palette_layout.h"
#include "battle/battle_state.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "screen/castle_report.h"
#include "screen/castlemap.h"
#include "screen/clan_palette.h"
#include "screen/corps_report.h"
#include "screen/countrymap.h"
#include "screen/province_palette.h"
#include "screen/year_palette.h"
#include "ui/message.h"
#include "ui/ui_hooks.h"
#include "world/file_access.h"
#include "world/game_folders.h"
#include "world/game_state.h"
#include "world/tables.h"

int32_t EvPositionNo = 0;
GAME_STATE(EvPositionNo);

namespace {

// A place is kept this far inside the screen, so its window can be reached.
constexpr int kReach = 32;

// One palette entry of the record: its flag (none for the battle window), its
// place, and whether the window is open now (for the flags a load clears).
struct Entry {
  uint8_t* flag;
  TPoint* pos;
  bool (*open_now)();
};

bool Member(Group g) {
  const GroupWindow& w = group_window(g);
  return w.exists && w.exists();
}

const Entry (&Entries())[CFG_PALETTES] {
  static const Entry entries[CFG_PALETTES] = {
      {&MainCmdPalFlag, &MainCmdPalPos,
       [] {
         const CommandPalettes& c = command_palettes();
         return c.exists && (c.exists(2) || c.exists(3) || c.exists(4));
       }},
      {&SubCmdPalFlag, &SubCmdPalPos, nullptr},
      {&MsgPalFlag, &MsgPalPos, nullptr},
      {&KuniPalFlag, &KuniPalPos, nullptr},
      {&DaimPalFlag, &DaimPalPos, nullptr},
      {&YearPalFlag, &YearPalPos, nullptr},
      {&KuniInfoPalFlag, &KuniInfoPalPos, [] { return KuniInfoPal != nullptr; }},
      {&ListPalFlag, &ListPalPos, [] { return Member(Group::List); }},
      {&DaimListPalFlag, &DaimListPalPos, [] { return Member(Group::DaimList); }},
      {&DaimInfoPalFlag, &DaimInfoPalPos, [] { return false; }},
      {&GunListPalFlag, &GunListPalPos, [] { return Member(Group::GunList); }},
      {&BListPalFlag, &BListPalPos, [] { return Member(Group::BList); }},
      {&SiroDataPalFlag, &SiroDataPalPos, [] { return SiroDataPal != nullptr; }},
      {&GunDataPalFlag, &GunDataPalPos, [] { return GunDataPal != nullptr; }},
      {nullptr, &BattlePalPos, nullptr},
  };
  return entries;
}

bool Carried(int k) { return k >= CFG_SUB_CMD && k <= CFG_YEAR; }

TPoint OnScreen(int32_t x, int32_t y) {
  const TSize screen = ScreenSize();
  return {std::clamp(x, 0, std::max(0, screen.cx - kReach)), std::clamp(y, 0, std::max(0, screen.cy - kReach))};
}

// A rectangle no larger than the screen and wholly on it; one that is not
// valid stays as it is (its window keeps its place).
TRect OnScreen(const CFG_RECT& c) {
  const TRect r(c.left, c.top, c.right, c.bottom);
  if (!RectValid(r)) return r;
  const TSize screen = ScreenSize();
  const int w = std::min(r.Width(), screen.cx), h = std::min(r.Height(), screen.cy);
  const int x = std::clamp(r.left, 0, screen.cx - w), y = std::clamp(r.top, 0, screen.cy - h);
  return {x, y, x + w, y + h};
}

CFG_RECT Record(const TRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// The place of an MDI child in the main client's coordinates.
TRect InClient(const TWindow& w) {
  const TRect r = w.GetWindowRect();
  const TPoint at = MainWin ? MainWin->MapToClient(r.TopLeft()) : r.TopLeft();
  return TRect(at, TSize(r.Width(), r.Height()));
}

void ApplyHook(const SYSCFG_DATA& cfg, bool newGame) {
  if (newGame) InitSystemConfiguration();
  apply_layout_record(cfg);
}

bool CurrentHook(SYSCFG_DATA& out) {
  take_window_places();
  out = layout_record();
  return true;
}

}  // namespace

SYSCFG_DATA layout_record() {
  SYSCFG_DATA c{};
  c.main_cmd_view = MainCmdPalViewMode;
  c.sub_cmd_view = SubCmdPalViewMode;
  c.sub_map_view = SubMapViewMode;
  c.ev_position = EvPositionNo;
  c.main_window = Record(MainWindowRect);
  c.main_map = Record(MainMapRect);
  c.sub_map = Record(SubMapRect);
  for (int k = 0; k < CFG_PALETTES; ++k) {
    const Entry& e = Entries()[k];
    c.palettes[k] = {uint8_t(Carried(k) ? *e.flag : 0), e.pos->x, e.pos->y};
  }
  return c;
}

void apply_layout_record(const SYSCFG_DATA& cfg) {
  MainCmdPalViewMode = cfg.main_cmd_view;
  SubCmdPalViewMode = cfg.sub_cmd_view;
  SubMapViewMode = cfg.sub_map_view;
  EvPositionNo = cfg.ev_position;
  MainWindowRect = OnScreen(cfg.main_window);
  MainMapRect = OnScreen(cfg.main_map);
  SubMapRect = OnScreen(cfg.sub_map);
  for (int k = 0; k < CFG_PALETTES; ++k) {
    const Entry& e = Entries()[k];
    const CFG_PALETTE& p = cfg.palettes[k];
    *e.pos = OnScreen(p.x, p.y);
    if (!e.flag) continue;
    if (Carried(k))
      *e.flag = p.open ? 1 : 0;
    else if (!e.open_now())  // a window still open keeps the flag its pointer is tested by
      *e.flag = 0;
  }
}

void take_window_places() {
  if (MainWin && MainWin->GetParent()) MainWindowRect = MainWin->GetParent()->GetWindowRect();
  if (MainMap) MainMapRect = InClient(*MainMap);
  if (SubMap) SubMapRect = InClient(*SubMap);
}

bool InitSystemConfiguration() {
  const TPoint keep = MsgPalPos;
  apply_layout_record(default_syscfg());
  MsgPalPos = keep;
  return true;
}

bool LoadSystemConfiguration(int index) {
  const bool slot = index >= 0 && index < SLOT_COUNT;
  const std::string path = slot ? dir_path(index, SYSCFG_SCF) : std::string(SYS_CONFIG_PATH);
  // The default layout may be missing; the game then starts with the defaults.
  if (!slot && !file_exists(path.c_str())) return InitSystemConfiguration();
  // A missing slot file or one that cannot be read raises through the file layer.
  const std::vector<uint8_t> bytes = f_load_all(path.c_str(), int32_t(sizeof(SYSCFG_DATA)) + 1);
  const std::optional<SYSCFG_DATA> cfg = read_syscfg(bytes);
  if (!cfg) {
    if (!slot) return InitSystemConfiguration();
    const std::string text = file_message("%sの読込みに失敗しました(2)", path.c_str()) + "\n" + check_syscfg(bytes);
    file_box(text.c_str(), FILE_WARNING_CAPTION, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  apply_layout_record(*cfg);
  return true;
}

bool SaveSystemConfiguration(int index) {
  if (index < 0 || index >= SAVE_FOLDER_COUNT) return false;
  take_window_places();
  const std::vector<uint8_t> bytes = encode_syscfg(layout_record());
  return f_save(dir_path(index, SYSCFG_SCF).c_str(), bytes.data(), int32_t(bytes.size()));
}

void install_palette_group() {
  GameFileHooks& h = game_file_hooks();
  if (!h.show_all_palettes) h.show_all_palettes = ShowAllPalette;
  if (!h.close_all_palettes) h.close_all_palettes = CloseAllPalette;
  if (!h.open_option_palettes) h.open_option_palettes = OpenOptionPalette;
  if (!h.apply_layout) h.apply_layout = ApplyHook;
  if (!h.current_layout) h.current_layout = CurrentHook;
}
