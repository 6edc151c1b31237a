// Message boxes.
#include "platform/msgbox.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/button.h"
#include "platform/gfx/gdi.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "platform/window_system.h"

namespace {
// Layout of a box, in pixels of its client area.
constexpr int kMargin = 12;
// Side of the square icon. With an icon the text starts at x = 12 + 32 + 12 = 56, without one at
// 12.
constexpr int kIcon = 32;
constexpr int kButtonMinW = 75, kButtonH = 23, kButtonGap = 6;
constexpr int kLineGap = 2;

// The id serves both as the button's id and as the result of MessageBox.
struct Choice {
  int id;
  const char* text;
};

// List order is button order from left to right; the default button is an index into it. The mask
// drops the icon and default bits: 0x0024 & 0x000F = 4 gives yes and no. A type not listed gets a
// lone OK.
std::vector<Choice> ChoicesFor(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}};
    case MB_YESNOCANCEL: return {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}, {IDCANCEL, "キャンセル"}};
    case MB_YESNO: return {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}};
    default: return {{IDOK, "OK"}};
  }
}

// Gives at least one line, even for null. Dropping \r makes both newline styles equal, and a final
// newline adds an empty line: "a\r\nb\n" gives "a", "b" and "".
std::vector<std::string> SplitLines(const char* text) {
  std::vector<std::string> lines(1);
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '\r') continue;
    if (*p == '\n')
      lines.emplace_back();
    else
      lines.back() += *p;
  }
  return lines;
}

// The constructor works out the whole layout from the text and buttons; MessageBox then runs the
// box until Answer ends it. Buttons, keys, the close box and AnswerMessageBox all go through
// Answer, which ignores an id that has no button.
class TMessageBoxWindow : public TWindow {
 public:
  TMessageBoxWindow(TWindow* owner, const char* text, const char* caption, UINT type)
      : TWindow(nullptr, caption ? caption : "エラー"), lines_(SplitLines(text)), type_(type),
        choices_(ChoicesFor(type)) {
    // The owner is not the box's parent: the box lives on the caller's stack
    // and must not be deleted with the owner's children.
    (void)owner;
    Attr.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    SetBkgndColor(TColor::FromPixel(chrome::kFace));
    const TFont& font = TFont::Default();
    TScreenMeasure measure;
    int textW = 0;
    for (auto& l : lines_) textW = std::max(textW, measure.Width(l));
    lineH_ = font.GetHeight() + kLineGap;
    // The gap after the last line is taken off again: 3 lines of an 16-pixel font give 3 * 18 - 2
    // = 52.
    const int textH = int(lines_.size()) * lineH_ - kLineGap;
    const bool icon = (type & MB_ICONMASK) != 0;
    const int textX = icon ? kMargin + kIcon + kMargin : kMargin;
    const int contentH = std::max(icon ? kIcon : 0, textH);
    // Centres text shorter than the icon beside it: one 16-pixel line gives 12 + (32 - 16) / 2 =
    // 20. Taller text starts at the margin.
    textTop_ = kMargin + (contentH - textH) / 2;
    textX_ = textX;
    int buttonW = kButtonMinW;
    // All buttons share the width of the widest label plus 16 pixels, but never less than the
    // minimum.
    for (auto& c : choices_) buttonW = std::max(buttonW, measure.Width(c.text) + 16);
    const int n = int(choices_.size());
    // Two buttons of 75 make a row of 156, so the client area is at least 156 + 24 = 180 wide.
    const int rowW = n * buttonW + (n - 1) * kButtonGap;
    const int clientW = std::max(textX + textW + kMargin, rowW + 2 * kMargin);
    const int buttonsY = kMargin + contentH + kMargin;
    const int clientH = buttonsY + kButtonH + kMargin;
    const TSize size = WindowSizeForClient({clientW, clientH});
    const TSize screen = ScreenSize();
    Attr.W = size.cx, Attr.H = size.cy;
    Attr.X = screen.cx / 2 - size.cx / 2, Attr.Y = screen.cy / 2 - size.cy / 2;
    int def = 0;
    if (type & MB_DEFBUTTON2) def = 1;
    if (type & MB_DEFBUTTON3) def = 2;
    // Limits the index to the buttons there are: MB_DEFBUTTON3 on a yes/no box picks the second,
    // no.
    def_ = std::min(def, n - 1);
    int x = (clientW - rowW) / 2;
    for (int i = 0; i < n; ++i, x += buttonW + kButtonGap)
      buttons_.push_back(new TButton(this, choices_[size_t(i)].id, choices_[size_t(i)].text, x, buttonsY, buttonW,
                                     kButtonH, i == def_));
  }

