// One step of an element change or information command in the running
// program: the command started from its menu, the element clicked, its
// dialog answered by script and closed; what the step told the other
// members, for the program tests that pin those reports.
#pragma once
#include <gtest/gtest.h>

#include <QPoint>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "editor/info/elem_frame_dialog.h"
#include "editor/info/figline_dialog.h"
#include "editor/info/level_select_dialog.h"
#include "editor/shell/din_request.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace tolva::program {

// Starts the command of 'menu', clicks 'at' with 'script' answering the
// dialog (the level box answered with 'level') and waits for the next pick.
// The reports of the click, oldest first; 'port' counts its repaints. The
// dialog was shown once, or the step failed.
inline std::vector<TzmcReport> PickWithDialog(Editor& ed, CountingPort& port, int menu, QPoint at,
                                              const std::function<void(ElemFrameDialog&)>& script, int level = 0) {
  int opened = 0;
  LogLevelDlg_SetTestHook([level](int) { return level; });
  // The dialogs run through one of two launchers, each with its script.
  const auto run = [&](ElemFrameDialog& d) {
    ++opened;
    script(d);
  };
  ElemDlg_SetScript(run);
  ElemInfoDlg_SetScript(run);
  struct Clear {
    ~Clear() {
      ElemDlg_SetScript({});
      ElemInfoDlg_SetScript({});
      LogLevelDlg_SetTestHook({});
    }
  } clear;
  EXPECT_TRUE(ed.MenuId(menu));
  EXPECT_TRUE(ed.WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();
  port.Reset();
  ed.MouseMove(at);
  ed.Click(at);
  EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return opened > 0; })) << ed.Prompt();
  EXPECT_TRUE(ed.WaitRequest(DIN_REQ_POINT));
  ed.Settle();
  EXPECT_EQ(opened, 1);
  return TZMC_TestTakeReports();
}

// A row of a change or information dialog's report table: the command of
// 'menu', the dialog line double-clicked (-1 none) and the reports of the
// step with "E" for the picked element and "N" for a new one (Named).
struct ElemDlgRow {
  const char* name;
  int menu;
  int line;
  std::vector<std::string> told;
};

inline void PrintTo(const ElemDlgRow& r, std::ostream* os) { *os << r.name; }

// The report sequence (as Sequence writes it) with the picked element's
// number written "E" and a new element's 'n' (when not empty) "N".
inline std::vector<std::string> Named(std::vector<std::string> told, const std::string& e, const std::string& n) {
  for (std::string& s : told) {
    const size_t colon = s.find(':');
    const size_t end = s.find_first_of("/,", colon);
    const std::string no = s.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
    if (no == e)
      s.replace(colon + 1, no.size(), "E");
    else if (!n.empty() && no == n)
      s.replace(colon + 1, no.size(), "N");
  }
  return told;
}

}  // namespace tolva::program
