// Regions kept as text beside the tests (tests/core/void/data): a region of
// a board's void, dumped where it went wrong, to be worked on again alone.
// Lines: 'half H' (the plane line's half width it is drawn with), then per
// contour 'C N' (outline first) and N vertices 'x y kind cx cy radius';
// lines starting with '#' are notes.
#pragma once
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "core/void/heiro.h"

namespace void_test {

// The path of a data file in tests/core/void/data, found from the model
// board generator's path in the source tree.
inline std::string DataFile(const std::string& name) {
  const std::string tool = TOLVA_MODEL_BOARD_TOOL;
  return tool.substr(0, tool.rfind("/tools/")) + "/tests/core/void/data/" + name;
}

// The region the file holds, and in *half the half width it is drawn with;
// null when it does not read.
inline Nuri* RegionOfFile(const std::string& path, int32_t* half) {
  std::ifstream in(path);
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
