// The ending window and its history replay.
#include "app/ending_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gfx/dib.h"
#include "platform/gfx/gdi.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/platform.h"
#include "screen/countrymap.h"
#include "screen/kuni_color.h"
#include "ui/bitmap8.h"
#include "ui/message.h"
#include "world/game_files.h"
#include "world/game_folders.h"
#include "world/queries.h"
#include "world/tables.h"

namespace {

// Plays the ending as a state machine driven by a timer. SetMode loads the pictures and chooses
// the first state; each Tick runs one state, moves the fade and asks for a repaint. Pictures go to
// the off-screen stage_, whereas words wait in texts_ and are written over it by Paint. Delay
// parks the machine in state 1 before the next state. The regent's ending closes after its letter,
// while the unification goes on to the history replay and its closing titles.
constexpr const char* kDoorL = ".\\ENDING\\FUSUMAL.BMP";
constexpr const char* kDoorR = ".\\ENDING\\FUSUMAR.BMP";
constexpr const char* kKanpaku = ".\\ENDING\\KANPAKU.BMP";
constexpr const char* kEndSiro = ".\\ENDING\\ENDSIRO.BMP";
constexpr const char* kRakujyo = ".\\ENDING\\RAKUJYO.BMP";
constexpr const char* kChoutei = ".\\SOUND\\CHOUTEI.MID";
constexpr const char* kGood = ".\\SOUND\\GOOD.MID";
constexpr const char* kEnd = ".\\SOUND\\END.MID";
constexpr const char* kMake = ".\\SOUND\\MAKE.MID";
constexpr uint8_t kSkipColour = 122;
constexpr int kReplayTop = 24;

enum { FONT_16, FONT_20, FONT_V18 };
// GREY0 to GREY3 must keep the values 0 to 3, because text_colour and DrawTitles calculate with
// them.
enum { GREY0, GREY1, GREY2, GREY3, WHITE, BLACK, PALE };

TColor text_colour(int grey) {
  switch (grey) {
    case WHITE: return TColor(255, 255, 255);
    case BLACK: return TColor(0, 0, 0);
    case PALE: return TColor(0xDC, 0xDC, 0xF0);  // the replay's text: 0xF0DCDC
    default: {
      // Levels 0 to 3 give 0x20, 0x60, 0xA0 and 0xE0.
      const int v = 0x20 + grey * 0x40;
      return TColor(v, v, v);
    }
  }
}

}  // namespace

// ---- music ------------------------------------------------------------------------------

TEndingMidi::~TEndingMidi() { Close(); }

void TEndingMidi::Play(bool loop) {
  // Stored before the early return, so a call during play can still switch looping on or off.
  loop_ = loop;
  if (playing_ || !IsOpen()) return;
  Sound::Play();
  playing_ = true;
  stopped_ = false;
}

void TEndingMidi::Stop() {
  if (!playing_ || stopped_) return;
  Sound::Stop();
  stopped_ = true;
}

uint32_t TEndingMidi::MciNotify(uint32_t, int32_t deviceId) {
  // A notice for another device, or one that comes after closing, must not restart or close the
  // present piece.
  if (!IsOpen() || uint32_t(deviceId) != DeviceId()) return 0;
  // Read before the flags are cleared below; a piece that was stopped on purpose does not start
  // again.
  const bool again = loop_ && !stopped_;
  playing_ = stopped_ = false;
  Sound::Stop();
  if (again) {
    Sound::Play();
    playing_ = true;
  } else {
    Close();
  }
  return 0;
}

// ---- the replay map --------------------------------------------------------------------------

