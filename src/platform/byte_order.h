#pragma once
// Numbers read from file bytes in the order the format stores them.

#include <cstdint>

namespace kirinuma::platform {

inline std::uint32_t Le16(const std::uint8_t* p) {
  return p[0] | (p[1] << 8);
}
inline std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}
inline std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

}  // namespace kirinuma::platform
