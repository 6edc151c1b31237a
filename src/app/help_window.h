// The in-game help: a window that shows the help text of the data root,
// ".\HELP\ORVANE.TXT" (Shift-JIS lines). A line "@N" marks where the help on
// command N begins; it is not shown.
#pragma once
#include <string>
#include <vector>

#include "platform/frame.h"

inline constexpr const char* HELP_FILE = ".\\HELP\\ORVANE.TXT";
inline constexpr const char* HELP_TITLE = "ヘルプ";

struct HelpText {
  std::vector<std::string> lines;        // the lines shown
  std::vector<std::pair<unsigned, int>> marks;  // command id -> first line of its help
  // The first line of the help on a command (0 when it has none).
  int LineOf(unsigned command) const;
};
// The help text from the bytes of the help file.
HelpText parse_help(const std::string& bytes);
// Reads the help file from the data root only; false when it is not there.
bool read_help(HelpText& out);

// The help window: the lines from the top line on, scrolled with the arrow
// keys, Page Up / Page Down, Home and End. Escape and the close box close it
// as close_help does: the window is deleted (HelpWin goes back to null), so
// the next show_help makes it again. Opened over a box, a dialog or any other
// wait of the game, it takes part in that wait: it scrolls and closes there,
// and the window beneath is answered once it has closed.
class HelpWindow : public TFrameWindow {
 public:
  HelpWindow(TWindow* parent, HelpText text, int firstLine);
  ~HelpWindow() override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  void EvKeyDown(UINT key, UINT repeatCount, UINT flags) override;
  void EvClose() override;
  bool JoinsModalLoops() const override { return true; }
  void ScrollTo(int line);
  int TopLine() const { return top_; }
  int VisibleLines() const;

 private:
  HelpText text_;
  int top_ = 0;
};

// The one help window (null while none is open).
extern HelpWindow* HelpWin;
// Opens the help (or brings it forward) at the help on the command, 0 for the
// start. False when there is no help file.
bool show_help(TWindow* owner, unsigned command = 0);
// Closes the help window when it is open.
void close_help();