EdMapDib::EdMapDib() : map_(new BitMap8(kStageW, kStageH)) {
  try {
    const BitMap8 file(".\\MAP\\MAP000.BMP");
    // The smaller of both sizes keeps the copy inside the file's picture as well as the stage.
    map_->SpeedCopyBlock(0, 0, file, 0, 0, std::min(file.GetWidth(), kStageW), std::min(file.GetHeight(), kStageH));
    map_->SetPalette(0, file, 0, 256);
  } catch (...) {
    // No map: black.
    map_->FillRect(0, 0, kStageW - 1, kStageH - 1, 0);
    for (int i = 0; i < 256; ++i) map_->SetPalette(i, 0, 0, 0);
  }
  map_->SetSkipBits(kSkipColour);
  for (int set = 0; set < 4; ++set)
    for (int k = 0; k < KUNI_MAX; ++k) {
      char name[32];
      std::snprintf(name, sizeof name, ".\\MAP\\MAP%d_%02d.BMP", set, k);
      try {
        overlays_[set][k] = reinterpret_cast<TDib*>(new BitMap8(name));
      } catch (...) {
        // Leaving after the first failure shows one message instead of one for each overlay.
        MessageBox(0, name, "Error!!", MB_OK);
        return;  // the remaining overlays stay empty
      }
    }
}

EdMapDib::~EdMapDib() {
  for (auto& set : overlays_)
    for (TDib*& o : set) {
      // The object was created as a BitMap8, so the pointer is cast back to that type before it is
      // deleted.
      delete reinterpret_cast<BitMap8*>(o);
      o = nullptr;
    }
  delete map_;
}

void EdMapDib::kuni_put(int province, int code) {
  if (province < 0 || province >= KUNI_MAX) return;
  // The set is the first number in the overlay's file name. A code that is none of the three named
  // ones takes set 0.
  const int set = code == MAP_CONTROLLED ? 2 : code == MAP_PARTLY ? 1 : code == MAP_MARKED ? 3 : 0;
  const TDib* o = overlays_[set][province];
  if (!o) return;
  const int32_t* box = McMainMapClient::cOuntryXy[province];
  map_->CopyBlock(box[0], box[1], *o, 0, 0, 0, 0);
}

// ---- the window --------------------------------------------------------------------------------

TEndingWin::TEndingWin(TWindow* parent, const char* title, TModule* module) : TWindow(parent, title, module) {
  const TSize screen = ScreenSize();
  Attr.Style = WS_POPUP | WS_VISIBLE;
  Attr.ExStyle = WS_EX_TOPMOST;
  Attr.X = 0;
  Attr.Y = 0;
  Attr.W = screen.cx;
  Attr.H = screen.cy;
  SetBkgndColor(TColor(0, 0, 0));
}

TEndingWin::~TEndingWin() {
  StopMusic();
  Release();
  delete stage_;
  stage_ = nullptr;
}

void TEndingWin::SetupWindow() {
  TWindow::SetupWindow();
  // Must come before SetTimer, since several states draw on stage_ without testing it.
  if (!stage_) stage_ = new BitMap8(kStageW, kStageH);
  ClearStage();
  SetTimer(kEndingTimer, kEndingTickMs);
}

void TEndingWin::CleanupWindow() {
  KillTimer(kEndingTimer);
  TWindow::CleanupWindow();
}

// The caller owns the picture and keeps it in a member that Release deletes. Null means that
// loading failed; the drawing code tests for it and leaves that part of the stage black.
BitMap8* TEndingWin::LoadPicture(const char* file) {
  try {
    return new BitMap8(file);
  } catch (...) {
    MessageBox(file, "Error!!", MB_OK);
    return nullptr;
  }
}

void TEndingWin::Release() {
  delete doorL_;
  delete doorR_;
  delete picture_;
  delete map_;
  // Nulling the pointers lets SetMode, StartReplay and the destructor each call this without a
  // double delete. stage_ is not touched, because the replay draws on the same one.
  doorL_ = doorR_ = picture_ = nullptr;
  map_ = nullptr;
}

