#include "generators.h"

namespace content {
void make_scenarios(const std::filesystem::path&) {}
}  // namespace content
