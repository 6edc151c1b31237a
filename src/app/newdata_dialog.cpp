/*
 * Lays out the scenario dialog and registers its template while constructing; RowsDlg does the
 * drawing and answering.
 */
#include "app/newdata_dialog.h"

namespace {
// Row k starts at y = 2 + 12k, so row 6 ends at 86, just above cancel at 88.
constexpr auto kControls =
    RowControls<NEWDATA_ROWS>(2, 2, 184, 12, {IDCANCEL, DialogControlKind::Button, "ｷｬﾝｾﾙ", BS_OWNERDRAW, 138, 88, 48, 12});
const DialogTemplate kTemplate{"新規シナリオ", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_MODALFRAME,
                               "FixedSys", 8, 0, 0, 188, 102, kControls};
}  // namespace

const DialogTemplate& NewDataTemplate() { return kTemplate; }

NewDataDlg::NewDataDlg(TWindow* parent, int resId)
    : RowsDlg(parent, RegisteredDialog(resId, kTemplate), NEWDATA_BG, false, NEWDATA_ROWS, ROW_FACES) {}