void TEndingWin::SetMode(int mode) {
  Release();
  texts_.clear();
  // Has the next Paint blacken the whole client area once, including the border around the stage.
  clear_ = true;
  mode_ = mode;
  int first = 0;
  switch (mode) {
    case EM_KANPAKU:
    case EM_UNIFY:
      title_ = ending_title_text();
      line3_ = mode == EM_KANPAKU ? "関白に任命されました" : "全国を統一しました";
      letter_ = mode == EM_KANPAKU ? ending_text_kanpaku() : ending_text_unify();
      picture_ = LoadPicture(mode == EM_KANPAKU ? kKanpaku : kEndSiro);
      doorL_ = LoadPicture(kDoorL);
      doorR_ = LoadPicture(kDoorR);
      // The stage has a single palette, so both doors are shown in the colours of the left one.
      if (doorL_) TakePalette(*doorL_);
      first = 4;
      break;
    case EM_RAKUJYO:
      picture_ = LoadPicture(kRakujyo);
      if (picture_) TakePalette(*picture_);
      first = 18;
      break;
    case EM_TIMEUP:
      map_ = new EdMapDib;
      TakePalette(map_->Map());
      first = 21;
      break;
    default:
      // Any other mode starts at the replay; DrawReplayTitles makes up the title that was not
      // built here.
      state_ = next_ = 12;
      return;
  }
  Delay(10, first);
}

// State 1 counts d down, one per tick, and only then sets the next state, whose code runs one tick
// later. Delay(1, 5) called in one tick therefore runs state 5 two ticks on.
void TEndingWin::Delay(int d, int next) {
  delay_ = d;
  state_ = 1;
  next_ = next;
}

// Brightness runs from 0 to 1000 and changes by step on each tick, the calling tick included:
// Fade(0, 50) is at full brightness after 20 ticks.
void TEndingWin::Fade(int from, int step) {
  bright_ = from;
  step_ = step;
}

void TEndingWin::TakePalette(const BitMap8& pic) {
  PALETTEENTRY e[256] = {};
  TPalette(pic).GetPaletteEntries(0, 256, e);
  for (int i = 0; i < 256; ++i) {
    base_[i][0] = e[i].peRed;
    base_[i][1] = e[i].peGreen;
    base_[i][2] = e[i].peBlue;
  }
  // No brightness equals -1, so the next ApplyFade writes the palette even if bright_ has not
  // changed.
  applied_ = -1;
}

void TEndingWin::ApplyFade() {
  if (!stage_ || bright_ == applied_) return;
  // Always scaled from base_, never from the stage's own palette, so rounding does not add up over
  // a fade. A component of 200 at brightness 500 becomes 100.
  for (int i = 0; i < 256; ++i)
    stage_->SetPalette(i, uint8_t(base_[i][0] * bright_ / 1000), uint8_t(base_[i][1] * bright_ / 1000),
                       uint8_t(base_[i][2] * bright_ / 1000));
  applied_ = bright_;
}

void TEndingWin::ClearStage() {
  if (stage_) stage_->FillRect(0, 0, kStageW - 1, kStageH - 1, 0);
  // Index 0 stands for black whatever the picture's palette.
  base_[0][0] = base_[0][1] = base_[0][2] = 0;
  applied_ = -1;
  // The texts are not part of the stage picture, so Paint would go on writing them if they stayed.
  texts_.clear();
}

void TEndingWin::PlayMusic(const char* file, bool loop) {
  StopMusic();
  music_.Close();
  if (!(SOUND & 1)) return;  // music switched off
  if (music_.Open(file) == 0) music_.Play(loop);
}

void TEndingWin::StopMusic() {
  music_.Stop();
  music_.Close();
}

// Places two door panels on each side of x = 320, at opening offset o; a span is the target x, the
// first picture column and the column count. With w = 200 and o = 0 the back panels cover 20 to
// 120 and 520 to 620, the front ones 120 to 320 and 320 to 520. Past o = w the back panels shrink
// along with the front ones, and at o = w * 3 / 2 no columns are left.
void TEndingWin::DoorSpans(int w, int o, Span out[4]) {
  const int w15 = w * 3 / 2;
  const int back = std::min(w / 2, w15 - o);
  const int front = std::min(w, w15 - o);
  out[0] = {320 - w15, w - back, back};
  out[1] = {320 + std::max(w, o), 0, back};
  out[2] = {320 - o - front, w - front, front};
  out[3] = {320 + o, 0, front};
}

