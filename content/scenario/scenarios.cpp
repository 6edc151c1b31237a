// The seven scenario folders DA .. DG: each built into the live world from its description,
// checked, then written.
#include <stdexcept>
#include <string>

#include "generators.h"
#include "scenario/builder.h"
#include "scenario/files.h"
#include "scenario/roles.h"
#include "scenario/scenarios.h"
#include "world/validate.h"

namespace content {

namespace scenario {

// Builds each plan into the live world, gathers the findings of three separate checks into one
// text, and writes the folder only when that text is empty. The world is global, so each scenario
// must be written before the next is built over it.
std::string world_findings() {
  Findings found = validate_tables(live_tables());
  for (Finding& f : validate_game_state(capture_game_state())) found.push_back(std::move(f));
  for (Finding& f : check_world()) found.push_back(std::move(f));
  std::string text = describe(found);
  for (const std::string& line : roles::check_roles()) text += "role sheet: " + line + "\n";
  return text;
}

void build_checked(int index) {
  // at() throws on a bad index before the world is touched.
  const Plan& plan = plans().at(size_t(index));
  Builder(plan).build();
  const std::string findings = world_findings();
  if (!findings.empty())
    throw std::runtime_error(std::string("scenario ") + kFolders[size_t(index)] + " fails its checks:\n" + findings);
}

}  // namespace scenario

void make_scenarios(const std::filesystem::path& out) {
  for (int i = 0; i < int(scenario::kFolders.size()); ++i) {
    // A failure throws out of the loop, leaving the folders already written in place.
    scenario::build_checked(i);
    const scenario::Plan& plan = scenario::plans()[size_t(i)];
    scenario::write_scenario(out / scenario::kFolders[size_t(i)], plan.year, plan.title);
  }
}

}  // namespace content
