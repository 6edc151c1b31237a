// The year palette "年度": the year of the common era, the era with its year
// in kanji numerals, the season and the phase. The season engine refreshes it
// from the game state; the clan choice of a new game shows chosen values.
#pragma once
#include <cstdint>

#include "ui/palette.h"

// Year palette layout.
inline constexpr TSize kYearClientSize{104, 60};
inline constexpr TPoint kYearOffset{0, 86};
inline constexpr TPoint kYearAt{4, 2};
inline constexpr TPoint kSeasonAt{84, 2};
inline constexpr TPoint kEraAt{4, 22};
inline constexpr TPoint kPhaseAt{4, 42};
inline constexpr const char* kYearCaption = "年度";
inline constexpr const char* kYearBackground = ".\\GF\\YearBg.bmp";

// Arguments of the chosen-values refresh: leave the field as it is, or show
// its stored value again.
inline constexpr int YEAR_LEAVE = -1;
inline constexpr int YEAR_AGAIN = -2;

// The texts from stored values; a value nothing has been stored for (below 0)
// or out of its table gives an empty text.
void year_ad_text(int year, char (&out)[8]);                // "%4d  "
void year_era_text(int era, int eraYear, char (&out)[13]);  // "(%4s%4s年)", era year in kanji numerals
void year_season_text(int season, char (&out)[3]);
void year_phase_text(int phase, char (&out)[16]);           // "%sフェイズ"

class YearClient : public PaletteClient {
 public:
  // Fills the texts from the game state.
  YearClient(TWindow* parent, const char* title, TModule* module);

  // The game state (NENDO, NENGO, NENGO_NENDO, KISETU, PHASE), then a repaint.
  void disp_nendo_wind();
  // Chosen values, each YEAR_LEAVE, YEAR_AGAIN or a value to store and show;
  // an era year of YEAR_LEAVE (or an era of YEAR_LEAVE) leaves both era fields.
  void disp_nendo_wind(int year, int era, int eraYear, int season, int phase);
  void MakeYear();

  void PutAD(int year);
  void PutJYear(int era, int eraYear);
  void PutSeason(int season);
  void PutPhase(int phase);
  void RePaint() { Invalidate(true); }

  const char* YearText() const { return yearText_; }
  const char* EraText() const { return eraText_; }
  const char* SeasonText() const { return seasonText_; }
  const char* PhaseText() const { return phaseText_; }

 protected:
  void PaintText(TDC& dc) override;

 private:
  // A field's new stored value: kept for YEAR_AGAIN, else the argument.
  static void Store(int& field, int value) {
    if (value != YEAR_AGAIN) field = value;
  }
  void Changed();

  uint8_t repaint_ = 0;
  int year_ = -1, era_ = -1, eraYear_ = -1, season_ = -1, phase_ = -1;
  char yearText_[8] = {};
  char eraText_[13] = {};
  char seasonText_[3] = {};
  char phaseText_[16] = {};
};

class YearPalette : public PaletteFrame<YearPalette> {
 public:
  YearPalette(TWindow* parent, const char* caption, TWindow* client = nullptr, bool shrinkToClient = false,
              int captionHeight = 58, bool popupPalette = false, TModule* module = nullptr);
  YearClient* Client() const;
};

extern YearPalette* YearPal;
extern uint8_t YearPalFlag;
extern TPoint YearPalPos;

// Opens the year palette on the main client (as the menu does).
YearPalette* OpenYearPalette();

// Refreshes the year palette from the game state; nothing while it is closed.
void disp_nendo_wind();
// Shows chosen values (see YearClient); nothing while it is closed.
void disp_nendo_wind(int year, int era, int eraYear, int season, int phase);
