// Regions dumped from the model boards' voids into tests/core/void/data:
// lines 'half H' (the half width the region is drawn with), then per
// contour 'C N' (outline first) and N vertices 'x y kind cx cy radius';
// lines starting with '#' are comments.
#pragma once
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "core/void/heiro.h"

namespace void_test {

// The region of the data file NAME, its half width in *half; null when the
// file does not read.
inline Nuri* RegionOfFile(const std::string& name, int32_t* half) {
  // The source tree, from the model board generator's path in it.
  const std::string tool = TOLVA_MODEL_BOARD_TOOL;
  std::ifstream in(tool.substr(0, tool.rfind("/tools/")) + "/tests/core/void/data/" + name);
  std::string line, word;
  Nuri* r = nullptr;
  int32_t role = kHeiroOutline;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    if (line.empty() || line[0] == '#' || !(fields >> word)) continue;
    if (word == "half") {
      fields >> *half;
      continue;
    }
    int32_t n = 0;
    fields >> n;
    Heiro* h = MakeFmtHeiro(0, role);
    for (int32_t k = 0; k < n && std::getline(in, line); ++k) {
      std::istringstream v(line);
      int32_t x, y, kind, cx, cy, radius;
      v >> x >> y >> kind >> cx >> cy >> radius;
      h = HeiroAppend(h, MakeHeiroVertex(x, y, kind, cx, cy, radius));
    }
    HeiroUpdateBox(h);
    r = NuriAppend(r, h, role);
    role = kHeiroHole;
  }
  return r;
}

}  // namespace void_test
