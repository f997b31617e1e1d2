// One click of a program test and what it told the other members and the
// view: the reports it made (edit_report_steps.h Sequence) and its
// invalidations of the whole view and of parts.
#pragma once
#include <QPoint>

#include <string>
#include <vector>

#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"

namespace tolva::program {

struct Told {
  std::vector<std::string> reports;
  int wholes = 0, parts = 0;
};

// The click (right, with shift) once the editor has settled, and what
// followed it until it settled again; the reports by element number, or by
// kind (ToldByKind) when asked.
inline Told ClickTold(Editor& editor, CountingPort& port, QPoint at, bool right = false, bool shift = false,
                      bool byKind = false) {
  editor.Settle();
  TZMC_TestTakeReports();
  port.Reset();
  editor.Click(at, right, shift);
  editor.Settle();
  const std::vector<TzmcReport> told = TZMC_TestTakeReports();
  return Told{byKind ? ToldByKind(told) : Sequence(told), port.wholes.load(), port.parts.load()};
}

}  // namespace tolva::program
