// The consistency check that runs before every phase: the links between the
// corps, general, castle and clan tables, reported one finding at a time in
// the game's own words. It only reports; nothing is repaired. An index out of
// its table's range is itself a finding and is never followed.
#pragma once
#include <string>
#include <vector>

// Caption of the box that reports the findings.
extern const char DATA_CHECK_CAPTION[];  // "Data Check"
// How many findings the box names before it only counts the rest.
inline constexpr int DATA_CHECK_SHOWN = 5;

// The findings of the live world, in the order of the checks (Shift-JIS texts).
std::vector<std::string> data_check_findings();
// The text of the one box that reports them: a single finding as it stands;
// several as their count followed by the first DATA_CHECK_SHOWN of them.
std::string data_check_message(const std::vector<std::string>& findings);
