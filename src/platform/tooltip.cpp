// Tooltips.
#include "platform/tooltip.h"

#include <algorithm>

#include "platform/gfx/gdi.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/window_system.h"

namespace {
constexpr UINT kShowTimer = 1, kPopTimer = 2;
constexpr uint32_t kTipFill = 0xFFFFE1;  // the pale yellow of tips
constexpr int kPad = 2;
constexpr int kBelowPointer = 20;

const TFont& TipFont() {
  static const TFont font(kFaceFixedGothic, 12);
  return font;
}

// A control's tool and a rectangle tool never match, whatever their numbers.
bool SameTool(const TToolInfo& a, const TToolInfo& b) {
  return a.hwnd == b.hwnd && a.uId == b.uId && (a.uFlags & TTF_IDISHWND) == (b.uFlags & TTF_IDISHWND);
}
}  // namespace

TTooltip::TTooltip(TWindow* parent, bool, TModule* module) : TWindow(parent, nullptr, module) {
  Attr.Style = WS_POPUP | WS_BORDER;
  Attr.ExStyle = WS_EX_TOPMOST | WS_EX_TRANSPARENT;
  Attr.W = Attr.H = 1;
  SetBkgndColor(TColor::FromPixel(kTipFill));
}

bool TTooltip::AddTool(const TToolInfo& info) {
  // Removing a matching tool first makes a repeated add a replacement, so no two entries match
  // under SameTool.
  DeleteTool(info);
  tools_.push_back(info);
  return true;
}

void TTooltip::DeleteTool(const TToolInfo& info) {
  for (size_t i = 0; i < tools_.size(); ++i)
    if (SameTool(tools_[i], info)) {
      // `current_` is an index into `tools_` and must follow the erase: with 3 current, deleting
      // tool 1 makes it 2. Deleting the current tool takes its tip down.
      if (current_ == int(i)) Hide(), current_ = -1;
      else if (current_ > int(i)) --current_;
      tools_.erase(tools_.begin() + long(i));
      return;
    }
}

bool TTooltip::GetToolInfo(TToolInfo& info) const {
  for (const TToolInfo& t : tools_)
    if (SameTool(t, info)) {
      info = t;
      return true;
    }
  return false;
}

void TTooltip::UpdateTipText(const TToolInfo& info) {
  for (TToolInfo& t : tools_)
    if (SameTool(t, info)) t.text = info.text;
}

void TTooltip::SetDelayTime(UINT which, int ms) {
  const uint32_t d = uint32_t(std::max(ms, 1));
  switch (which) {
    // The other two delays follow from the one given: 500 yields a pop-up time of 5000 and a
    // reshow of 100, the same as the defaults.
    case TTDT_AUTOMATIC: initial_ = d, autopop_ = d * 10, reshow_ = std::max<uint32_t>(d / 5, 1); break;
    case TTDT_INITIAL: initial_ = d; break;
    case TTDT_AUTOPOP: autopop_ = d; break;
    case TTDT_RESHOW: reshow_ = d; break;
    default: break;
  }
}

void TTooltip::Activate(bool on) {
  active_ = on;
  if (!on) Hide();
}

// Gives the index of the first match, or -1. `client` is in the coordinates of `hwnd`, so the
// second search maps it to the parent before testing the parent's rectangles.
int TTooltip::ToolAt(HWND hwnd, TPoint client) const {
  for (size_t i = 0; i < tools_.size(); ++i) {
    const TToolInfo& t = tools_[i];
    if ((t.uFlags & TTF_IDISHWND) ? t.uId == hwnd : (t.hwnd == hwnd && t.rect.Contains(client))) return int(i);
  }
  // A point on a control whose tool is a rectangle of its parent.
  if (TWindow* w = TWindow::FromHandle(hwnd); w && w->IsChild() && w->GetParent()) {
    const TPoint p = w->GetParent()->MapToClient(w->MapToScreen(client));
    for (size_t i = 0; i < tools_.size(); ++i)
      if (!(tools_[i].uFlags & TTF_IDISHWND) && tools_[i].hwnd == w->GetParent()->GetHandle() &&
          tools_[i].rect.Contains(p))
        return int(i);
  }
  return -1;
}

