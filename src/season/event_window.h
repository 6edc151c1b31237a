// The event picture window: a caption-less popup showing the picture of the
// seasonal event being announced, just below or above the message palette.
// The picture set and the place come from EvPositionNo: low nibble 0 below,
// 1 above; high nibble 0x00 the large set (".\EVENT\"), 0x10 the small one
// (".\EVENT2\"), 0x20 no picture (the window is made but never visible).
#pragma once
#include <cstdint>

#include "platform/frame.h"
#include "platform/geometry.h"
#include "season/events.h"

class BitMap8;

// ---- layout ----------------------------------------------------------------------
inline constexpr TSize kEvLargeClient{471, 268};
inline constexpr TSize kEvSmallClient{384, 147};
inline constexpr int kEvSetLarge = 0x00, kEvSetSmall = 0x10, kEvSetNone = 0x20;
inline constexpr int kEvBelow = 0, kEvAbove = 1;
inline constexpr int kEvColours = 64;           // colours a picture brings
inline constexpr int kEvPaletteFirst = 160;     // where they go in GlobalPalette
inline constexpr int kEvFileRows = 2 * EV_COUNT;

// Row n: event n's picture in the large set; row n + 26: in the small set.
// The title column names the scene; it is never shown.
struct EvFileRow {
  const char* file;
  const char* title;
};
extern const EvFileRow EvFile[kEvFileRows];

// Where the windows read the picture setting (the layout settings' value).
// Until set, 0: the large set below the message palette.
extern int32_t (*EvPositionSource)();

class EvClient : public TWindow {
 public:
  EvClient(TWindow* parent, int event, const char* title = nullptr, TModule* module = nullptr);
  ~EvClient() override;
  // Makes the window, loads the picture of the set in use and puts its
  // colours into GlobalPalette; a picture that cannot be read leaves the
  // text "ｲﾍﾞﾝﾄ [file]" instead.
  bool Create() override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  void EvPaletteChanged(HWND changer) override;
  bool EvQueryNewPalette() override;

  int Event() const { return event_; }
  const char* Text() const { return text_; }
  const BitMap8* Picture() const { return picture_; }

 private:
  int event_;
  char text_[160] = {};
  BitMap8* picture_ = nullptr;
};

class EvPalette : public TFrameWindow {
 public:
  // Sized and placed by EvPositionNo, the message palette's position and,
  // when it is open, its height. Without a client an EvClient of the event.
  EvPalette(TWindow* parent, int event, const char* title = nullptr, TWindow* client = nullptr,
            bool shrinkToClient = false, TModule* module = nullptr);
  EvClient* Client() const;
};

// The window's rectangle for a setting: the message palette's saved position
// (0, 0: none, then the parent's top-left with no offset), its window height
// when open, the frame's size; on the setting's side of the message palette,
// or on the other side when the setting's would leave the screen (and only
// the other would not).
TRect ev_window_rect(int32_t positionNo, TPoint msgPos, int msgHeight, TPoint parentTopLeft, TSize windowSize,
                     TSize screen);
// The client size of a setting.
TSize ev_client_size(int32_t positionNo);
// The EvFile row of an event in a setting.
int ev_file_row(int event, int32_t positionNo);

// The events' default window hooks: one event window at a time on the main
// client (nothing while there is none).
void ev_window_build(int event);
void ev_window_show();
void ev_window_destroy();