void TEndingWin::DrawFusuma() {
  ClearStage();
  if (!doorL_ || !doorR_) return;
  Span s[4];
  DoorSpans(doorL_->GetWidth(), offset_, s);
  Span r[4];
  DoorSpans(doorR_->GetWidth(), offset_, r);
  // The back panels come first so that the front ones cover them. Left spans use the left door's
  // width and right spans the right door's, as the two may differ.
  const BitMap8* pics[4] = {doorL_, doorR_, doorL_, doorR_};
  const Span spans[4] = {s[0], r[1], s[2], r[3]};
  for (int i = 0; i < 4; ++i)
    if (spans[i].cols > 0)
      stage_->SpeedCopyBlock(spans[i].x, 64, *pics[i], spans[i].from, 0, spans[i].cols, pics[i]->GetHeight());
}

void TEndingWin::DrawTitles(int n) {
  // Removes the lines of the previous step, which would otherwise pile up under the new ones.
  std::erase_if(texts_, [](const Text& t) { return !t.letter && t.font == FONT_20; });
  const std::string line2 = title_.name + line3_;
  // At font height 20 a byte takes 10 pixels and a two-byte character 20, so the byte count gives
  // the width: the five characters of a year are 10 bytes, or 100 pixels.
  const int x1 = (kStageW - int(title_.year.size()) * 10) / 2;
  const int x2 = (kStageW - int(line2.size()) * 10) / 2;
  // State 10 passes 1 to 16. Steps below 8 raise the year through greys 0 to 3, steps 8 to 15 do
  // the same for the second line, and 16 shows both at GREY3.
  if (n < 8) {
    texts_.push_back({x1, 0, title_.year, n / 2, FONT_20, false});
  } else if (n < 16) {
    texts_.push_back({x1, 0, title_.year, GREY3, FONT_20, false});
    texts_.push_back({x2, 20, line2, (n - 8) / 2, FONT_20, false});
  } else {
    texts_.push_back({x1, 0, title_.year, GREY3, FONT_20, false});
    texts_.push_back({x2, 20, line2, GREY3, FONT_20, false});
  }
}

void TEndingWin::DrawScroll() {
  std::erase_if(texts_, [](const Text& t) { return t.letter; });
  if (stage_) stage_->FillRect(0, 320, kStageW - 1, 399, 0);
  // The lines start at y = 400 and rise one pixel every three ticks. The tenth starts at 580 and
  // stands at 260 when counter_ / 3 reaches 320, above the visible band.
  for (size_t i = 0; i < letter_.size(); ++i)
    texts_.push_back({100, 400 + 20 * int(i) - counter_ / 3, letter_[i], GREY3, FONT_20, true});
}

void TEndingWin::DrawRakujyo() {
  ClearStage();
  if (picture_)
    stage_->SpeedCopyBlock((kStageW - picture_->GetWidth()) / 2, (kStageH - picture_->GetHeight()) / 2, *picture_, 0,
                           0, picture_->GetWidth(), picture_->GetHeight());
  char text[200];
  NormNameStr(MBUFF, text, sizeof text);
  // The black copy, two pixels right and down, is a shadow; it must be added first because Paint
  // writes the texts in order.
  texts_.push_back({226, 382, text, BLACK, FONT_16, false});
  texts_.push_back({224, 380, text, WHITE, FONT_16, false});
}

void TEndingWin::DrawJapan() {
  if (!map_ || !stage_) return;
  // Before the first snapshot, and in the time-up scene where no log is opened, the snapshot is
  // all zero and each province gets code 4.
  for (int k = 0; k < KUNI_MAX; ++k) map_->kuni_put(k, replay_.ProvinceCode(k));
  stage_->SpeedCopyBlock(0, 0, map_->Map(), 0, 0, kStageW, kStageH);
}

