#include "app/r7app.h"

#include "app/help_window.h"
#include "app/main_client.h"
#include "app/menu100.h"
#include "platform/input.h"
#include "platform/mdi.h"
#include "platform/menu_loop.h"
#include "platform/platform.h"
#include "ui/sound.h"
#include "ui/ui_hooks.h"
#include "world/tables.h"

const char APP_TITLE[] = "Orvane ～Dunmarchの果て～シナリオ集";
TR7App* App = nullptr;

namespace {
bool KeyHeld(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }
}  // namespace

TR7App::TR7App() : TApplication(APP_TITLE) { App = this; }

TR7App::~TR7App() {
  close_help();
  frame_.reset();
  if (App == this) App = nullptr;
}

void TR7App::InitMainWindow() {
  client_ = new TR7MDIClient(nullptr);
  MainWin = client_;
  frame_ = std::make_unique<TDecoratedMDIFrame>(APP_TITLE, 0, *client_);
  frame_->SetIcon(nullptr, APP_ICON);
  frame_->SetIconSm(nullptr, APP_ICON);
  const TSize screen = ScreenSize();
  frame_->Attr.X = 0, frame_->Attr.Y = 0, frame_->Attr.W = screen.cx, frame_->Attr.H = screen.cy;
  // The menu once the frame has its size.
  register_menu100();
  frame_->SetMenuDescr(TMenuDescr(MENU_MAIN));
  SetMainWindow(frame_.get());
  // Hidden until a game has been loaded or started.
  nCmdShow = SW_HIDE;
}

bool TR7App::ProcessAppMsg(MSG& msg) {
  switch (msg.message) {
    case WM_COMMAND:
      if (helpMode_ || KeyHeld(VK_F1)) {
        helpMode_ = 0;
        show_help(frame_.get(), UINT(msg.wParam & 0xFFFF));
        return true;
      }
      break;
    case WM_KEYDOWN:
      if (msg.wParam == VK_F1) {
        if (KeyHeld(VK_SHIFT)) break;
        show_help(frame_.get());
        return true;
      }
      if (msg.wParam == VK_ESCAPE && helpMode_) {
        helpMode_ = 0;
        return true;
      }
      break;
    case WM_NCMOUSEMOVE:
    case WM_INITMENU:
    case WM_MOUSEMOVE:
      if (helpMode_) return true;
      break;
    case WM_ENTERIDLE:
      // F1 on an open menu: the highlighted command is chosen in help mode.
      // With no command highlighted nothing would be chosen, and help mode
      // would take the player's next command for a question about it.
      if (msg.wParam == MSGF_MENU && KeyHeld(VK_F1) && MenuLoop::Active() && MenuLoop::Active()->SelectedIsCommand()) {
        helpMode_ = 1;
        if (frame_) frame_->PostMessage(WM_KEYDOWN, VK_RETURN);
        return true;
      }
      break;
    default: break;
  }
  return TApplication::ProcessAppMsg(msg);
}

bool TR7App::CanClose() {
  const bool ok = TApplication::CanClose();
  if (ok && helpUsed_) close_help();
  return ok;
}

void TR7App::EvTerminate() {
  EnableMainCanClose = 0;
  TApplication::EvTerminate();
}

void TR7App::EvActivateApp(bool active, uint32_t threadId) {
  TApplication::EvActivateApp(active, threadId);
  AppSoundFlag = active ? 1 : 0;
  // The music follows: the remembered piece again when music is on, silence meanwhile.
  if (!active) stop_music();
  else if (SOUND & 0x01) start_music();
}

LRESULT TR7App::EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) {
  if (id == CM_ORVANE_HELP) {
    CmOrvaneHelp();
    return 0;
  }
  return TApplication::EvCommand(id, hWndCtl, notifyCode);
}

void TR7App::EvCommandEnable(TCommandEnabler& ce) {
  if (ce.GetId() == CM_ORVANE_HELP) {
    ce.Enable(true);
    return;
  }
  TApplication::EvCommandEnable(ce);
}

void TR7App::CmOrvaneHelp() { helpUsed_ = show_help(frame_.get()) ? 1 : 0; }
