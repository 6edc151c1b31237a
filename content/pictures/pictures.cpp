#include "generators.h"

namespace content {
void make_pictures(const std::filesystem::path&) {}
}  // namespace content