void TEndingWin::DrawSenreki() {
  const BattlePage& p = replay_.Page();
  ++battleStep_;
  // Flips on each step, so the province alternates between the marked colour and its colour in the
  // snapshot.
  blink_ ^= 1;
  if (map_ && p.province < KUNI_MAX) {
    map_->kuni_put(p.province, blink_ ? MAP_MARKED : replay_.ProvinceCode(p.province));
    stage_->SpeedCopyBlock(0, 0, map_->Map(), 0, 0, kStageW, kStageH);
  }
  texts_.clear();
  auto put = [this](int x, int y, const std::string& s) { texts_.push_back({x, y, s, PALE, FONT_V18, false}); };
  const bool heading = battleStage_ == 1;
  // After the heading stage h is fixed at 5, which keeps date, title and result on view while the
  // sides are listed.
  const int h = heading ? battleStep_ : 5;
  if (h >= 1) put(254, kReplayTop, p.date);
  if (h >= 2) put(234, kReplayTop, p.title);
  if (h >= 4) put(200, kReplayTop, p.result);
  if (heading) {
    // The heading takes five steps: date at 1, title at 2, result at 4, and at 5 the attacker's
    // stage is set for the next call.
    if (battleStep_ > 4) battleStage_ = 2, battleStep_ = 0;
    return;
  }
  if (battleStage_ == 2 || battleStage_ == 3) {
    const BattlePage::Side& s = battleStage_ == 2 ? p.attacker : p.defender;
    const int n = int(s.fallen.size());
    if (battleStep_ >= 1) put(164, kReplayTop, s.total);
    // The total comes at step 1 and one more name at each step from 2 on.
    const int shown = std::min(n, battleStep_ - 1);
    // Six names go side by side, 18 pixels apart towards the left, then the next six 160 pixels
    // lower: i = 7 stands at x = 110 in the second group.
    for (int i = 0; i < shown; ++i) put(128 - (i % 6) * 18, kReplayTop + (i / 6) * 160, s.fallen[i]);
    if (s.many && battleStep_ - 1 > n) put(128 - (n % 6) * 18, kReplayTop + (n / 6) * 160, "以上討死");
    // Leaves time to read the finished list. Three names are complete at step 4 and the side ends
    // at step 8; with seven, the closing text comes at step 9 and the side ends at step 14.
    const int last = n == 0 ? 3 : n < 7 ? n + 4 : n + 6;
    if (battleStep_ > last) ++battleStage_, battleStep_ = 0;
    return;
  }
  // The castle.
  if (!p.fell) {
    // Stage 0 makes ProcKanime read the next record on its next call.
    battleStage_ = 0;
    return;
  }
  put(164, kReplayTop, p.fell_text);
  if (battleStep_ > 7) battleStage_ = 0;
}

bool TEndingWin::ProcKanime() {
  // A battle spreads over many calls; no new record is read until its stage is back at 0.
  if (battleStage_ > 0) {
    DrawSenreki();
    return true;
  }
  HistoryReplay::Kind kind;
  if (!replayOpen_ || !replay_.Next(kind)) return false;
  if (kind == HistoryReplay::Kind::Snapshot) {
    texts_.clear();
    DrawJapan();
  } else {
    battleStage_ = 1;
    battleStep_ = 0;
    DrawSenreki();
  }
  return true;
}

void TEndingWin::StartReplay() {
  ClearStage();
  Release();
  map_ = new EdMapDib;
  TakePalette(map_->Map());
  // The game's own log: whole, whatever became of its copy on disk.
  replayOpen_ = replay_.Open(history_log());
  battleStage_ = 0;
  bright_ = 1000;
}

