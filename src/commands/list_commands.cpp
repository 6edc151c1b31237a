// Each command's list window: its kind, caption and castle-map tie, what its
// clicks, its OK button and castles picked on the map do, and how it ends.
#include "commands/list_commands.h"

#include <array>

#include "screen/palette_group.h"
#include "flow/command.h"
#include "flow/command_entries.h"
#include "platform/messages.h"
#include "screen/castlemap.h"
#include "ui/message.h"
#include "ui/ui_hooks.h"
#include "world/queries.h"
#include "world/tables.h"

namespace {

// Moves a palette without touching its stacking or activating it.
constexpr uint32_t kKeepPlace = SWP_NOZORDER | SWP_NOACTIVATE;

// How a command's list reacts.
enum class Style {
  Quantity,     // 12, 13, 24, 25: steps on press, repeat while held; OK carries out
  Organize,     // 16: a castle opens the organisation window
  Raise,        // 17: every click raises at once
  PickThenEnd,  // 18, 19: an accepted general is dealt with at once
  Question,     // 28, 29, 30, 42: an accepted corps, a question, then the list closes
  ClanGrid,     // 33, 36..39: an accepted corps opens the clan grid
  MoveCorps,    // 32: a corps, then its destination castle on the map
  Attack,       // 44: a corps, then the castle it attacks
  TwoStage,     // 40, 41, 52, 53, 54: a corps, then its target in a second list
};

// One window's worth of settings: the kind of rows, the caption, and the list type that says how
// the castle map and the list react to each other.
struct Stage {
  ListKind kind;
  const char* caption;
  int listType;
};

// One row of the command table. The client looks its row up again by command number whenever it
// must choose a behaviour, so a new list command needs an entry here and its operations in
// list_ops.
struct ListCommand {
  int command;
  Style style;
  Stage first;
  Stage second;  // TwoStage only
  // Command 40, for example, returns to CST2 = 3, while 41 returns to 2. Commands with a single
  // stage carry 0, which is not read.
  uint16_t secondCp;  // CST2 back in the first stage
};

// Fills the second stage of commands that have none; OpenSecondStage is reached only from the
// TwoStage style, so its empty caption is not shown.
constexpr Stage kNone{ListKind::Corps, "", LIST_TYPE_CORPS};
constexpr Stage generals(const char* c) { return {ListKind::Generals, c, LIST_TYPE_GENERALS}; }
constexpr Stage castles(const char* c) { return {ListKind::Castles, c, LIST_TYPE_CASTLES}; }
constexpr Stage corps(const char* c) { return {ListKind::Corps, c, LIST_TYPE_CORPS}; }

constexpr ListCommand kCommands[] = {
    {12, Style::Quantity, generals("武将一覧(兵の募集)"), kNone, 0},
    {13, Style::Quantity, generals("武将一覧(鉄砲購入)"), kNone, 0},
    {16, Style::Organize, castles("城一覧(軍団編成)"), kNone, 0},
    {17, Style::Raise, generals("武将一覧(俸禄加増)"), kNone, 0},
    {18, Style::PickThenEnd, generals("武将一覧(武将追放)"), kNone, 0},
    {19, Style::PickThenEnd, generals("武将一覧(武将隠居)"), kNone, 0},
    {24, Style::Quantity, castles("城一覧(城の普請)"), kNone, 0},
    {25, Style::Quantity, castles("城一覧(兵糧増加)"), kNone, 0},
    {28, Style::Question, corps("軍団一覧(治水開墾)"), kNone, 0},
    {29, Style::Question, corps("軍団一覧(楽市楽座)"), kNone, 0},
    {30, Style::Question, corps("軍団一覧(鉱山開発)"), kNone, 0},
    {32, Style::MoveCorps, corps("軍団一覧(領内移動)"), kNone, 0},
    {33, Style::ClanGrid, corps("軍団一覧(援軍要請)"), kNone, 0},
    {36, Style::ClanGrid, corps("軍団一覧(使者派遣)"), kNone, 0},
    {37, Style::ClanGrid, corps("軍団一覧(大名従属)"), kNone, 0},
    {38, Style::ClanGrid, corps("軍団一覧(大名臣従)"), kNone, 0},
    {39, Style::ClanGrid, corps("軍団一覧(同盟破棄)"), kNone, 0},
    {40, Style::TwoStage, corps("軍団一覧(武将引抜)"), generals("武将一覧(武将引抜)"), 3},
    {41, Style::TwoStage, corps("軍団一覧(隣国工作)"), {ListKind::Provinces, "国一覧(隣国工作)", LIST_TYPE_IGNORE}, 2},
    {42, Style::Question, corps("軍団一覧(朝廷使者)"), kNone, 0},
    {44, Style::Attack, corps("作戦行動"), kNone, 0},
    {52, Style::TwoStage, corps("軍団一覧(城の破壊)"), castles("城一覧(城の破壊)"), 3},
    {53, Style::TwoStage, corps("軍団一覧(兵糧減少)"), castles("城一覧(兵糧減少)"), 3},
    {54, Style::TwoStage, corps("軍団一覧(敵の混乱)"), castles("城一覧(敵の混乱)"), 3},
};

// Null for a command without a list. The client's constructor and handlers use the result
// unchecked, so a CommandListClient may be built only for a command in the table.
const ListCommand* find_command(int n) {
  for (const ListCommand& c : kCommands)
    if (c.command == n) return &c;
  return nullptr;
}

// The commands whose entries open their first stage themselves.
bool entry_opens_list(int n) { return n == 40 || n == 41 || n == 42 || n == 52 || n == 53 || n == 54; }

// The client in front. While a second stage is open ListPal points to it, so this returns the
// second stage's client and not the first's.
ListClient* open_client() { return ListPalFlag && ListPal ? ListPal->Client() : nullptr; }

unsigned player_level() { return valid_clan(USR) ? D[USR].level : 0; }

// The money of the first stage (CST1) as the entry put it there.
uint16_t first_stage_money(int n) {
  // At level 2, l is 3: command 41 gets 3 * 3 * 10 = 90 and commands 52 to 54 get 3 * 20 = 60. An
  // invalid player clan counts as level 0, giving 10 and 20.
  const unsigned l = player_level() + 1;
  switch (n) {
    case 41: return uint16_t(l * l * 10);
    case 52: case 53: case 54: return uint16_t(l * 20);
    default: return 0;
  }
}

void fill_and_draw(ListKind kind) {
  switch (kind) {
    case ListKind::Generals: set_busyo_list(); disp_busyo_list(); break;
    case ListKind::Castles: set_siro_list(); disp_siro_list(); break;
    case ListKind::Corps: set_gundan_list(); disp_gundan_list(); break;
    case ListKind::Provinces: set_kuni_list(); disp_kuni_list(); break;
  }
}

void redraw_castle_icons() {
  if (SubMapC) SubMapC->put_siro();
}
// Changes the castle data only; redraw_castle_icons must follow before the map shows it.
void clear_castle_icons() {
  for (SIRO_DATA& s : S) s.icon = 0;
}

void enable_palette(ListClient* c, bool on) {
  if (ListPalette* p = palette_of(c)) p->EnableWindow(on);
}

void refresh_palettes() {
  if (auto f = CommandScreen.disp_nendo_wind) f();
  if (auto f = CommandScreen.disp_daimyo_wind) f();
  if (auto f = CommandScreen.disp_kuni_wind) f();
}

// Overwrites ListPal, so a caller opening a second stage must save the first one beforehand. The
// window is not created yet, which lets the caller set the list type and rows first.
ListPalette* build_palette(int command, bool second) {
  const ListCommand* c = find_command(command);
  auto* client = new CommandListClient(command, second);
  auto* palette = new ListPalette(MainWin, second ? c->second.caption : c->first.caption, client);
  ListPal = palette;
  return palette;
}

}  // namespace

