// Inside the window kit: the open menu of a frame (its bar title, the popups
// shown below it and their selections), fed with every input event while it
// is open, and the drawing of menu bars and popups.
#pragma once
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/input.h"

class MenuLoop {
 public:
  // Starts with title `title` selected; open: its popup shows at once.
  static void Start(TFrameWindow& frame, int title, bool open);
  static MenuLoop* Active();
  static void EndActive();
  // Every input event while the menu is open; true when the menu took it.
  bool Input(const InputEvent& e);
  HWND Frame() const { return frame_; }
  int Title() const { return title_; }
  bool IsOpen() const { return !levels_.empty(); }
  // Chooses the highlighted item (the frame's Enter while a menu is open).
  void ChooseSelected();
  // Whether that Enter would choose a command now (a highlighted item that is
  // enabled and opens no popup).
  bool SelectedIsCommand() const;

  struct Level {
    TMenu* menu = nullptr;
    HWND popup = 0;
    int sel = -1;
  };
  const Level* LevelOf(HWND popup) const;

 private:
  MenuLoop() = default;
  TFrameWindow* FrameWindow() const;
  void OpenTitle(int title, bool selectFirst);
  void OpenSub(size_t level, bool selectFirst);
  void CloseFrom(size_t level);
  void Choose(size_t level, int item);
  void End();
  void Redraw();
  void Idle();
  bool Mouse(const InputEvent& e);
  bool Key(const InputEvent& e);
  void MoveSelection(size_t level, int step);
  // Where a screen point falls: a popup level and item, or a bar title.
  bool HitPopup(TPoint p, size_t& level, int& item) const;
  int HitTitle(TPoint p) const;

  HWND frame_ = 0;
  int title_ = -1;
  std::vector<Level> levels_;
  HWND restoreCapture_ = 0;
};

namespace menudraw {
inline constexpr int kBarHeight = 19;
inline constexpr int kItemHeight = 18;
inline constexpr int kSeparatorHeight = 8;
inline constexpr int kTitlePad = 7;
inline constexpr int kPopupMargin = 18;  // left (check mark) and right (arrow)
// Titles of the bar: x ranges in window coordinates of the frame.
std::vector<TRect> TitleRects(const TFrameWindow& frame);
void DrawBar(TFrameWindow& frame);
// Size and item rectangles (client coordinates) of a popup of this menu.
TSize PopupClientSize(const TMenu& menu);
TRect ItemRect(const TMenu& menu, int item);
void DrawPopup(Surface& s, const TRect& client, const TMenu& menu, int sel);
}  // namespace menudraw
