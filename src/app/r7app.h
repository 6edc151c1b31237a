// The application object: the main frame with its menu and icon, the help
// keys, and the sound switch that follows the application's activation.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/app.h"

class TR7MDIClient;
class TDecoratedMDIFrame;

// The application's name: the caption of the main frame, and the title the
// single-copy rule looks for.
extern const char APP_TITLE[];
inline constexpr int APP_ICON = 1001;

// 1 while the application is the active one; music and effects play only then.
extern uint8_t AppSoundFlag;

class TR7App : public TApplication {
 public:
  TR7App();
  ~TR7App() override;

  // The main client (also MainWin) inside a decorated MDI frame with menu 100
  // and icon 1001, made hidden whatever the start asked.
  void InitMainWindow() override;
  bool ProcessAppMsg(MSG& msg) override;
  bool CanClose() override;
  void EvActivateApp(bool active, uint32_t threadId) override;
  // Asked from outside to end: the windows close as the player would close them,
  // the main window without the closing question.
  void EvTerminate() override;
  LRESULT EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
  void EvCommandEnable(TCommandEnabler& ce) override;
  // "ヘルプ(&H)": the help from its start.
  void CmOrvaneHelp();

  TR7MDIClient* Client() const { return client_; }
  TDecoratedMDIFrame* Frame() const { return frame_.get(); }
  bool HelpUsed() const { return helpUsed_ != 0; }
  bool HelpMode() const { return helpMode_ != 0; }

 private:
  uint8_t helpUsed_ = 0;
  uint8_t helpMode_ = 0;
  std::unique_ptr<TDecoratedMDIFrame> frame_;
  TR7MDIClient* client_ = nullptr;  // owned by the frame
};

// The one application object while it exists.
extern TR7App* App;