ListOps& list_ops(int command) {
  static std::array<ListOps, COM_MAX> ops;
  static ListOps none;
  // A number out of range gets a shared blank entry, emptied again on each such call, so callers
  // need no null check and nothing written to it lasts.
  if (command < 0 || command >= COM_MAX) return none = {};
  return ops[size_t(command)];
}

bool has_list_window(int command) {
  const ListCommand* c = find_command(command);
  return c && !entry_opens_list(command);
}
bool has_second_stage(int command) {
  const ListCommand* c = find_command(command);
  return c && c->style == Style::TwoStage;
}

// ---- the client ---------------------------------------------------------------------------

CommandListClient::CommandListClient(int command, bool second)
    : ListClient(second ? find_command(command)->second.kind : find_command(command)->first.kind),
      command_(command),
      second_(second) {
  const Style style = find_command(command)->style;
  SetQuantityMode(!second && style == Style::Quantity);
  // Quantity and Raise lists collect changes until the player confirms, so they have OK and
  // cancel; the others act on a click and show a single end button.
  const bool okCancel = !second && (style == Style::Quantity || style == Style::Raise);
  ShowEndBtn(!okCancel);
  if (second) SetEndCaption("閉じる");
}

// Closing the window is what ends the command. A second stage instead hands over to the first and
// returns before EndCommand, so the command goes on until the first stage is destroyed.
CommandListClient::~CommandListClient() {
  if (second_) {
    ListPalFlag2 = 0;
    ReturnToFirstStage();
    return;
  }
  // A first stage going while its second stage is open takes the second along.
  if (ListPalFlag2 && ListPal && ListPal->Client() != this) {
    // Clearing ListPal2 first tells the second stage's destructor that there is no first stage to
    // return to. At this point ListPal is the second palette, as the test against this client
    // makes sure.
    ListPal2 = nullptr;
    delete ListPal;
  }
  ListOps& ops = list_ops(command_);
  switch (find_command(command_)->style) {
    case Style::Quantity:
    case Style::Raise:
      if (command_ == 17) CST2 = 0;
      // When 12, 13 or 17 closes without OK, LoadKSDGB runs first and the palettes are redrawn
      // after it, so that they show the state it leaves.
      if (!confirmed_ && (command_ == 12 || command_ == 13 || command_ == 17)) {
        LoadKSDGB();
        refresh_palettes();
      }
      break;
    case Style::MoveCorps:
      if (auto f = CommandScreen.set_left_click) f(COM_LCLICK_PROVINCE);
      clear_castle_icons();
      // Runs between clearing and redrawing, so an icon set by on_close still reaches the map.
      if (ops.on_close) ops.on_close();
      redraw_castle_icons();
      break;
    case Style::Attack:
      clear_castle_icons();
      redraw_castle_icons();
      break;
    default:
      if (ops.on_close) ops.on_close();
      break;
  }
  EndCommand();
}

