// The member client's reports as short lines for the netlist command tests:
// "operation code/hex net", the net being the level-or-mode field.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"

namespace tolva::test {

inline std::vector<std::string> ReportLines(const std::vector<TzmcReport>& reports) {
  std::vector<std::string> out;
  for (const TzmcReport& r : reports) {
    char line[64];
    std::snprintf(line, sizeof line, "%d %X %d", r.operation, unsigned(r.dataCode), int(r.levelOrMode));
    out.push_back(line);
  }
  return out;
}

}  // namespace tolva::test
