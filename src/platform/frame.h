// Frame windows: a decorated top-level window around one client window, and
// the floating frame with a small caption that palettes and notices use.
#pragma once
#include "platform/window.h"

class TFrameWindow : public TWindow {
 public:
  // The client (may be null) becomes the frame's child and fills its client
  // area; with shrinkToClient the frame takes the client's size instead.
  TFrameWindow(TWindow* parent, const char* title = nullptr, TWindow* clientWnd = nullptr,
               bool shrinkToClient = false, TModule* module = nullptr);
  TWindow* GetClientWindow() const { return client_; }
  TWindow* SetClientWindow(TWindow* client);  // returns the old one

  void SetupWindow() override;
  void EvSize(UINT sizeType, const TSize& size) override;
  void EvSetFocus(HWND lost) override;

 protected:
  TWindow* client_ = nullptr;
  bool shrinkToClient_;
};

class TFloatingFrame : public TFrameWindow {
 public:
  // captionHeight is a percentage of a normal caption's height.
  TFloatingFrame(TWindow* parent, const char* title = nullptr, TWindow* clientWnd = nullptr,
                 bool shrinkToClient = false, int captionHeight = 58, bool popupPalette = false,
                 TModule* module = nullptr);
  int CaptionHeight() const override;
  int GetCaptionHeightPercent() const { return captionPercent_; }
  bool IsPopupPalette() const { return popupPalette_; }

 private:
  int captionPercent_;
  bool popupPalette_;
};