// Marks the list as confirmed so that the destructor skips LoadKSDGB. For command 17 the raises
// were already made click by click; a Quantity command does its work here through end. Other
// styles have nothing to do, even when they close through OkClicked.
void CommandListClient::OkClickHandle() {
  if (second_) return;
  ListOps& ops = list_ops(command_);
  if (command_ == 17) {
    confirmed_ = true;
    return;
  }
  if (find_command(command_)->style != Style::Quantity) return;
  if (ops.end) ops.end();
  confirmed_ = true;
}

int32_t CommandListClient::IncHandle(int row) {
  const uint16_t i = uint16_t(row);
  return second_ ? SecondStageInc(i) : FirstStageInc(i);
}

// Handles a click on a first-stage row. The operations answer 0 for accepted and anything else for
// refused, and an operation that is not installed counts as refused. Outside the Quantity style
// the result is 1 whatever happened.
int32_t CommandListClient::FirstStageInc(uint16_t i) {
  ListOps& ops = list_ops(command_);
  auto inc = [&] { return ops.inc ? ops.inc(i) : uint16_t(1); };
  auto end = [&] { return ops.end ? ops.end() : uint16_t(1); };
  auto window_open = [&] { return ops.window_open && ops.window_open(); };
  switch (find_command(command_)->style) {
    case Style::Quantity:
      return inc();
    case Style::Organize:
      if (window_open()) return 1;
      // The window is checked again after inc, so end is not run on top of a window that inc
      // itself opened.
      if (inc() == 0 && !window_open()) {
        end();
        // The organisation window borrows the rows: the map leaves the list alone meanwhile.
        if (window_open()) SetListType(LIST_TYPE_IGNORE);
      }
      return 1;
    case Style::Raise:
      inc();
      end();
      return 1;
    case Style::PickThenEnd:
      if (inc() == 0) end();
      return 1;
    case Style::Question:
      if (inc() != 0) return 1;
      // The list is disabled before end asks its question, so no second row can be clicked
      // meanwhile. A refusal enables it again; an acceptance goes on to close it.
      enable_palette(this, false);
      if (end() != 0) {
        enable_palette(this, true);
      } else if (command_ == 42) {
        OkClicked();
      } else {
        CancelClicked();
      }
      return 1;
    case Style::ClanGrid:
      if (window_open() || DaimListPalFlag == 1) return 1;
      if (inc() != 0) return 1;
      enable_palette(this, false);
      // The clan grid borrows the rows: the map leaves the list alone meanwhile.
      SetListType(LIST_TYPE_IGNORE);
      end();
      return 1;
    case Style::MoveCorps:
      // The first accepted click picks the corps. From then on row clicks do nothing until
      // awaitingCorps_ is set again, and the list type lets castles come from the map.
      if (awaitingCorps_ && inc() == 0) {
        SetListType(LIST_TYPE_PICK);
        awaitingCorps_ = false;
      }
      return 1;
    case Style::Attack:
      if (awaitingCorps_ && inc() == 0) {
        if (ops.castle_step) ops.castle_step();
        awaitingCorps_ = false;
        SetListType(LIST_TYPE_PICK);
      }
      return 1;
    case Style::TwoStage:
      // The first list stays alive behind the second, so a click reaching it must not open
      // another.
      if (ListPalFlag2 == 1) return 1;
      if (inc() != 0) return 1;
      OpenSecondStage();
      return 1;
  }
  return 1;
}

