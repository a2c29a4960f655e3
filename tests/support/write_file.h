#pragma once
// Bytes into a file, for the tests, benchmarks and fuzzers that make their
// own inputs. No test framework here: the fuzzers' seed writer uses it too.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kirinuma::testing {

// False when the file cannot be opened, written in full or closed.
inline bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace kirinuma::testing
