// The year palette window.
#include "screen/year_palette.h"

#include "platform/gfx/gdi.h"
#include "ui/ui_hooks.h"
#include "world/game_state.h"
#include "world/tables.h"

YearPalette* YearPal = nullptr;
uint8_t YearPalFlag = 0;
TPoint YearPalPos;
GAME_STATE(YearPalFlag, YearPalPos);

// MakeYear runs with repaint_ at 0, so the texts are ready before any window exists and nothing is
// invalidated here; it leaves repaint_ at 1 for later single changes.
YearClient::YearClient(TWindow* parent, const char* title, TModule* module)
    : PaletteClient(parent, title, module, kYearBackground, "GF\\YearBg.bmp no find!!", "構築ｴﾗｰ(YearClient)") {
  MakeYear();
}

// Each Put method ends here; repaint_ at 0 lets several of them run as a batch with no repaint in
// between.
void YearClient::Changed() {
  if (repaint_ == 1) RePaint();
}

void YearClient::PutAD(int year) {
  if (year == YEAR_LEAVE) return;
  // YEAR_AGAIN keeps the stored year and only rebuilds the text: with year_ at 1560,
  // PutAD(YEAR_AGAIN) gives "1560  " again.
  Store(year_, year);
  year_ad_text(year_, yearText_);
  Changed();
}

void YearClient::PutJYear(int era, int eraYear) {
  // One YEAR_LEAVE holds back both fields, but YEAR_AGAIN works on each alone: PutJYear(3,
  // YEAR_AGAIN) stores era 3 and keeps the era year.
  if (era == YEAR_LEAVE || eraYear == YEAR_LEAVE) return;
  Store(era_, era);
  Store(eraYear_, eraYear);
  year_era_text(era_, eraYear_, eraText_);
  Changed();
}

void YearClient::PutSeason(int season) {
  if (season == YEAR_LEAVE) return;
  Store(season_, season);
  year_season_text(season_, seasonText_);
  Changed();
}

void YearClient::PutPhase(int phase) {
  if (phase == YEAR_LEAVE) return;
  Store(phase_, phase);
  year_phase_text(phase_, phaseText_);
  Changed();
}

// Rebuilds the texts without repainting, so a caller with a visible window must call RePaint
// afterwards.
void YearClient::MakeYear() {
  repaint_ = 0;
  PutAD(NENDO);
  PutJYear(NENGO, NENGO_NENDO);
  PutSeason(KISETU);
  PutPhase(PHASE);
  repaint_ = 1;
}

void YearClient::disp_nendo_wind() {
  MakeYear();
  RePaint();
}

void YearClient::disp_nendo_wind(int year, int era, int eraYear, int season, int phase) {
  repaint_ = 0;
  PutAD(year);
  PutJYear(era, eraYear);
  PutSeason(season);
  PutPhase(phase);
  // RePaint ignores repaint_, so the whole batch costs this one invalidation, even when all values
  // are YEAR_LEAVE.
  RePaint();
  repaint_ = 1;
}

void YearClient::PaintText(TDC& dc) {
  dc.SetTextColor(TColor::Black);
  dc.TextOut(kYearAt, yearText_);
  dc.TextOut(kSeasonAt, seasonText_);
  dc.TextOut(kEraAt, eraText_);
  dc.TextOut(kPhaseAt, phaseText_);
}

YearPalette::YearPalette(TWindow* parent, const char* caption, TWindow* client, bool shrinkToClient,
                         int captionHeight, bool popupPalette, TModule* module)
    : PaletteFrame(YearPal, YearPalFlag, &YearPalPos, kYearClientSize, kYearOffset, parent, caption,
                   client ? client : new YearClient(nullptr, "", nullptr), shrinkToClient, captionHeight,
                   popupPalette, module) {}

// Null when the caller supplied a client of another type, which is why the refresh functions below
// test the result.
YearClient* YearPalette::Client() const { return dynamic_cast<YearClient*>(GetClientWindow()); }

YearPalette* OpenYearPalette() {
  YearPal = new YearPalette(MainWin, kYearCaption);
  YearPal->Create();
  return YearPal;
}

void disp_nendo_wind() {
  if (!YearPalFlag || !YearPal) return;
  if (YearClient* c = YearPal->Client()) c->disp_nendo_wind();
}

void disp_nendo_wind(int year, int era, int eraYear, int season, int phase) {
  if (!YearPalFlag || !YearPal) return;
  if (YearClient* c = YearPal->Client()) c->disp_nendo_wind(year, era, eraYear, season, phase);
}
