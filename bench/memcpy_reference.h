#pragma once
// The yardstick of the drawing benchmarks: as many bytes as a frame's draws
// cover, copied by memcpy from a buffer that large into one screen's worth,
// round and round, as the draws read their pictures from many places into
// the one screen.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kirinuma::bench {

inline void CopyRoundAndRound(const std::vector<std::uint8_t>& from,
                              std::vector<std::uint8_t>& to) {
  for (size_t done = 0; done < from.size();) {
    const size_t n = std::min(to.size(), from.size() - done);
    std::memcpy(to.data(), from.data() + done, n);
    done += n;
  }
}

}  // namespace kirinuma::bench