void TEndingWin::DrawReplayTitles(int counter) {
  if (counter == 0) {
    texts_.clear();
    // The player's territory as it stands at the end.
    if (map_ && stage_) {
      // Replaces the last snapshot's colours with ones worked out from the player's present share
      // of each province.
      for (int k = 0; k < KUNI_MAX; ++k) map_->kuni_put(k, share_color(sihai_ritu(uint8_t(k), USR)));
      stage_->SpeedCopyBlock(0, 0, map_->Map(), 0, 0, kStageW, kStageH);
    }
    // Empty when SetMode built no title, as it does for modes without a letter.
    if (title_.year.empty()) {
      title_ = ending_title_text();
      line3_ = mode_ == EM_KANPAKU ? "関白に任命されました" : mode_ == EM_UNIFY ? "全国を統一しました" : "";
    }
  }
  auto put = [this](int x, const std::string& s) { texts_.push_back({x, 48, s, PALE, FONT_V18, false}); };
  // Each line is added once, at steps 1, 11 and 21, and stays because texts_ is cleared only at
  // step 0.
  if (counter == 1) put(330, title_.year);
  if (counter == 11) put(310, title_.name);
  if (counter == 21) put(290, line3_);
}

void TEndingWin::Tick() {
  switch (state_) {
    case 0: break;
    case 1:
      if (--delay_ <= 0) {
        state_ = next_;
        // State 10 counts its title steps from here.
        tick_ = 0;
      }
      break;
    case 2:
      Fade(1000, -100);
      Delay(30, 3);
      break;
    case 3:
      state_ = 0;
      CloseWindow(0);
      return;
    case 4:
      textFont_ = FONT_16;
      PlayMusic(kChoutei, false);
      Fade(0, 50);
      offset_ = 0;
      zoom_ = 192;
      DrawFusuma();
      Delay(1, 5);
      break;
    case 5:
      zoom_ = zoom_ * 132 / 128;
      // The exact 256 matters: the test below compares for equality, and Paint takes 256 as
      // unscaled.
      if (zoom_ >= 256) zoom_ = 256;
      DrawFusuma();
      if (zoom_ == 256) Delay(20, 6);
      break;
    case 6: {
      const int w = doorL_ ? doorL_->GetWidth() : 0;
      // First the front panels slide over the back ones, 4 pixels a tick, until the offset is one
      // door width. Without a left door w is 0 and the scene passes at once.
      offset_ = std::min(offset_ + 4, w);
      DrawFusuma();
      if (offset_ >= w) Delay(15, 7);
      break;
    }
    case 7: {
      const int w = doorL_ ? doorL_->GetWidth() : 0;
      // Stops 8 pixels short of fully open: for w = 200 the end is 292, with 8 columns of each
      // panel left at the edges.
      const int end = std::max(0, w * 3 / 2 - 8);
      offset_ = std::min(offset_ + 8, end);
      DrawFusuma();
      if (offset_ >= end) {
        Fade(1000, -100);
        Delay(10, 8);
      }
      break;
    }
    case 8:
      // The palette may change only now: the fade set in state 7 reaches black within its 10-tick
      // delay, so the change is not seen.
      if (picture_) TakePalette(*picture_);
      textFont_ = FONT_20;
      ClearStage();
      bright_ = 0;
      step_ = 0;
      Delay(1, 9);
      break;
    case 9:
      if (picture_)
        stage_->SpeedCopyBlock((kStageW - picture_->GetWidth()) / 2, 48, *picture_, 0, 0, picture_->GetWidth(),
                               picture_->GetHeight());
      Fade(0, 50);
      Delay(20, 10);
      break;
    case 10:
      DrawTitles(++tick_);
      if (tick_ >= 16) Delay(50, 11);
      break;
    case 11:
      ++counter_;
      DrawScroll();
      if (counter_ / 3 > 320) {
        // From full brightness this takes 20 ticks, so the stage is black well before state 12.
        Fade(bright_, -50);
        Delay(50, 12);
      }
      break;
    case 12:
      StopMusic();
      if (mode_ == EM_KANPAKU) {
        // Goes past state 2, whose fade would bring the blackened scene back to full brightness
        // first.
        state_ = 3;
        break;
      }
      StartReplay();
      counter_ = 0;
      // Without a history to replay, straight on to the closing titles.
      Delay(10, replayOpen_ ? 13 : 16);
      break;
    case 13:
      PlayMusic(kGood, false);
      DrawJapan();
      Fade(0, 100);
      Delay(50, 14);
      break;
    case 14:
      StopMusic();
      PlayMusic(kEnd, true);
      Delay(5, 15);
      break;
    case 15:
      if (ProcKanime()) {
        // Waiting through Delay keeps next_ at 15, which is how EvLButtonUp recognises a running
        // replay.
        Delay(4, 15);
      } else {
        counter_ = 0;
        state_ = 16;
      }
      break;
    case 16:
      DrawReplayTitles(counter_);
      if (counter_ >= 31)
        Delay(20, 17);
      else
        ++counter_;
      break;
    case 17:
      clickEnds_ = true;
      Delay(200, 2);
      break;
    case 18:
      PlayMusic(kMake, true);
      Fade(0, 50);
      DrawRakujyo();
      Delay(10, 19);
      break;
    case 19:
      zoom_ = 256;
      Delay(100, 20);
      break;
    case 20:
      clickEnds_ = true;
      // After 500 ticks the machine rests in state 0. clickEnds_ remains set, so a click, Enter or
      // Escape still leads to the closing fade.
      Delay(500, 0);
      break;
    case 21:
      textFont_ = FONT_16;
      zoom_ = 256;
      Fade(0, 50);
      Delay(10, 22);
      break;
    case 22: {
      DrawJapan();
      char line[80];
      std::snprintf(line, sizeof line, "%4d年 春、長すぎた戦国の世は暮れていきます", int(NENDO_END));
      const int x = (kStageW - int(std::strlen(line)) * 8) / 2;
      texts_.push_back({x + 2, 66, line, BLACK, FONT_16, false});
      texts_.push_back({x, 64, line, WHITE, FONT_16, false});
      Delay(200, 23);
      break;
    }
    case 23: Delay(1, 2); break;
    default: break;
  }
  // Runs after the state's code, so a fade begun in this tick takes its first step at once. When
  // black is reached the stage is emptied, so the next fade-in cannot show the old picture.
  if (step_ != 0) {
    bright_ = std::clamp(bright_ + step_, 0, 1000);
    if (step_ < 0 && bright_ == 0) {
      ClearStage();
      step_ = 0;
    }
  }
  ApplyFade();
  Invalidate(false);
}

