// Message boxes: modal, drawn by the window kit (icon, text lines, buttons).
// While one is up the pump keeps dispatching messages, paints and timers, but
// runs no idle processing. An owner is disabled while its box is up.
#pragma once
#include "platform/messages.h"

// Returns the id of the button chosen: IDOK, IDCANCEL, IDYES, IDNO. Types:
// MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL with MB_ICON* and MB_DEFBUTTON*.
// Text lines are separated by '\n'. A null caption shows "エラー".
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

// Answers an open box as if its button had been pressed; false when the
// window is no open box or has no such button.
bool AnswerMessageBox(HWND box, int id);
// The innermost open message box, or 0.
HWND OpenMessageBox();
