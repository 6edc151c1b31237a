// The message line: one line of text, a heading part and a colour, shown on
// the message palette, through which all game logic talks to the player.
#pragma once
#include <cstdint>

#include "platform/geometry.h"
#include "ui/palette.h"

// Message palette layout.
inline constexpr TSize kMsgClientSize{634, 20};
inline constexpr TPoint kMsgOffset{0, 0};
inline constexpr TPoint kMsgTextAt{0, 2};
inline constexpr int kMsgLineBytes = 160;  // heading + text must stay below this
inline constexpr const char* kMsgCaption = "メッセージ";
inline constexpr const char* kMsgBackground = ".\\GF\\MsgBg.bmp";
inline constexpr const char* kMsgTooLong = "表示する文字列が長いようです";
inline constexpr TColor kMsgWhite{255, 255, 255};
inline constexpr TColor kMsgRed{255, 0, 0};

class MsgPalette;

// Heading of the running command or phase (cleared when a command ends).
extern char MSG_HEAD[40];
// The current line as stored; it outlives the palette.
extern char HMsg[161];
extern char Msg[241];
extern TColor MsgColor;
// Shared buffer in which callers build their texts.
extern char MBUFF[160];

extern MsgPalette* MsgPal;
extern uint8_t MsgPalFlag;
extern TPoint MsgPalPos;

class MsgClient : public PaletteClient {
 public:
  // Shows the stored line again (HMsg, Msg, MsgColor).
  MsgClient(TWindow* parent, const char* title, TModule* module);
  void disp_msg(const char* head, const char* text, TColor color);
  // The shown line: head + text, or the too-long notice at 160 bytes or more.
  void MakeMsg(const char* head, const char* text, TColor color);
  const char* Line() const { return line_; }
  TColor Color() const { return color_; }

 protected:
  void PaintText(TDC& dc) override;

 private:
  char line_[kMsgLineBytes] = {};
  TColor color_ = kMsgWhite;
};

class MsgPalette : public PaletteFrame<MsgPalette> {
 public:
  MsgPalette(TWindow* parent, const char* caption, TWindow* client = nullptr, bool shrinkToClient = false,
             int captionHeight = 58, bool popupPalette = false, TModule* module = nullptr);
  MsgClient* Client() const;
};

// Opens the message palette on the main client (as the menu does) and returns it.
MsgPalette* OpenMsgPalette();

// The line with MSG_HEAD as heading, in white.
void disp_msg(const char* text);
void disp_msg(const char* head, const char* text);
// In red, stored without heading (shown under MSG_HEAD); always plays the
// error sound.
void disp_err_msg(const char* text);
// Clears the line.
void disp_msg_wind();
