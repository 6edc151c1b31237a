#include "generators.h"

namespace content {
void make_save_folders(const std::filesystem::path&) {}
}  // namespace content
