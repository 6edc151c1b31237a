// The pictures of the seasonal events: 26 scenes in two sizes, EVENT/ and
// EVENT2/, each with its own 64 colours.
#pragma once
#include <filesystem>

namespace content {

void write_event_pictures(const std::filesystem::path& out);

}  // namespace content
