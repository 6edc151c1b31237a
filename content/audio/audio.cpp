// Writes the game's music and effects into SOUND/.
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "audio/compose.h"
#include "audio/effects.h"
#include "generators.h"

namespace content {
namespace {

// Written beside the target and renamed into place, so no half-written file is left.
void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::path tmp = path;
  tmp += ".part";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f.flush()) throw std::runtime_error("cannot write " + tmp.string());
  }
  std::filesystem::rename(tmp, path);
}

}  // namespace

void make_audio(const std::filesystem::path& out) {
  const std::filesystem::path dir = out / "SOUND";
  std::filesystem::create_directories(dir);
  for (const audio::PieceSpec& p : audio::pieces()) write_file(dir / p.file, audio::compose(p));
  for (const audio::Effect& e : audio::effects()) write_file(dir / e.file, audio::encode_wav(e.make()));
}

}  // namespace content