// Takes a target in two steps: second_inc accepts the row, then second_ask has the last word. A
// missing second_ask counts as a refusal, and the list is then enabled again for another choice.
int32_t CommandListClient::SecondStageInc(uint16_t i) {
  ListOps& ops = list_ops(command_);
  if (!ops.second_inc || ops.second_inc(i) != 0) return 1;
  enable_palette(this, false);
  if (!ops.second_ask || ops.second_ask() != 0) {
    enable_palette(this, true);
    return 1;
  }
  // Must be set before OkClicked: once this client is destroyed, ReturnToFirstStage reads it to
  // decide whether the first list closes as well or comes back.
  accepted_ = true;
  OkClicked();
  return 1;
}

namespace {
// Puts the attack list back to choosing a corps. As the list is already open, open_list_wind only
// resets its type and refills its rows, without building a new window.
void back_to_corps_step() {
  open_list_wind();
  disp_msg("どの軍団に命令しますか");
  clear_castle_icons();
  redraw_castle_icons();
}
}  // namespace

// Takes back a choice. For the two styles that also need a castle, this returns the list to its
// corps step, after dec has run.
int32_t CommandListClient::DecHandle(int row) {
  const uint16_t i = uint16_t(row);
  ListOps& ops = list_ops(command_);
  if (second_) {
    if (ops.second_dec) ops.second_dec(i);
    return 1;
  }
  switch (find_command(command_)->style) {
    case Style::Quantity:
      return ops.dec ? ops.dec(i) : 1;
    case Style::MoveCorps:
      if (ops.dec) ops.dec(i);
      if (ops.after_castle) ops.after_castle();
      awaitingCorps_ = true;
      EnableSiroMark(true);
      return 1;
    case Style::Attack:
      if (ops.dec) ops.dec(i);
      awaitingCorps_ = true;
      back_to_corps_step();
      return 1;
    default:
      if (ops.dec) ops.dec(i);
      return 1;
  }
}

// Takes a castle clicked on the map. It counts only for a move or an attack whose corps is already
// chosen; otherwise the click is dropped.
int CommandListClient::SiroDataFromSenzyutu(int castle) {
  ListOps& ops = list_ops(command_);
  const Style style = find_command(command_)->style;
  if (second_ || awaitingCorps_ || (style != Style::MoveCorps && style != Style::Attack)) return 0;
  // Keeps further map clicks away from the list while the castle operation runs, which may take
  // several messages if it asks something.
  SetListType(LIST_TYPE_IGNORE);
  const uint16_t r = ops.castle ? ops.castle(castle) : 1;
  // A move returns to the corps step whatever the castle operation answered. An attack does so
  // only on 0; on a refusal the corps stays chosen and another castle may be picked.
  if (style == Style::MoveCorps) {
    if (ops.after_castle) ops.after_castle();
    awaitingCorps_ = true;
    EnableSiroMark(true);
  } else if (r != 0) {
    SetListType(LIST_TYPE_PICK);
  } else {
    awaitingCorps_ = true;
    back_to_corps_step();
  }
  return 0;
}

void CommandListClient::DispItemHandle() {
  switch (Kind()) {
    case ListKind::Generals: disp_busyo_list_sub(); break;
    case ListKind::Castles: disp_siro_list_sub(); break;
    case ListKind::Corps: disp_gundan_list_sub(); break;
    case ListKind::Provinces: disp_kuni_list_sub(); break;
  }
}

