// Menu bars and popups in the Windows 95 look: grey face, navy highlight,
// greyed items etched, check marks, arrows to nested popups, underlined
// mnemonics and a right-hand column after a tab.
#include <algorithm>

#include "platform/gfx/gdi.h"
#include "platform/menu_loop.h"
#include "platform/window_system.h"

namespace menudraw {
namespace {
const TFont& MenuFont() {
  // Measuring and drawing share this one font; the title and popup sizes fit the text only as long
  // as both use it.
  static const TFont font(kFaceFixedGothic, 12);
  return font;
}

struct Label {
  std::string left, right;  // without the '&'
  int mark = -1;            // byte index of the mnemonic in left
};

// Splits a menu text at its first tab and takes out the '&' marks. "E&xit\tAlt+F4" gives left
// "Exit", right "Alt+F4" and mark 1. A doubled '&' becomes a plain one without a mark, a single
// '&' at the very end stays as text, and if several letters are marked on the left the last one
// counts.
Label Split(const std::string& text) {
  Label l;
  std::string* out = &l.left;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = uint8_t(text[i]);
    if (c == '\t' && out == &l.left) {
      out = &l.right;
      continue;
    }
    // A double-byte character is copied as a pair, so its second byte is not tested as a tab or
    // '&'. A lead byte at the end of the text is copied alone.
    if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < text.size()) {
      *out += text[i];
      *out += text[++i];
      continue;
    }
    if (c == '&' && i + 1 < text.size()) {
      // Taken before the letter is appended, so the length so far is the letter's index.
      if (text[i + 1] != '&' && out == &l.left) l.mark = int(l.left.size());
      *out += text[++i];
      continue;
    }
    *out += text[i];
  }
  return l;
}

int TextWidth(const std::string& s) {
  // A one-pixel surface kept for good, only so that there is a device context to measure with
  // before any target exists.
  static Surface scratch(1, 1);
  TDC dc(scratch);
  dc.SelectObject(MenuFont());
  return dc.GetTextExtent(s).cx;
}

// Text with its mnemonic underlined.
void Text(TDC& dc, int x, int y, const Label& l, TColor colour, int rightX) {
  dc.SetTextColor(colour);
  dc.TextOut(x, y, l.left);
  const int h = MenuFont().GetHeight();
  if (l.mark >= 0 && l.mark < int(l.left.size())) {
    // The underline starts after the width of the text before the mnemonic, and lies in the pixel
    // row just below the text height.
    const int ux = x + dc.GetTextExtent(l.left.substr(0, size_t(l.mark))).cx;
    const int uw = dc.GetTextExtent(l.left.substr(size_t(l.mark), 1)).cx;
    dc.FillRect(TRect(ux, y + h, ux + uw, y + h + 1), colour);
  }
  if (!l.right.empty()) dc.TextOut(rightX - TextWidth(l.right), y, l.right);
}

// Greyed text: white one pixel down-right under grey.
void Label3D(TDC& dc, int x, int y, const Label& l, bool greyed, TColor colour, int rightX) {
  if (greyed) {
    // The white copy goes first, or it would cover the grey one. The right edge moves by a pixel
    // too, so the right-hand part is etched the same way.
    Text(dc, x + 1, y + 1, l, TColor::White, rightX + 1);
    Text(dc, x, y, l, TColor::Gray, rightX);
  } else {
    Text(dc, x, y, l, colour, rightX);
  }
}

void CheckMark(Surface& s, int x, int y, uint32_t colour) {
  // A tick: down-right three pixels, then up-right four, two pixels thick.
  const int pts[7][2] = {{0, 2}, {1, 3}, {2, 4}, {3, 3}, {4, 2}, {5, 1}, {6, 0}};
  // Each point starts a column one pixel wide and three high, so the tick takes up 7 by 7 pixels
  // from x, y.
  for (const auto& p : pts) {
    chrome::Fill(s, {x + p[0], y + p[1], x + p[0] + 1, y + p[1] + 3}, colour);
  }
}

void SubArrow(Surface& s, int x, int y, uint32_t colour) {
  // The columns are 7, 5, 3 and 1 pixels high, which makes a triangle pointing right.
  for (int i = 0; i < 4; ++i) chrome::Fill(s, {x + i, y + i, x + i + 1, y + 7 - i}, colour);
}
}  // namespace

// One rectangle for each item of the bar, in window coordinates and in item order; DrawBar uses
// the same index for both lists. Without a menu the list is empty.
std::vector<TRect> TitleRects(const TFrameWindow& frame) {
  std::vector<TRect> out;
  const TMenu* menu = frame.GetMenu();
  if (!menu) return out;
  const TRect c = frame.ClientRectInWindow();
  const int top = c.top - frame.MenuBarHeight();
  int x = chrome::FrameThickness(frame.Attr.Style);
  for (const TMenu::Item& item : menu->Items()) {
    const int w = TextWidth(Split(item.text).left) + 2 * kTitlePad;
    out.push_back({x, top + 1, x + w, top + kBarHeight - 1});
    x += w;
  }
  return out;
}

