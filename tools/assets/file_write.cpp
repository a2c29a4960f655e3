#include "file_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kirinuma::assets {

std::string WriteWholeFile(const std::string& path, const void* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "cannot write " + path + ": " + std::strerror(errno);
  // A short write without a reason of its own counts as an I/O error.
  errno = 0;
  int error = 0;
  if (std::fwrite(data, 1, size, f) != size || std::fflush(f) != 0) error = errno ? errno : EIO;
  errno = 0;
  if (std::fclose(f) != 0 && error == 0) error = errno ? errno : EIO;
  if (error == 0) return "";
  std::remove(path.c_str());
  return "cannot write " + path + ": " + std::strerror(error);
}

}  // namespace kirinuma::assets
