// The parameter comparison's reports: the list box's lines, the log report
// (the ".err" form) and the CSV report, built from the difference lists of
// the last reading with one table of line formats per form.
//
// List lines are UTF-8 (for the window); the two reports are the file's
// bytes: Shift-JIS with CR LF line ends.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "dialogs/tools/param_compare_model.h"

namespace zev {

struct CompareReportInput {
  const ParamComparison* results = nullptr;
  CompareSwitches switches{};  // as the comparison took them
  std::string masterText;      // the master path as the edit box holds it now (UTF-8)
  std::string currentPath;     // the current design path as shown (UTF-8)
  std::tm when{};              // local time of writing
};

enum class ReportForm { kList, kLog, kCsv };

// One difference as a line of the form (UTF-8, no line end); "" for a kind
// the table has no line for.
std::string CompareLine(CompareTable table, const ParamDiff& d, ReportForm form);
// A table's title line with its count (UTF-8; the CSV form with its line ends).
std::string CompareTitle(CompareTable table, int32_t count, ReportForm form);

// "［比較結果］" and the summary lines.
std::vector<std::string> CompareSummaryLines(const ParamComparison& results, const CompareSwitches& sw);
// The summary, a line of one blank, then every switched-on table's title and lines.
std::vector<std::string> CompareErrorLines(const ParamComparison& results, const CompareSwitches& sw);

std::string CompareLogReport(const CompareReportInput& in);
std::string CompareCsvReport(const CompareReportInput& in);

}  // namespace zev