bool TTooltip::PointerOnTool(int tool) const {
  if (tool < 0 || tool >= int(tools_.size())) return false;
  const TToolInfo& t = tools_[size_t(tool)];
  // Asks for the pointer's place now, not that of a message, since the timers call this when no
  // mouse message has come.
  const TPoint p = GetCursorPos();
  if (t.uFlags & TTF_IDISHWND) {
    TWindow* c = TWindow::FromHandle(t.uId);
    return c && c->IsWindowVisible() && c->GetWindowRect().Contains(p);
  }
  TWindow* w = TWindow::FromHandle(t.hwnd);
  return w && w->IsWindowVisible() && t.rect.Contains(w->MapToClient(p));
}

void TTooltip::RelayEvent(MSG& msg) {
  if (!IsWindow() || !active_) return;
  switch (msg.message) {
    case WM_MOUSEMOVE: {
      const int tool = ToolAt(msg.hwnd, PointFromLParam(msg.lParam));
      // Moves within one tool change nothing, so the delay runs from entering the tool and is not
      // restarted by each move.
      if (tool == current_) return;
      // Worked out before Hide, which changes both the visibility and `lastHidden_`. With a reshow
      // of 100, a tip gone for less than 500 ms lets the next one come after the short delay.
      const bool recentlyShown = IsWindowVisible() || (wasShown_ && GetTickCount() - lastHidden_ < reshow_ * 5);
      Hide();
      current_ = tool;
      pressed_ = false;
      if (tool >= 0) SetTimer(kShowTimer, recentlyShown ? reshow_ : initial_);
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      Hide();
      wasShown_ = false;
      pressed_ = true;
      // Remembering the pressed tool makes later moves on it return early above, so the tip stays
      // away until the pointer enters another tool or leaves all of them.
      current_ = ToolAt(msg.hwnd, PointFromLParam(msg.lParam));
      return;
    default: return;
  }
}

void TTooltip::Hide() {
  KillTimer(kShowTimer);
  KillTimer(kPopTimer);
  if (IsWindow() && IsWindowVisible()) {
    ShowWindow(SW_HIDE);
    lastHidden_ = GetTickCount();
  }
}

void TTooltip::ShowTip() {
  // The pointer may have left or a button gone down since the timer was set, so both are checked
  // again.
  if (current_ < 0 || pressed_ || !PointerOnTool(current_)) return;
  shown_ = tools_[size_t(current_)].text;
  if (shown_.empty()) return;
  // A one-pixel surface is enough, as the context only measures text here.
  Surface scratch(1, 1);
  TDC measure(scratch);
  measure.SelectObject(TipFont());
  const TSize text = measure.GetTextExtent(shown_);
  // Padding on both sides and 2 more: a text of 60 by 12 gives a tip of 66 by 18.
  const TSize size{text.cx + 2 * kPad + 2, text.cy + 2 * kPad + 2};
  const TSize screen = ScreenSize();
  const TPoint p = GetCursorPos();
  // The max keeps the upper bound from falling below 0, which std::clamp requires, when the tip is
  // wider than the screen.
  const int x = std::clamp(p.x, 0, std::max(0, screen.cx - size.cx));
  int y = p.y + kBelowPointer;
  // Without room below, the tip goes above the pointer.
  if (y + size.cy > screen.cy) y = p.y - size.cy - 2;
  MoveWindow(x, y, size.cx, size.cy);
  SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate(true);
  wasShown_ = true;
  // This timer repeats as a check on the pointer and the deadline; it is not the pop-up time
  // itself.
  SetTimer(kPopTimer, 100);
}

void TTooltip::EvTimer(UINT timerId) {
  if (timerId == kShowTimer) {
    KillTimer(kShowTimer);
    ShowTip();
    // The deadline is compared by signed difference, so it also holds when the 32-bit tick count
    // wraps past zero.
    popDue_ = GetTickCount() + autopop_;
  } else if (timerId == kPopTimer) {
    // Gone when the pointer has left the tool or the time is up.
    if (!PointerOnTool(current_) || int32_t(GetTickCount() - popDue_) >= 0) {
      Hide();
      // With no current tool, coming back to the same one counts as entering it and starts the
      // delay again.
      if (!PointerOnTool(current_)) current_ = -1;
      else pressed_ = true;  // shown long enough: not again until another tool
    }
  }
}

void TTooltip::Paint(TDC& dc, bool, TRect&) {
  dc.SelectObject(TipFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(TColor::Black);
  dc.TextOut(kPad, kPad, shown_);
}