  bool Has(int id) const {
    return std::any_of(choices_.begin(), choices_.end(), [id](const Choice& c) { return c.id == id; });
  }
  void Answer(int id) {
    if (Has(id)) EndModal(this, id);
  }
  // The answer of Escape and of the close box: cancel where there is one, OK
  // for a box with only OK; a yes/no box does not close that way.
  int CancelAnswer() const {
    if (Has(IDCANCEL)) return IDCANCEL;
    if (choices_.size() == 1) return IDOK;
    return 0;
  }
  int DefaultAnswer() const { return choices_[size_t(def_)].id; }
  // The answer of a box closed from outside: the cautious one (cancel, no).
  int CautiousAnswer() const { return CancelAnswer() ? CancelAnswer() : choices_.back().id; }

  void SetupWindow() override {
    TWindow::SetupWindow();
    if (!buttons_.empty()) buttons_[size_t(def_)]->SetFocus();
  }

  bool PreProcessMsg(MSG& msg) override {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    if (msg.wParam == VK_RETURN) {
      TWindow* f = GetFocus();
      // Enter answers with the focused button if it belongs to this box, otherwise with the
      // default one.
      Answer(f && f->GetParent() == this ? f->GetId() : DefaultAnswer());
      return true;
    }
    if (msg.wParam == VK_ESCAPE) {
      // 0 means the box cannot be cancelled; Escape is then swallowed without an answer.
      if (int a = CancelAnswer()) Answer(a);
      return true;
    }
    // The comma operator gives the answer first and then returns true, which marks the key as
    // used.
    if (msg.wParam == 'Y' && Has(IDYES)) return Answer(IDYES), true;
    if (msg.wParam == 'N' && Has(IDNO)) return Answer(IDNO), true;
    return false;
  }

  LRESULT EvCommand(UINT id, HWND, UINT notify) override {
    if (notify == BN_CLICKED) Answer(int(id));
    return 0;
  }

  void EvClose() override {
    if (int a = CancelAnswer()) Answer(a);
  }

  void Paint(TDC& dc, bool, TRect&) override {
    dc.SelectObject(TFont::Default());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(TColor::Black);
    for (size_t i = 0; i < lines_.size(); ++i) dc.TextOut(textX_, textTop_ + int(i) * lineH_, lines_[i]);
    if (type_ & MB_ICONMASK) DrawIcon(dc, kMargin, kMargin);
  }


 private:
  // Measures text in the default font.
  struct TScreenMeasure {
    // A one-pixel surface is enough, as the DC on it only measures. It must be declared before dc,
    // which is built from it.
    Surface s{1, 1};
    TDC dc{s};
    int Width(const std::string& t) {
      dc.SelectObject(TFont::Default());
      return dc.GetTextExtent(t).cx;
    }
  };