void CommandListClient::OpenSecondStage() {
  ListPalette* first = palette_of(this);
  if (!first) return;
  // The size must be saved before the next call shrinks the window to nothing; ReturnToFirstStage
  // restores it from GlobalRect.
  GlobalRect = first->GetWindowRect();
  first->SetWindowPos(0, ListPalPos.x, ListPalPos.y, 0, 0, kKeepPlace);
  CursorPos(-1, false);
  // Saved before build_palette replaces ListPal; this is the only way back to the first list.
  ListPal2 = ListPal;
  ListPalette* second = build_palette(command_, true);
  ListPalFlag2 = 1;
  second->Client()->SetListType(find_command(command_)->second.listType);
  // The rows are filled before Create, so they are ready when the window first paints.
  if (auto fill = list_ops(command_).second_fill) fill();
  second->Create();
}

// Called from the second client's destructor. It makes the first palette current again, then
// rebuilds the corps rows, money and step that the second stage replaced. All five two-stage
// commands start from a corps list, so the kind is fixed here.
void CommandListClient::ReturnToFirstStage() {
  if (!ListPal2) {  // the first stage is going too
    ListViewNow = nullptr;
    return;
  }
  ListPal = ListPal2;
  ListPal2 = nullptr;
  ListClient* first = ListPal ? ListPal->Client() : nullptr;
  ListViewNow = first;
  set_gundan_list();
  CST1 = first_stage_money(command_);
  CST2 = find_command(command_)->secondCp;
  LST_PAGE = 0;
  disp_gundan_list();
  if (!first) return;
  ListPalFlag = 1;
  first->SetListType(LIST_TYPE_CORPS);
  if (accepted_) {
    // The target was accepted, so the first list goes too. Its closing is deferred because this
    // code still runs inside the second client's destructor.
    close_list_palette_later(ListPal);
  } else {
    ListPal->SetWindowPos(0, ListPalPos.x, ListPalPos.y, GlobalRect.Width(), GlobalRect.Height(),
                          kKeepPlace);
  }
}

// ---- opening --------------------------------------------------------------------------------

void open_list_wind() {
  // Works on the global COMMAND. With no list open it builds one, unless the command's entry does
  // that itself; with one open it only resets the type and redraws the rows.
  const ListCommand* c = find_command(COMMAND);
  if (!c) return;
  if (!ListPalFlag) {
    if (entry_opens_list(c->command)) return;
    build_palette(c->command, false)->Create();
    disp_smap();
  }
  // Asked again after Create, since the window may have failed to open.
  ListClient* client = open_client();
  if (!client) return;
  ListViewNow = client;
  client->SetListType(c->first.listType);
  fill_and_draw(c->first.kind);
}

// The counterpart for 40, 41, 42 and 52 to 54, called by their entries. It does nothing when a
// list is already open.
void open_first_stage_list(int command) {
  if (!entry_opens_list(command) || ListPalFlag) return;
  build_palette(command, false)->Create();
  disp_smap();
  ListClient* client = open_client();
  if (!client) return;
  client->SetListType(LIST_TYPE_CORPS);
  fill_and_draw(ListKind::Corps);
}

void close_list_second_stage() {
  // ListPal is the second palette here; deleting it brings the first one back through the client's
  // destructor.
  if (ListPalFlag2 && ListPal) delete ListPal;
}

void install_list_windows() {
  command_set().disp_list_wind = open_list_wind;
  // The hooks look up the open client on each call instead of keeping a pointer, so they follow a
  // change of stage and do nothing once the list is gone.
  CommandScreen.list_click_repeat = [] {
    if (ListClient* c = open_client()) c->ClickRepeat();
  };
  GroupWindow& g = group_window(Group::List);
  g.exists = [] { return ListPalFlag == 1 && ListPal != nullptr; };
  g.close = [] {
    if (ListPalFlag && ListPal) delete ListPal;
  };
  g.show = [](int cmdShow) {
    if (ListPalFlag && ListPal) ListPal->Show(cmdShow);
  };
  CastleListHooks& h = CastleListHook;
  h.list_open = [] { return open_client() != nullptr; };
  h.from_map = [](int castle) {
    if (ListClient* c = open_client()) c->FromSenzyutuToList(castle);
  };
  h.set_list_pos = [](int row) {
    if (ListClient* c = open_client()) c->SetListPos(row);
  };
  h.disp_busyo_list_sub = disp_busyo_list_sub;
  h.disp_siro_list_sub = disp_siro_list_sub;
  h.disp_gundan_list_sub = disp_gundan_list_sub;
}
