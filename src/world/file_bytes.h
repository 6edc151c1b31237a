// Little-endian byte images of the game's file records.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

// The tables are the file images byte for byte.
static_assert(std::endian::native == std::endian::little);

// Appends fields to a byte image.
struct ByteWriter {
  std::vector<uint8_t> out;
  void u8(const uint8_t& v) { out.push_back(v); }
  void u16(const uint16_t& v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  }
};

// Takes fields from a byte image the caller has sized.
struct ByteReader {
  std::span<const uint8_t> in;
  size_t at = 0;
  void u8(uint8_t& v) { v = in[at++]; }
  void u16(uint16_t& v) {
    v = static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
    at += 2;
  }
};

// The bytes of a packed record (the game's records are little-endian in memory too).
template <class T>
std::vector<uint8_t> record_bytes(const T& rec) {
  std::vector<uint8_t> out(sizeof rec);
  std::memcpy(out.data(), &rec, sizeof rec);
  return out;
}

// True when a NUL lies within the n bytes.
inline bool terminated(const char* field, size_t n) { return std::memchr(field, 0, n) != nullptr; }

inline std::string size_reason(size_t got, size_t want) {
  return std::to_string(got) + " bytes where " + std::to_string(want) + " belong";
}
