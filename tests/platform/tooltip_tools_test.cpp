// Tooltip tools are told apart by their kind too: a rectangle tool whose
// number happens to equal a control's handle is another tool than that
// control's.
#include <gtest/gtest.h>

#include "platform/tooltip.h"

namespace {

TEST(TooltipTools, ARectangleAndAControlOfTheSameNumberAreTwoTools) {
  TWindow owner(nullptr, "owner");
  auto* tip = new TTooltip(&owner);
  const HWND window = 7, control = 105;
  const TToolInfo onControl(window, control, "control");
  const TToolInfo onRect(window, TRect(1, 2, 30, 40), UINT(control), "rectangle");
  struct Case {
    const char* name;
    const TToolInfo* removed;  // null: both stay
    bool controlStays, rectStays;
  } cases[] = {{"both added", nullptr, true, true},
               {"control removed", &onControl, false, true},
               {"rectangle removed", &onRect, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tip->AddTool(onControl);
    tip->AddTool(onRect);
    if (c.removed) tip->DeleteTool(*c.removed);
    TToolInfo a(window, control), r(window, TRect(), UINT(control));
    EXPECT_EQ(tip->GetToolInfo(a), c.controlStays);
    EXPECT_EQ(tip->GetToolInfo(r), c.rectStays);
    if (c.controlStays) {
      EXPECT_EQ(a.text, "control");
    }
    if (c.rectStays) {
      EXPECT_EQ(r.text, "rectangle");
    }
    tip->DeleteTool(onControl);
    tip->DeleteTool(onRect);
  }
}

}  // namespace