void DrawBar(TFrameWindow& frame) {
  Surface& s = frame.GetSurface();
  const TMenu* menu = frame.GetMenu();
  if (!menu || s.width == 0) return;
  const TRect c = frame.ClientRectInWindow();
  const int t = chrome::FrameThickness(frame.Attr.Style);
  const TRect bar{t, c.top - frame.MenuBarHeight(), frame.Attr.W - t, c.top};
  chrome::Fill(s, bar, chrome::kFace);
  MenuLoop* loop = MenuLoop::Active();
  // A menu loop running for another frame must not mark a title here; -1 matches no index.
  const int sel = loop && loop->Frame() == frame.GetHandle() ? loop->Title() : -1;
  const std::vector<TRect> titles = TitleRects(frame);
  TDC dc(s, {0, 0}, bar);
  dc.SelectObject(MenuFont());
  dc.SetBkMode(TRANSPARENT);
  for (size_t i = 0; i < titles.size(); ++i) {
    const TRect r = titles[i];
    if (int(i) == sel) chrome::Bevel(s, r, !loop->IsOpen(), false);
    // The title of an open popup has its text moved one pixel right and down, to go with the bevel
    // chosen above.
    const int d = int(i) == sel && loop->IsOpen() ? 1 : 0;
    const TMenu::Item& item = menu->Items()[i];
    Label3D(dc, r.left + kTitlePad + d, r.top + (r.Height() - MenuFont().GetHeight()) / 2 - 1 + d, Split(item.text),
            (item.state & MF_GRAYED) != 0, TColor::Black, r.right);
  }
}

// The widest left and right parts are found separately, so the right-hand parts line up in a
// column of their own; the gap is added only if some item has one. The last 2 pixels are a row
// above and a row below the items, and an empty menu still comes out 6 high.
TSize PopupClientSize(const TMenu& menu) {
  int left = 0, right = 0, h = 0;
  for (const TMenu::Item& item : menu.Items()) {
    if (item.state & MF_SEPARATOR) {
      h += kSeparatorHeight;
      continue;
    }
    const Label l = Split(item.text);
    left = std::max(left, TextWidth(l.left));
    if (!l.right.empty()) right = std::max(right, TextWidth(l.right));
    h += kItemHeight;
  }
  const int gap = right > 0 ? 2 * kTitlePad + 4 : 0;
  return {kPopupMargin + left + gap + right + kPopupMargin, std::max(h, 4) + 2};
}

// Adds up the same heights as PopupClientSize, starting below the top row; the two must change
// together. The result is in the popup's client coordinates, and an index out of range gives a
// default rectangle.
TRect ItemRect(const TMenu& menu, int item) {
  const TSize size = PopupClientSize(menu);
  int y = 1;
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    const int h = (menu.ItemAt(i)->state & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight;
    if (i == item) return {0, y, size.cx, y + h};
    y += h;
  }
  return {};
}

void DrawPopup(Surface& s, const TRect& client, const TMenu& menu, int sel) {
  chrome::Fill(s, client, chrome::kFace);
  TDC dc(s, client.TopLeft(), client);
  dc.SelectObject(MenuFont());
  dc.SetBkMode(TRANSPARENT);
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    const TMenu::Item& item = *menu.ItemAt(i);
    const TRect r = ItemRect(menu, i).OffsetBy(client.left, client.top);
    if (item.state & MF_SEPARATOR) {
      // Two one-pixel lines, dark over light, make a groove. A separator 8 high starting at 20
      // gets them in rows 23 and 24. The continue below also keeps a separator from being
      // highlighted.
      const int y = r.top + r.Height() / 2 - 1;
      chrome::Fill(s, {r.left + 1, y, r.right - 1, y + 1}, chrome::kShadow);
      chrome::Fill(s, {r.left + 1, y + 1, r.right - 1, y + 2}, chrome::kHilite);
      continue;
    }
    const bool hot = i == sel;
    const bool greyed = (item.state & (MF_GRAYED | MF_DISABLED)) != 0;
    if (hot) chrome::Fill(s, r, chrome::kActiveCaption);
    const uint32_t ink = hot ? (greyed ? chrome::kShadow : chrome::kHilite) : chrome::kDark;
    // The device context has its origin at the popup's corner while the fills use surface
    // coordinates, so client.top is taken off again for the text.
    const int ty = r.top - client.top + (r.Height() - MenuFont().GetHeight()) / 2;
    const Label l = Split(item.text);
    // On the highlight a greyed item is drawn flat, without the white copy that etches it into the
    // grey face.
    if (hot && greyed)
      Text(dc, kPopupMargin, ty, l, TColor::Gray, client.Width() - kPopupMargin);
    else
      Label3D(dc, kPopupMargin, ty, l, greyed, TColor::FromPixel(ink), client.Width() - kPopupMargin);
    if (item.state & MF_CHECKED) CheckMark(s, r.left + 6, r.top + r.Height() / 2 - 4, greyed ? chrome::kShadow : ink);
    if (item.popup) SubArrow(s, r.right - 10, r.top + r.Height() / 2 - 4, greyed ? chrome::kShadow : ink);
  }
}
}  // namespace menudraw
