// The multiple-document frame: a decorated top-level frame with caption, menu
// bar and icon, its MDI client filling the frame's client area, and MDI child
// frames living inside the client.
//
// Commands from the menu (and accelerators) reach the frame as WM_COMMAND; the
// frame hands those it does not handle itself to its client window, then to
// the application. Command enablers take the same route when a popup opens.
// CM_EXIT (24310) asks the frame to close (its WM_CLOSE path).
//
// The program's main frame is made hidden whatever the start-up asked
// (TApplication::nCmdShow = SW_HIDE before Run) and shown with ShowWindow.
#pragma once
#include <vector>

#include "platform/frame.h"
#include "platform/menu.h"

class TMDIChild;

// The client area of the frame: erases with the application workspace grey,
// paints, idles its children, asks them in CanClose.
class TMDIClient : public TWindow {
 public:
  explicit TMDIClient(TModule* module = nullptr);

  // The child frame with the active look (the last one clicked or activated).
  TMDIChild* GetActiveMDIChild() const;
  // Every MDI child that exists, bottom to top.
  std::vector<TMDIChild*> GetMDIChildren() const;
  // Activates a child: active caption look and, unless it keeps its place
  // (EvWindowPosChanging setting SWP_NOZORDER), the top of the children.
  void ActivateChild(TMDIChild* child);

  void EvCommandEnable(TCommandEnabler& ce) override;

 private:
  friend class TMDIChild;
  HWND activeChild_ = 0;
};

// A frame window inside the MDI client, with its own caption, system menu,
// borders and (through its client window's styles) scroll bars. It moves in
// the client's coordinates; moving it (MoveWindow, SetWindowPos with
// SWP_NOZORDER | SWP_NOACTIVATE) neither activates it nor changes the stacking.
class TMDIChild : public TFrameWindow {
 public:
  TMDIChild(TMDIClient& parent, const char* title = nullptr, TWindow* clientWnd = nullptr,
            bool shrinkToClient = false, TModule* module = nullptr);
  TMDIClient* GetMDIClient() const;
  bool IsActiveChild() const;
  bool CaptionLooksActive() const override;

  void EvLButtonDown(UINT modKeys, const TPoint& point) override;
};

// The frame: caption, menu bar (menu resource menuResId), icon, accelerators.
class TMDIFrame : public TFrameWindow {
 public:
  TMDIFrame(const char* title, int menuResId, TMDIClient& clientWnd, TModule* module = nullptr);
  TMDIClient* GetClientWindow() const;

  // Commands not handled here go to the client, then to the application.
  LRESULT EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
  void EvCommandEnable(TCommandEnabler& ce) override;

 private:
  TMDIClient* mdiClient_;
};

// The frame with decorations: here the same frame (no tool or status bars are
// used by the game).
class TDecoratedMDIFrame : public TMDIFrame {
 public:
  TDecoratedMDIFrame(const char* title, int menuResId, TMDIClient& clientWnd, bool trackMenuSelection = false,
                     TModule* module = nullptr);
};
