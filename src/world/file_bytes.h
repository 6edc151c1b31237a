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