void TEndingWin::EvTimer(UINT timerId) {
  if (timerId == kEndingTimer) Tick();
}

bool TEndingWin::EndWaitingScene() {
  if (!clickEnds_) return false;
  // Setting next_ as well drops the target of a pending delay. State 2 then fades out and closes
  // the window.
  state_ = next_ = 2;
  clickEnds_ = false;
  return true;
}

void TEndingWin::EvKeyDown(UINT key, UINT repeatCount, UINT flags) {
  if ((key == VK_RETURN || key == VK_ESCAPE) && EndWaitingScene()) return;
  TWindow::EvKeyDown(key, repeatCount, flags);
}

void TEndingWin::EvLButtonUp(UINT modKeys, const TPoint&) {
  if (EndWaitingScene()) return;
  if (modKeys & MK_CONTROL) {
    const int w = doorL_ ? doorL_->GetWidth() : 0;
    // With Ctrl held a click hurries the scene: the wait ends at the next tick, and the cases
    // below put the running movement at its end.
    if (state_ == 1) delay_ = 1;
    if (state_ == 6) offset_ = w;
    if (state_ == 7) offset_ = std::max(0, w * 3 / 2 - 8);
    // The next tick makes it 964, and 964 / 3 = 321 is past the limit of 320 that ends the scroll.
    if (state_ == 11) counter_ = 321 * 3;
    if (state_ == 15 || next_ == 15) {
      battleStage_ = 0;
      counter_ = 0;
      state_ = 16;
    }
    return;
  }
  // A plain click during the replay cuts the wait and moves a battle on by one stage; from the
  // castle stage it goes to the next record.
  if (next_ == 15 && state_ == 1) {
    delay_ = 0;
    if (battleStage_ > 0) {
      battleStep_ = 0;
      battleStage_ = battleStage_ >= 4 ? 0 : battleStage_ + 1;
    }
  }
}

