/*
 * Reads the help file, shows it in a single scrolling window and closes it again. HelpWin ties the
 * parts together: the constructor sets it, the destructor clears it, and show_help looks at it to
 * choose between scrolling the open window and making a new one. The window is made with new and
 * deletes itself on Escape or the close box.
 */
#include "app/help_window.h"

#include <algorithm>
#include <cstdlib>

#include "platform/files.h"
#include "platform/gfx/gdi.h"
#include "platform/platform.h"
#include "ui/ui_hooks.h"

HelpWindow* HelpWin = nullptr;

namespace {
constexpr TSize kClient{640, 400};
constexpr int kMarginX = 8, kMarginY = 4;
constexpr int kLineHeight = 18;
constexpr TColor kInk{0, 0, 0};
constexpr TColor kPaper{255, 255, 240};
constexpr size_t kHelpLimit = 256 * 1024;
}  // namespace

bool read_help(HelpText& out) {
  // Only the data root: the help is part of the game, never a file of the user's.
  const auto parts = files_detail::SplitGamePath(HELP_FILE);
  if (!parts) return false;
  const auto file = files_detail::ResolveIn(DataRoot(), *parts);
  if (!file) return false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(*file, ec);
  // Checked before the buffer is allocated, so a file above 262144 bytes is refused unread.
  if (ec || size > kHelpLimit) return false;
  std::FILE* f = std::fopen(file->c_str(), "rb");
  if (!f) return false;
  std::string bytes(size, '\0');
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  // fread may give fewer bytes than the size asked for; this drops the unfilled zeros.
  bytes.resize(got);
  out = parse_help(bytes);
  return true;
}

HelpWindow::HelpWindow(TWindow* parent, HelpText text, int firstLine)
    : TFrameWindow(parent, HELP_TITLE), text_(std::move(text)) {
  Attr.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
  // Centred on the screen, but never over the owner's caption and menu bar, so
  // that the menu is still reached while the help is open; on a screen too
  // small for the whole page the window is cut to fit.
  const TSize size = WindowSizeForClient(kClient);
  const TSize screen = ScreenSize();
  const int top = parent ? std::clamp(parent->MapToScreen(TPoint(0, 0)).y, 0, screen.cy) : 0;
  Attr.W = std::min(size.cx, screen.cx), Attr.H = std::min(size.cy, screen.cy - top);
  Attr.X = (screen.cx - Attr.W) / 2;
  // With a screen height of 768, a window height of 430 and top at 200, the centred 169 becomes
  // 200. The height was cut to fit below top, so the upper bound cannot fall under the lower one,
  // which clamp requires.
  Attr.Y = std::clamp((screen.cy - Attr.H) / 2, top, screen.cy - Attr.H);
  SetBkgndColor(kPaper);
  top_ = firstLine;
  HelpWin = this;
}

HelpWindow::~HelpWindow() {
  // A window that HelpWin no longer points to leaves the pointer alone.
  if (HelpWin == this) HelpWin = nullptr;
}

// Counts whole lines only: a client height of 400 gives (400 - 8) / 18 = 21.
int HelpWindow::VisibleLines() const { return (GetClientRect().Height() - 2 * kMarginY) / kLineHeight; }

void HelpWindow::ScrollTo(int line) {
  // With 50 lines and 21 visible the last top line is 29; a text shorter than the page stays at 0.
  const int last = std::max(0, int(text_.lines.size()) - VisibleLines());
  top_ = std::clamp(line, 0, last);
  Invalidate(true);
}

void HelpWindow::Paint(TDC& dc, bool, TRect&) {
  dc.SelectObject(GameFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kInk);
  const int n = VisibleLines();
  for (int i = 0; i < n && top_ + i < int(text_.lines.size()); ++i)
    dc.TextOut(kMarginX, kMarginY + i * kLineHeight, text_.lines[size_t(top_ + i)]);
}

void HelpWindow::EvKeyDown(UINT key, UINT repeatCount, UINT flags) {
  // One line of the old page stays in view, and the step is at least 1 in a very low window.
  const int page = std::max(1, VisibleLines() - 1);
  switch (key) {
    case VK_UP: ScrollTo(top_ - 1); break;
    case VK_DOWN: ScrollTo(top_ + 1); break;
    case VK_PRIOR: ScrollTo(top_ - page); break;
    case VK_NEXT: ScrollTo(top_ + page); break;
    case VK_HOME: ScrollTo(0); break;
    case VK_END: ScrollTo(int(text_.lines.size())); break;
    // The object is gone after this, so nothing below may touch a member.
    case VK_ESCAPE: delete this; break;
    default: TFrameWindow::EvKeyDown(key, repeatCount, flags);
  }
}

void HelpWindow::EvClose() { delete this; }

bool show_help(TWindow* owner, unsigned command) {
  HelpText text;
  if (!read_help(text)) return false;
  const int line = text.LineOf(command);
  // An open window keeps the text it has; the text just read serves only to find the line.
  if (HelpWin) {
    HelpWin->ScrollTo(line);
    HelpWin->BringWindowToTop();
    HelpWin->SetActiveWindow();
    return true;
  }
  auto* w = new HelpWindow(owner, std::move(text), line);
  if (!w->Create()) {
    // The destructor also sets HelpWin back to null, so the next call starts afresh.
    delete w;
    return false;
  }
  return true;
}

void close_help() { delete HelpWin; }
