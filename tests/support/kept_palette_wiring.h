// The game's command palettes and the members of its window group (command_palettes()
// and group_window() of every member), kept as a case found them and given back when it
// is done: the program wires them once for the whole run, so a case that puts fakes in
// their place leaves the program's own to whatever runs next.
#pragma once
#include <array>
#include <cstddef>
#include <iterator>

#include "screen/palette_group.h"

class KeptPaletteWiring {
 public:
  KeptPaletteWiring() {
    for (Group g : kGroups) members_[size_t(g)] = group_window(g);
  }
  KeptPaletteWiring(const KeptPaletteWiring&) = delete;
  KeptPaletteWiring& operator=(const KeptPaletteWiring&) = delete;

  // The wiring put back as it was kept.
  void GiveBack() const {
    command_palettes() = palettes_;
    for (Group g : kGroups) group_window(g) = members_[size_t(g)];
  }

 private:
  static constexpr Group kGroups[] = {Group::SubCmd, Group::List, Group::DaimList, Group::GunList, Group::BList};
  const CommandPalettes palettes_ = command_palettes();
  std::array<GroupWindow, std::size(kGroups)> members_;
};
