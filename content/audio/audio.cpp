// Writes the game's music and effects into SOUND/.
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "audio/compose.h"
#include "audio/effects.h"
#include "generators.h"

namespace content {
namespace {

// Written beside the target and renamed into place, so no half-written file is left.
void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::path tmp = path;
  tmp += ".part";
  bool written;
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    written = bool(f.flush());
  }
  std::error_code ec;
  if (written) std::filesystem::rename(tmp, path, ec);
  if (!written || ec) {
    std::filesystem::remove(tmp, ec);
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

void make_audio(const std::filesystem::path& out) {
  const std::filesystem::path dir = out / "SOUND";
  std::filesystem::create_directories(dir);
  for (const audio::PieceSheet& p : audio::pieces()) write_file(dir / p.file, audio::compose(p));
  for (const audio::Effect& e : audio::effects()) write_file(dir / e.file, audio::encode_wav(e.make()));
}

}  // namespace content
