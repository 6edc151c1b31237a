// The parts of the content generator; each writes its files under the data root OUT.
#pragma once
#include <filesystem>

namespace content {
// Music and sound effects: SOUND/.
void make_audio(const std::filesystem::path& out);
// Pictures: MAP/, GF/, EVENT/, EVENT2/, ENDING/ and the resource pictures.
void make_pictures(const std::filesystem::path& out);
}  // namespace content
