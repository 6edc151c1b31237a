// The scenarios as a whole: building one into the live world with its checks, and the summary
// report of the written folders (`mkcontent --report OUT`).
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

namespace content::scenario {

// Every finding of the table validator, the world consistency checker and the role sheet on
// the live world, one line each; empty when there is none.
std::string world_findings();

// Builds scenario 0 .. 6 into the live world; throws std::runtime_error with every finding
// when the result fails a check.
void build_checked(int index);

// One summary per scenario folder under the data root: date, clans with their kokudaka,
// soldiers and generals.
void print_report(const std::filesystem::path& root, std::FILE* out);

}  // namespace content::scenario
