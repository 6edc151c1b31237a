// The scroll bar control: arrows, page areas and a thumb to drag, the arrows
// and page areas repeating while held. It notifies its parent with WM_HSCROLL
// or WM_VSCROLL (lParam its handle); the parent's default handling of that
// message (TWindow::EvHScroll / EvVScroll) moves the bar: by LineMagnitude,
// by PageMagnitude, or to the thumb. It never takes the keyboard focus look.
#pragma once
#include <memory>

#include "platform/window.h"

struct ScrollState;

class TScrollBar : public TWindow {
 public:
  TScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool isHScrollBar, TModule* module = nullptr);
  ~TScrollBar() override;

  int LineMagnitude = 1;
  int PageMagnitude = 10;

  void GetRange(int& minValue, int& maxValue) const;
  void SetRange(int minValue, int maxValue, bool redraw = true);
  int GetPosition() const;
  void SetPosition(int pos, bool redraw = true);  // kept within the range
  int GetTrackPosition() const;
  void SetScrollInfo(const SCROLLINFO& info, bool redraw = true);
  void GetScrollInfo(SCROLLINFO& info) const;
  bool IsHorizontal() const;

  // The framework's answers to each notification (called by the parent's
  // default scroll handling).
  virtual void SBLineUp();
  virtual void SBLineDown();
  virtual void SBPageUp();
  virtual void SBPageDown();
  virtual void SBThumbPosition(int thumbPos);
  virtual void SBThumbTrack(int thumbPos);
  virtual void SBTop();
  virtual void SBBottom();
  virtual void SBEndScroll() {}
  // Routes one notification to the handlers above.
  void HandleNotification(UINT scrollCode, int thumbPos);

  void Paint(TDC& dc, bool erase, TRect& rect) override;
  bool EvEraseBkgnd(TDC&) override { return true; }
  void EvLButtonDown(UINT modKeys, const TPoint& point) override;
  void EvMouseMove(UINT modKeys, const TPoint& point) override;
  void EvLButtonUp(UINT modKeys, const TPoint& point) override;
  void EvCaptureChanged(HWND newCapture) override;
  void EvTimer(UINT timerId) override;

 private:
  void Notify(UINT code, int pos);
  std::unique_ptr<ScrollState> state_;
};
