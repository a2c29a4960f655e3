#pragma once
// Every file the generator writes goes out through here, so a failure always
// names the file and the reason the system gave.

#include <cstddef>
#include <string>

namespace kirinuma::assets {

// Writes the bytes to path, replacing the file. "" when done; otherwise
// "cannot write PATH: REASON", and no part-written file is left behind.
std::string WriteWholeFile(const std::string& path, const void* data, std::size_t size);

}  // namespace kirinuma::assets
