// What a run over the whole design (a net list brought in line, a design
// read, a drawing taken in) tells the other members and the view, for the
// program tests that pin it: its reports by kind, its repaints of the whole
// view and of parts, and the figure records it leaves marked in use.
#pragma once
#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_record.h"
#include "editor/figure/fig_kinds.h"
#include "tests/program/edit_report_steps.h"

namespace tolva::program {

// The reports in order as operation and page code ("1@code" a register,
// "3@0" the members' redraw request), a run of the same with its count
// ("3@409744*6").
inline std::vector<std::string> ReportRuns(const std::vector<TzmcReport>& reports) {
  std::vector<std::string> out;
  std::string last;
  int n = 0;
  auto flush = [&] {
    if (n) out.push_back(n == 1 ? last : last + "*" + std::to_string(n));
  };
  for (const TzmcReport& r : reports) {
    const std::string k = std::to_string(r.operation) + "@" + std::to_string(r.dataCode);
    if (k != last) flush(), last = k, n = 0;
    ++n;
  }
  flush();
  return out;
}

// Live figure lines and vias left with an in-use mark.
inline int MarkedFigures() {
  int n = 0;
  auto count = [&](DataPH*, int16_t, QNFigRec& r) {
    if (!FigIsDeleted(r) && (r.status & (kFigInUse | kFigHeld))) ++n;
    return true;
  };
  by_flag::ForEachRecord<FigLineKind>(count);
  by_flag::ForEachRecord<FigViaKind>(count);
  return n;
}

}  // namespace tolva::program
