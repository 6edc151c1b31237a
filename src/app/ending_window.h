// The ending window: the full-screen closing scene of a game in one of five
// modes: the appointment as regent, the unification followed by the history,
// the fall of the player's clan, the end of the last year, the history alone.
// A 640 x 475 stage animates from a 10 ms timer: sliding doors, a picture,
// title lines, a scrolled letter, palette fades, and the replay of the history
// log on a country map.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/ending_text.h"
#include "platform/window.h"
#include "ui/sound.h"

class BitMap8;
class TDib;
class TFont;

enum TEndingMode { EM_KANPAKU = 0, EM_UNIFY = 1, EM_RAKUJYO = 2, EM_TIMEUP = 3, EM_HISTORY = 4 };

inline constexpr int kStageW = 640, kStageH = 475;
inline constexpr UINT kEndingTimer = 1;
inline constexpr UINT kEndingTickMs = 10;

// The music of the ending: one piece, once or looping.
class TEndingMidi : public Sound {
 public:
  ~TEndingMidi() override;
  void Play(bool loop);
  void Stop();
  uint32_t MciNotify(uint32_t flags, int32_t deviceId) override;
  bool Playing() const { return playing_; }

 private:
  bool playing_ = false, loop_ = false, stopped_ = false;
};

// The country map of the replay: MAP000.BMP and the four sets of province overlays.
class EdMapDib {
 public:
  EdMapDib();
  ~EdMapDib();
  EdMapDib(const EdMapDib&) = delete;
  EdMapDib& operator=(const EdMapDib&) = delete;
  // Stamps the overlay of the map colour code onto the province's box.
  void kuni_put(int province, int code);
  BitMap8& Map() { return *map_; }

 private:
  BitMap8* map_;
  TDib* overlays_[4][68] = {};
};

class TEndingWin : public TWindow {
 public:
  TEndingWin(TWindow* parent, const char* title = "Ending", TModule* module = nullptr);
  ~TEndingWin() override;

  void SetMode(int mode);
  // A scene, not a question: the game's windows stay live beneath it while it plays.
  bool ModalTakesAllInput() const override { return false; }

  void SetupWindow() override;
  void CleanupWindow() override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  bool EvEraseBkgnd(TDC& dc) override;
  void EvTimer(UINT timerId) override;
  void EvLButtonUp(UINT modKeys, const TPoint& point) override;
  // Enter and Escape end a scene that waits, as a click does.
  void EvKeyDown(UINT key, UINT repeatCount, UINT flags) override;
  void EvSysCommand(UINT cmdType, const TPoint& point) override;

  // One tick of the animation (the timer's work).
  void Tick();

  // For tests: what the window is doing.
  int State() const { return state_; }
  int Mode() const { return mode_; }
  int Zoom() const { return zoom_; }
  int Brightness() const { return bright_; }
  bool ClickEnds() const { return clickEnds_; }
  const BitMap8* Stage() const { return stage_; }
  struct Text {
    int x, y;
    std::string text;
    int grey;        // 0..3 grey steps, 4 white, 5 black, 6 the replay's pale red
    int font;        // 0: 16 px bold, 1: 20 px bold, 2: 18 px vertical
    bool letter;     // a line of the scrolled letter (clipped to its band)
  };
  const std::vector<Text>& Texts() const { return texts_; }

  // The door layers' spans on the stage for door width w at opening o:
  // {x, first column, columns} of the back and front layers, left then right.
  struct Span {
    int x, from, cols;
  };
  static void DoorSpans(int w, int o, Span out[4]);

 private:
  // Fades out a scene that waits for the player; false when none waits.
  bool EndWaitingScene();
  void Delay(int d, int next);
  void Fade(int from, int step);
  void ApplyFade();
  void TakePalette(const BitMap8& pic);
  void ClearStage();
  void Release();
  void DrawFusuma();
  void DrawTitles(int n);
  void DrawScroll();
  void DrawRakujyo();
  void DrawJapan();
  void DrawSenreki();
  void DrawReplayTitles(int counter);
  bool ProcKanime();
  void StartReplay();
  void PlayMusic(const char* file, bool loop);
  void StopMusic();
  BitMap8* LoadPicture(const char* file);

  int mode_ = 0, state_ = 0, next_ = 0, delay_ = 0, tick_ = 0, counter_ = 0;
  bool clear_ = false, clickEnds_ = false;
  int zoom_ = 256, bright_ = 1000, applied_ = -1, step_ = 0;
  uint8_t base_[256][3] = {};
  BitMap8* stage_ = nullptr;
  BitMap8 *doorL_ = nullptr, *doorR_ = nullptr, *picture_ = nullptr;
  EdMapDib* map_ = nullptr;
  int offset_ = 0;
  std::vector<Text> texts_;
  std::vector<std::string> letter_;
  EndingTitle title_;
  std::string line3_;
  int textFont_ = 0;
  HistoryReplay replay_;
  bool replayOpen_ = false;
  int battleStage_ = 0, battleStep_ = 0, blink_ = 0;
  TEndingMidi music_;
};

// Runs the ending of the mode modally over the parent.
void run_ending(TWindow* parent, int mode);
