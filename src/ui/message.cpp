// The message palette and the message line.
#include "ui/message.h"

#include <cstring>

#include "platform/gfx/gdi.h"
#include "ui/ui_hooks.h"
#include "world/game_state.h"

char MSG_HEAD[40] = {};
char HMsg[161] = {};
char Msg[241] = {};
TColor MsgColor = kMsgWhite;
char MBUFF[160] = {};

MsgPalette* MsgPal = nullptr;
uint8_t MsgPalFlag = 0;
TPoint MsgPalPos;
GAME_STATE(MSG_HEAD, HMsg, Msg, MsgColor, MBUFF, MsgPalFlag, MsgPalPos);

namespace {
// Copies text into a buffer of n bytes, cut on a character boundary so a
// double-byte character is never split.
void CopyCut(char* out, size_t n, const char* text) {
  if (!text) text = "";
  size_t len = 0;
  while (text[len]) {
    const auto c = uint8_t(text[len]);
    // Shift-JIS lead bytes take two bytes; one standing right before the terminator counts as one,
    // so the scan cannot step over the end.
    const size_t w = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && text[len + 1] ? 2 : 1;
    // With n = 161, 159 single bytes followed by a double-byte character stop at 159, since 159 +
    // 2 exceeds 160; the terminator always has room.
    if (len + w > n - 1) break;
    len += w;
  }
  // memmove allows text to lie in the output buffer itself.
  std::memmove(out, text, len);
  out[len] = '\0';
}

// Runs before Show in both callers, so a line sent while the palette is closed appears when the
// next MsgClient is built.
void Store(const char* head, const char* text, TColor color) {
  CopyCut(HMsg, sizeof HMsg, head);
  CopyCut(Msg, sizeof Msg, text);
  MsgColor = color;
}

void Show(const char* head, const char* text, TColor color) {
  // The frame's constructor sets the flag before MsgPal is assigned, and its destructor clears the
  // pointer before the flag, so both are tested.
  if (!MsgPalFlag || !MsgPal) return;
  if (MsgClient* c = MsgPal->Client()) c->disp_msg(head, text, color);
}
}  // namespace

MsgClient::MsgClient(TWindow* parent, const char* title, TModule* module)
    : PaletteClient(parent, title, module, kMsgBackground, "GF\\MsgBg.bmp", "No file find!!") {
  MakeMsg(HMsg, Msg, MsgColor);
}

void MsgClient::disp_msg(const char* head, const char* text, TColor color) {
  MakeMsg(head, text, color);
  RePaint();
}

void MsgClient::MakeMsg(const char* head, const char* text, TColor color) {
  if (!head) head = "";
  if (!text) text = "";
  const size_t hl = std::strlen(head), tl = std::strlen(text);
  // A total of 159 bytes fills line_ with its terminator; 160 already brings the notice.
  if (hl + tl >= size_t(kMsgLineBytes)) {
    CopyCut(line_, sizeof line_, kMsgTooLong);
  } else {
    std::memcpy(line_, head, hl);
    std::memcpy(line_ + hl, text, tl + 1);
  }
  color_ = color;
}

void MsgClient::PaintText(TDC& dc) {
  dc.SetTextColor(color_);
  dc.TextOut(kMsgTextAt.x, kMsgTextAt.y, line_);
}

// The default client is built before the frame exists, hence its null parent. MsgPal goes in by
// reference so that the base can clear it.
MsgPalette::MsgPalette(TWindow* parent, const char* caption, TWindow* client, bool shrinkToClient, int captionHeight,
                       bool popupPalette, TModule* module)
    : PaletteFrame(MsgPal, MsgPalFlag, &MsgPalPos, kMsgClientSize, kMsgOffset, parent, caption,
                   client ? client : new MsgClient(nullptr, "", nullptr), shrinkToClient, captionHeight, popupPalette,
                   module) {}

// Null when the caller supplied a client of another class; Show then only skips the display.
MsgClient* MsgPalette::Client() const { return dynamic_cast<MsgClient*>(GetClientWindow()); }

MsgPalette* OpenMsgPalette() {
  MsgPal = new MsgPalette(MainWin, kMsgCaption);
  MsgPal->Create();
  return MsgPal;
}

void disp_msg(const char* text) { disp_msg(MSG_HEAD, text); }

void disp_msg(const char* head, const char* text) {
  Store(head, text, kMsgWhite);
  Show(head, text, kMsgWhite);
}

void disp_err_msg(const char* text) {
  // A palette reopened later shows this text alone, because the heading goes only to Show.
  Store("", text, kMsgRed);
  if (PlayVbeep) PlayVbeep(0);
  Show(MSG_HEAD, text, kMsgRed);
}

void disp_msg_wind() { disp_msg("", ""); }