void TEndingWin::EvSysCommand(UINT cmdType, const TPoint& point) {
  // Windows uses the low four bits of the command itself, so they are masked off before the
  // comparison.
  if ((cmdType & 0xFFF0) == SC_CLOSE) {
    CloseWindow(0);
    return;
  }
  TWindow::EvSysCommand(cmdType, point);
}

// Claims that erasing is done, which avoids a flash between frames; Paint fills the background
// itself when clear_ is set.
bool TEndingWin::EvEraseBkgnd(TDC&) { return true; }

void TEndingWin::Paint(TDC& dc, bool, TRect&) {
  if (state_ == 0 || !stage_) return;
  const TRect client = GetClientRect();
  if (clear_) {
    dc.FillRect(client, TColor(0, 0, 0));
    clear_ = false;
  }
  const int dx = (client.Width() - kStageW) / 2, dy = (client.Height() - kStageH) / 2;
  if (zoom_ >= 256) {
    stage_->Display(dc, 0, 0, kStageW - 1, kStageH - 1, dx, dy, dx + kStageW - 1, dy + kStageH - 1);
  } else {
    // At zoom_ 192 a cut of 480 by 355 pixels around (320, 237) is stretched over the whole stage.
    // The cut grows with zoom_, so the view draws back until 256 shows everything.
    const int sw = 2 * 320 * zoom_ / 256, sh = 2 * 237 * zoom_ / 256;
    const int sx = 320 - sw / 2, sy = 237 - sh / 2;
    stage_->Display(dc, sx, sy, sx + sw - 1, sy + sh - 1, dx, dy, dx + kStageW - 1, dy + kStageH - 1);
  }
  static const TFont f16(kFaceFixedGothic, 16, 0, 0, 0, FW_BOLD);
  static const TFont f20(kFaceFixedGothic, 20, 0, 0, 0, FW_BOLD);
  static const TFont v18((std::string("@") + kFaceFixedGothic).c_str(), 18, 0, 0, 0, FW_BOLD);
  dc.SetBkMode(TRANSPARENT);
  auto colour = [this](int grey) {
    const TColor c = text_colour(grey);
    // Texts are not drawn through the stage's palette, so the fade has to be applied to their
    // colour here.
    return TColor(c.Red() * bright_ / 1000, c.Green() * bright_ / 1000, c.Blue() * bright_ / 1000);
  };
  for (const Text& t : texts_) {
    if (t.letter) continue;
    dc.SelectObject(t.font == FONT_16 ? f16 : t.font == FONT_20 ? f20 : v18);
    dc.SetTextColor(colour(t.grey));
    dc.TextOut(dx + t.x, dy + t.y, t.text);
  }
  // The letter: three passes, each clipped to a narrower band and brighter.
  const int bands[3][2] = {{320, 400}, {322, 398}, {324, 396}};
  for (int pass = 0; pass < 3; ++pass) {
    bool any = false;
    for (const Text& t : texts_) any |= t.letter;
    if (!any) break;
    // Clipping can only get narrower, so the bands run from wide to narrow and the other texts are
    // written before this loop. The outer rows keep the darker greys, which softens the edges of
    // the scroll.
    dc.IntersectClipRect(TRect(dx, dy + bands[pass][0], dx + kStageW, dy + bands[pass][1]));
    dc.SelectObject(f20);
    dc.SetTextColor(colour(pass == 0 ? GREY0 : pass == 1 ? GREY1 : GREY3));
    for (const Text& t : texts_)
      if (t.letter) dc.TextOut(dx + t.x, dy + t.y, t.text);
  }
}

void run_ending(TWindow* parent, int mode) {
  TEndingWin win(parent);
  // Must precede Execute, since it chooses the state that the first tick works on. When the window
  // closes, the destructor of win stops the music and frees the pictures.
  win.SetMode(mode);
  win.Execute();
}
