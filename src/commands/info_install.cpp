#include "screen/palette_group.h"
#include "commands/clan_grid.h"
#include "commands/commands.h"
#include "commands/corps_report.h"
#include "commands/general_report.h"
#include "commands/info_commands.h"
#include "flow/command_entries.h"

namespace {

// A report in the main screen's group of windows: it exists while its frame
// does, it is never reopened by the layout, and closing it deletes it.
template <class Frame, Frame*& pal>
GroupWindow report_member() {
  GroupWindow w;
  w.exists = [] { return pal != nullptr; };
  w.show = [](int cmdShow) {
    if (pal) pal->ShowWindow(cmdShow);
  };
  w.close = [] { delete pal; };
  return w;
}

}  // namespace

void install_info_commands() {
  CommandSet& set = command_set();
  set.entry[8] = info_com_08;
  set.entry[9] = info_com_09;
  set.entry[10] = info_com_10;
  set.entry[11] = info_com_11;
  set.entry[56] = info_com_56;
  set.entry[57] = info_com_57;
  set.entry[58] = info_com_58;
  set.entry[59] = info_com_59;
  set.com_09_click = info_com_09_click;
  set.com_09_sub = info_com_09_sub;
  set.com_09_end = info_com_09_end;
  set.com_56_end = set.com_57_end = set.com_58_end = set.com_59_end = info_com_5x_end;
  group_window(Group::DaimList) = report_member<DaimListPalette, DaimListPal>();
  group_window(Group::GunList) = report_member<GunListPalette, GunListPal>();
  group_window(Group::BList) = report_member<BListPalette, BListPal>();
}
