// Frame windows: a decorated top-level window around one client window, and
// the floating frame with a small caption that palettes and notices use.
#pragma once
#include <memory>

#include "platform/menu.h"
#include "platform/window.h"

// Names the menu resource of a frame.
class TMenuDescr {
 public:
  explicit TMenuDescr(int menuResId) : id_(menuResId) {}
  int GetId() const { return id_; }

 private:
  int id_;
};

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

  // ---- Menu bar ----------------------------------------------------------------------
  // The bar from a registered menu template (false when the id is unknown).
  bool AssignMenu(int menuResId);
  void SetMenuDescr(const TMenuDescr& descr) { AssignMenu(descr.GetId()); }
  TMenu* GetMenu() const { return menu_.get(); }
  void DrawMenuBar();
  int MenuBarHeight() const override;

  // Commands: CM_EXIT closes the frame; the rest go to the client window, then
  // to the application. Enablers take the same way.
  LRESULT EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
  void EvCommandEnable(TCommandEnabler& ce) override;
  void EvKeyDown(UINT key, UINT repeatCount, UINT flags) override;

 protected:
  TWindow* client_ = nullptr;
  bool shrinkToClient_;
  std::unique_ptr<TMenu> menu_;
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