  // The four icons of the era: stop, question, warning, information.
  void DrawIcon(TDC& dc, int x0, int y0) {
    const UINT icon = type_ & MB_ICONMASK;
    // 15.5, the point between pixels 15 and 16, keeps the shapes symmetrical in 32 pixels.
    const double c = (kIcon - 1) / 2.0;
    for (int y = 0; y < kIcon; ++y)
      for (int x = 0; x < kIcon; ++x) {
        const double dx = x - c, dy = y - c, d2 = dx * dx + dy * dy;
        TColor col;
        bool put = false;
        if (icon == MB_ICONEXCLAMATION) {
          // A yellow triangle with a black edge.
          const double half = (y + 1) * 0.5;
          // The triangle widens downwards, from 4 pixels in row 2 to all 32 in row 30. Rows 29 and
          // 30 form its black base.
          if (y >= 2 && std::abs(dx) <= half && y <= kIcon - 2) {
            put = true;
            col = (std::abs(dx) > half - 1.5 || y > kIcon - 4) ? TColor::Black : TColor(255, 255, 0);
          }
        } else if (d2 <= c * c) {
          put = true;
          // The rim is the outer 1.2 pixels of the disc; comparing squares avoids a root per
          // pixel.
          const bool edge = d2 > (c - 1.2) * (c - 1.2);
          if (icon == MB_ICONHAND)
            col = edge ? TColor(128, 0, 0) : TColor(255, 0, 0);
          else if (icon == MB_ICONQUESTION)
            col = edge ? TColor::Black : TColor::White;
          else
            col = edge ? TColor::Black : TColor::White;
        }
        if (put) dc.SetPixel(x0 + x, y0 + y, col);
      }
    // The mark inside.
    TFont mark(kFaceFixedGothic, 20, 0, 0, 0, FW_BOLD);
    dc.SelectObject(mark);
    const char* glyph = icon == MB_ICONHAND ? "X" : icon == MB_ICONQUESTION ? "?" : icon == MB_ICONEXCLAMATION ? "!" : "i";
    dc.SetTextColor(icon == MB_ICONHAND ? TColor::White : icon == MB_ICONINFORMATION ? TColor(0, 0, 255) : TColor::Black);
    const TSize e = dc.GetTextExtent(glyph);
    dc.TextOut(x0 + (kIcon - e.cx) / 2, y0 + (kIcon - e.cy) / 2 + (icon == MB_ICONEXCLAMATION ? 3 : 0), glyph);
    // mark lasts only until this function returns, so the default font is selected again.
    dc.SelectObject(TFont::Default());
  }

  std::vector<std::string> lines_;
  UINT type_;
  std::vector<Choice> choices_;
  std::vector<TButton*> buttons_;
  // Index into both choices_ and buttons_, which run in the same order.
  int def_ = 0;
  int lineH_ = 16, textTop_ = 0, textX_ = 0;
};

// The boxes now waiting for an answer, innermost last. They live on the stack of MessageBox, so a
// pointer is valid only between its push and pop there.
std::vector<TMessageBoxWindow*>& OpenBoxes() {
  static std::vector<TMessageBoxWindow*> boxes;
  return boxes;
}
}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  TWindow* ownerWindow = TWindow::FromHandle(owner);
  TWindow* ownerTop = ownerWindow ? ownerWindow->GetTopLevel() : nullptr;
  TMessageBoxWindow box(ownerTop, text, caption, type);
  if (!box.Create()) return 0;
  // An owner that was already disabled, say by an outer box, is neither touched now nor enabled at
  // the end.
  const bool reenable = ownerTop && ownerTop->IsWindowEnabled();
  if (reenable) ownerTop->EnableWindow(false);
  OpenBoxes().push_back(&box);
  box.UpdateWindow();
  // The box is already in OpenBoxes here, so AnswerMessageBox can find it from this call on.
  CurrentBackend().MessageBoxOpened(box.GetHandle(), box.GetCaption(), text ? text : "", type);
  // The owner may be shut while the box stands (the help, which takes part in
  // every wait): it is found again by its handle.
  const HWND ownerHandle = ownerTop ? ownerTop->GetHandle() : 0;
  int r = RunModalLoop(&box, false, true);
  OpenBoxes().pop_back();
  // Button ids start at 1, so 0 or less means that the loop ended without an answer.
  if (r <= 0) r = box.CautiousAnswer();
  box.Destroy();
  if (TWindow* o = TWindow::FromHandle(ownerHandle); reenable && o) {
    o->EnableWindow(true);
    o->SetActiveWindow();
  }
  return r;
}

// Returns false when no open box has this handle or when that box lacks a button with this id.
bool AnswerMessageBox(HWND h, int id) {
  for (TMessageBoxWindow* b : OpenBoxes())
    if (b->GetHandle() == h && b->Has(id)) {
      b->Answer(id);
      return true;
    }
  return false;
}

HWND OpenMessageBox() { return OpenBoxes().empty() ? 0 : OpenBoxes().back()->GetHandle(); }
