// Static text.
#include "platform/static.h"

#include <string>

#include "platform/dialog.h"
#include "platform/gfx/gdi.h"
#include "platform/window_system.h"

TStatic::TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h, unsigned textLimit,
                 TModule* module)
    : TWindow(parent, text, module), textLimit_(textLimit) {
  Attr.Style = WS_CHILD | WS_VISIBLE | SS_LEFT;
  Attr.Id = id;
  Attr.X = x, Attr.Y = y, Attr.W = w, Attr.H = h;
  SetBkgndColor(TColor::FromPixel(chrome::kFace));
}

TStatic::TStatic(TWindow* parent, int resourceId, unsigned textLimit, TModule* module)
    : TStatic(parent, resourceId, nullptr, 0, 0, 0, 0, textLimit, module) {}

void TStatic::SetText(const char* text) {
  std::string t = text ? text : "";
  // The limit counts the closing zero, so 5 keeps at most 4 characters; 0 means no limit.
  if (textLimit_ > 0 && t.size() >= textLimit_) t.resize(textLimit_ - 1);
  SetCaption(t.c_str());
  Invalidate(true);
}

void TStatic::Paint(TDC& dc, bool, TRect&) {
  // The font set on the control comes first, then the parent dialog's, then the default.
  const TFont* font = font_;
  if (!font)
    if (auto* d = dynamic_cast<TDialog*>(GetParent())) font = &d->GetDialogFont();
  dc.SelectObject(font ? *font : TFont::Default());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(IsWindowEnabled() ? TColor::Black : TColor::Gray);
  const TRect c = GetClientRect();
  const std::string text = GetCaption();
  int y = 0;
  size_t start = 0;
  // The <= gives an empty text, or one that ends in a newline, its last empty line: for "a\n"
  // start reaches 2, the size, and then 3 ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const int w = dc.GetTextExtent(line).cx;
    const uint32_t align = Attr.Style & 0x3;
    const int x = align == SS_CENTER ? (c.Width() - w) / 2 : align == SS_RIGHT ? c.Width() - w : 0;
    dc.TextOut(x, y, line);
    // Measured on a letter, so an empty line moves down as well.
    y += dc.GetTextExtent("A").cy;
    start = end + 1;
  }
}
