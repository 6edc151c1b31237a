// Tooltips: a small yellow box with a text that shows when the pointer rests on
// a tool: a rectangle of a window's client area, or a whole control. The
// window relays its mouse messages (RelayEvent, from its PreProcessMsg); after
// the initial delay the tip shows below the pointer, and it goes on a press,
// when the pointer leaves the tool, or after the pop-up time.
#pragma once
#include <string>
#include <vector>

#include "platform/window.h"

inline constexpr UINT TTDT_AUTOMATIC = 0;
inline constexpr UINT TTDT_RESHOW = 1;
inline constexpr UINT TTDT_AUTOPOP = 2;
inline constexpr UINT TTDT_INITIAL = 3;
inline constexpr UINT TTF_IDISHWND = 0x0001;

struct TToolInfo {
  HWND hwnd = 0;      // the window the tool belongs to
  UINT uId = 0;       // tool id, or the control's handle with TTF_IDISHWND
  UINT uFlags = 0;
  TRect rect;         // client coordinates of hwnd (rectangle tools)
  std::string text;   // Shift-JIS
  TToolInfo() = default;
  // A rectangle of a window.
  TToolInfo(HWND window, const TRect& r, UINT toolId, const char* txt = nullptr)
      : hwnd(window), uId(toolId), rect(r), text(txt ? txt : "") {}
  // A whole control.
  TToolInfo(HWND window, HWND control, const char* txt = nullptr)
      : hwnd(window), uId(control), uFlags(TTF_IDISHWND), text(txt ? txt : "") {}
};

class TTooltip : public TWindow {
 public:
  // Made with its parent's window (it is created when the parent is).
  explicit TTooltip(TWindow* parent, bool alwaysTip = true, TModule* module = nullptr);

  bool AddTool(const TToolInfo& info);
  void DeleteTool(const TToolInfo& info);
  bool GetToolInfo(TToolInfo& info) const;  // by hwnd and uId
  int GetToolCount() const { return int(tools_.size()); }
  void UpdateTipText(const TToolInfo& info);
  void RelayEvent(MSG& msg);
  void SetDelayTime(UINT which, int ms);
  void Activate(bool on = true);
  // The text shown now (empty when hidden).
  std::string ShownText() const { return IsWindowVisible() ? shown_ : std::string(); }

  bool CreatedWithParent() const override { return true; }
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  void EvTimer(UINT timerId) override;

 private:
  int ToolAt(HWND hwnd, TPoint client) const;
  bool PointerOnTool(int tool) const;
  void Hide();
  void ShowTip();
  std::vector<TToolInfo> tools_;
  int current_ = -1;  // the tool under the pointer
  bool pressed_ = false;  // a press hid the tip: it waits for another tool
  bool active_ = true;
  uint32_t initial_ = 500, autopop_ = 5000, reshow_ = 100;
  uint32_t lastHidden_ = 0;
  uint32_t popDue_ = 0;
  bool wasShown_ = false;
  std::string shown_;
};
