#include "scenario/files.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "world/tables.h"

namespace content::scenario {

namespace {

using Bytes = std::vector<unsigned char>;

void put8(Bytes& b, unsigned v) { b.push_back(static_cast<unsigned char>(v)); }
void put16(Bytes& b, unsigned v) {
  put8(b, v & 0xFF);
  put8(b, (v >> 8) & 0xFF);
}
unsigned get16(const Bytes& b, size_t at) { return b[at] | (b[at + 1] << 8); }

void save(const std::filesystem::path& file, const void* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), std::streamsize(size));
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

Bytes load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void load_exact(const std::filesystem::path& file, void* data, size_t size) {
  const Bytes b = load(file);
  if (b.size() != size)
    throw std::runtime_error(file.string() + " holds " + std::to_string(b.size()) + " bytes, not " + std::to_string(size));
  std::memcpy(data, b.data(), size);
}

struct TableFile {
  const char* name;
  void* data;
  size_t size;
};
const TableFile kTables[] = {
    {"BUSYO.BIN", B, sizeof B},         {"GUNDAN.BIN", G, sizeof G}, {"DAIMYO.BIN", D, sizeof D},
    {"KUNI.BIN", K, sizeof K},          {"SIROB.BIN", S, sizeof S},  {"RBNAM.BIN", RB_NAM, sizeof RB_NAM},
    {"RSNAM.BIN", RS_NAM, sizeof RS_NAM},
};

// The game-state block, 603 bytes; the phase is stored as it is, so a new game opens with the
// season update.
Bytes game_state_block() {
  Bytes b;
  put16(b, NENDO);
  put16(b, NENDO_END);
  put8(b, KISETU);
  put8(b, NENGO);
  put8(b, NENGO_NENDO);
  put8(b, PHASE);
  put8(b, USR);
  for (uint8_t v : DAIM_JUN) put8(b, v);
  for (uint16_t v : DOKU_JUN) put16(b, v);
  put16(b, BUSYO_HEISI_MAX);
  put8(b, SYS_EVENT);
  put8(b, SINKO);
  put8(b, SOUND);
  put16(b, R_SEED);
  put8(b, NINMEI);
  put8(b, GAME_LEVEL);
  put8(b, BATTLE_WIND);
  for (uint16_t v : SP_BUSYO) put16(b, v);
  put8(b, ZEMBOLA);
  return b;
}

void apply_game_state_block(const Bytes& b) {
  size_t at = 0;
  auto u8 = [&] { return b[at++]; };
  auto u16 = [&] {
    const unsigned v = get16(b, at);
    at += 2;
    return uint16_t(v);
  };
  NENDO = u16();
  NENDO_END = u16();
  KISETU = u8();
  NENGO = u8();
  NENGO_NENDO = u8();
  PHASE = u8();
  USR = u8();
  for (uint8_t& v : DAIM_JUN) v = u8();
  for (uint16_t& v : DOKU_JUN) v = u16();
  BUSYO_HEISI_MAX = u16();
  SYS_EVENT = u8();
  SINKO = u8();
  SOUND = u8();
  R_SEED = u16();
  NINMEI = u8();
  GAME_LEVEL = u8();
  BATTLE_WIND = u8();
  for (uint16_t& v : SP_BUSYO) v = u16();
  ZEMBOLA = u8();
}

constexpr size_t kSysdatSize = 603, kSystemSize = 16, kTitleMax = 80, kTitleAt = 16;

}  // namespace

void write_scenario(const std::filesystem::path& dir, uint16_t year, const std::string& title) {
  if (title.size() + 1 > kTitleMax - kTitleAt) throw std::logic_error("scenario title too long");
  std::filesystem::create_directories(dir);
  for (const TableFile& t : kTables) save(dir / t.name, t.data, t.size);
  const Bytes state = game_state_block();
  if (state.size() != kSysdatSize) throw std::logic_error("game-state block of the wrong size");
  save(dir / "SYSDAT.BIN", state.data(), state.size());
  // The summary the scenario list shows: the first season played; no player yet.
  Bytes summary;
  put16(summary, year);
  put8(summary, 0);
  put8(summary, PHASE);
  summary.resize(kSystemSize, 0);
  save(dir / "SYSTEM.BIN", summary.data(), summary.size());
  Bytes head(kTitleAt, 0);
  head.insert(head.end(), title.begin(), title.end());
  head.push_back(0);
  save(dir / "TITLE.BIN", head.data(), head.size());
}

ScenarioHeader read_scenario(const std::filesystem::path& dir) {
  for (const TableFile& t : kTables) load_exact(dir / t.name, t.data, t.size);
  const Bytes state = load(dir / "SYSDAT.BIN");
  if (state.size() != kSysdatSize) throw std::runtime_error((dir / "SYSDAT.BIN").string() + " has the wrong size");
  apply_game_state_block(state);
  ScenarioHeader h;
  const Bytes summary = load(dir / "SYSTEM.BIN");
  if (summary.size() != kSystemSize) throw std::runtime_error((dir / "SYSTEM.BIN").string() + " has the wrong size");
  h.year = uint16_t(get16(summary, 0));
  h.season = summary[2];
  const Bytes title = load(dir / "TITLE.BIN");
  if (title.size() <= kTitleAt || title.size() > kTitleMax || title.back() != 0)
    throw std::runtime_error((dir / "TITLE.BIN").string() + " holds no title");
  h.title.assign(reinterpret_cast<const char*>(title.data()) + kTitleAt);
  return h;
}

}  // namespace content::scenario
