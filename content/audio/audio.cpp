#include "generators.h"

namespace content {
void make_audio(const std::filesystem::path&) {}
}  // namespace content
