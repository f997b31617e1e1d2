// The run's findings against its written report. When the run's error
// output begins, the conflict text of every record its error array holds is
// taken (the records' shapes are gone once the run ends); the report's
// numbered lines after the error section's start are read back from the
// file. On a board whose findings are all between two nets (none that the
// report leaves out by the same-net rule) and under the user's maximum of
// marks, the numbered lines are those texts in the array's order.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/store/design_context.h"
#include "editor/drc/drc_collect.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_report.h"
#include "editor/shell/engine_env.h"

namespace drc_report_findings {

// The run's findings as the report words them (CP932), and how many are
// pairs of one net.
struct Findings {
  std::vector<std::string> texts;
  size_t oneNet = 0;

  // Called from the progress window's text hook at the error output's phase line.
  void Take(const DRCParam* param) {
    texts.clear();
    oneNet = 0;
    DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
    for (const DrcErrRec& rec : DrcErr_Array().recs) {
      texts.push_back(DrcReport_ConflictText(ctx, rec, param));
      if (DrcErr_PairNets(rec.pair) == DrcPairNets::kOne) ++oneNet;
    }
    DDM_Close(ctx);
  }
};

// The report's numbered lines of the error section, in order, and whether
// their numbers ran 1, 2, 3... without a gap.
struct Numbered {
  std::vector<std::string> texts;
  bool inSequence = true;
};

inline Numbered NumberedLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Numbered out;
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("@E-", 0) == 0) {
      inSection = true;
      out = Numbered{};
      continue;
    }
    if (!inSection) continue;
    if (line.rfind("------------------", 0) == 0) break;  // the section's closing banner
    int number = 0;
    if (line.size() < 6 || line[5] != ' ' || std::sscanf(line.substr(0, 5).c_str(), "%d", &number) != 1) continue;
    if (number != static_cast<int>(out.texts.size()) + 1) out.inSequence = false;
    out.texts.push_back(line.substr(6));
  }
  return out;
}

// The findings without their line (in the array's order) and the report's
// numbered lines.
struct Compared {
  size_t lines = 0, missing = 0, firstMissing = 0;  // firstMissing counts from 1
  bool inSequence = true;
};

// 'messages': the run's message lines, which come before the findings.
inline Compared Compare(const Findings& run, const std::string& reportPath, size_t messages = 0) {
  const Numbered report = NumberedLines(reportPath);
  Compared c;
  c.lines = report.texts.size();
  c.inSequence = report.inSequence;
  for (size_t i = 0; i < run.texts.size(); ++i) {
    if (messages + i < report.texts.size() && report.texts[messages + i] == run.texts[i]) continue;
    if (++c.missing == 1) c.firstMissing = i + 1;
  }
  return c;
}

// Every finding has its line, in order after the run's message lines, and
// the report has no other.
inline void ExpectEveryFindingReported(const Findings& run, const std::string& reportPath, size_t messages = 0) {
  ASSERT_EQ(run.oneNet, 0u) << "a board whose findings are all between two nets";
  const Compared c = Compare(run, reportPath, messages);
  EXPECT_TRUE(c.inSequence) << "the report's line numbers run without a gap";
  EXPECT_EQ(c.lines, messages + run.texts.size()) << "numbered lines against the run's findings";
  EXPECT_EQ(c.missing, 0u) << "the first finding without its line: " << c.firstMissing;
}

}  // namespace drc_report_findings
