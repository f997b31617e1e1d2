// Every command that changes the design tells the other designers: each row
// of the command table whose handler reaches no report is one that changes
// nothing shared (it stands below with its reason) or one concurrent design
// refuses (the mode lists of editor/shell/main_command_modes.cpp). The test
// prints each command with the reports it can send.
#include "tests/tree/design_reports.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = TOLVA_SOURCE_DIR;

// Rows that send no report, by menu id, and why none is needed.
const std::map<int, const char*> kNoReport = {
    {0, "engine rows: the response wait, the root, the menu selection"},
    {157, "view: the relative base point"},
    {138, "view: the input grid"},
    {193, "view: the input grid"},
    {117, "view: zoom"},
    {134, "view: zoom"},
    {132, "view: pan"},
    {127, "view: the whole design"},
    {203, "view: the area history"},
    {204, "view: the area history"},
    {126, "view: the previous area"},
    {137, "view: zoom to an area"},
    {131, "view: zoom by a factor"},
    {130, "view: redraw"},
    {154, "display switch of this designer"},
    {155, "display switch of this designer"},
    {190, "display switch of this designer"},
    {158, "display switch of this designer"},
    {159, "display switch of this designer"},
    {192, "highlights a logical net in this designer's view"},
    {40387, "highlights a logical net in this designer's view"},
    {40373, "highlights a logical net in this designer's view"},
    {40122, "measures"},
    {40236, "measures"},
};

TEST(DesignReports, EveryCommandThatChangesTheDesignReportsOrIsRefusedInASession) {
  const std::vector<tree::HandlerRow> rows = tree::ReadHandlerRows(kRoot);
  ASSERT_GT(rows.size(), 250u);
  const tree::ReportReader reader(kRoot);
  ASSERT_GT(reader.FunctionCount(), 5000u);
  std::map<int, std::string> refused;
  for (const auto& [list, why] : {std::pair{"kNormalOnly", "refused in concurrent design"},
                                  {"kParentOnly", "refused in concurrent design"},
                                  {"kBeepOnly", "refused in concurrent design"},
                                  {"kOthersWorking", "refused while others are joined"}}) {
    const std::set<int> ids = tree::ReadModeList(kRoot, list);
    ASSERT_FALSE(ids.empty()) << list;
    for (int id : ids) refused.emplace(id, why);
  }
  std::set<int> listedAndReporting;
  for (const tree::HandlerRow& row : rows) {
    if (row.handler == "nullptr") continue;  // run on the UI thread: dialogs and view answers
    const std::set<std::string> reports = reader.Reports(row.handler);
    std::cout << row.menuId << " " << row.name << " (" << row.handler << "):";
    if (reports.empty()) {
      const auto listed = kNoReport.find(row.menuId);
      const auto refusal = refused.find(row.menuId);
      std::cout << " none, " << (listed != kNoReport.end() ? listed->second
                                 : refusal != refused.end() ? refusal->second
                                                            : "NO REASON")
                << "\n";
      EXPECT_TRUE(listed != kNoReport.end() || refusal != refused.end())
          << row.menuId << " " << row.name << " (" << row.handler << ") reaches no report and has no reason";
    } else {
      for (const std::string& r : reports) std::cout << "\n    " << r;
      std::cout << "\n";
      if (kNoReport.count(row.menuId) && row.menuId != 0) listedAndReporting.insert(row.menuId);
    }
  }
  EXPECT_TRUE(listedAndReporting.empty()) << "rows listed as sending nothing reach a report now: "
                                          << ::testing::PrintToString(listedAndReporting);
}

}  // namespace
