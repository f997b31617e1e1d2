// Every command that changes the design tells the other designers: each row
// of the command table whose handler reaches no report is one that changes
// nothing shared (it stands below with its reason) or one concurrent design
// refuses (the mode flags of its definition in editor/command_table.cpp). The test
// prints each command with the reports it can send. The dialog rows, which
// the UI thread runs, are read through the shell's dialog command: each
// reports the records it changes, changes nothing shared, is read-only while
// others are joined, carries its table edits to the others, or sends the
// design whole after its write.
#include "tests/tree/design_reports.h"
#include "tests/tree/menu_ids.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <regex>

#include "tests/tree/source_text.h"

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
    {40449, "measures a chain and shows it marked in use in this designer's view only"},
    {40236, "measures"},
};

// Commands concurrent design refuses because what they write must not reach
// the others, and why.
const std::map<int, const char*> kNotCarried = {
    {40343, "the net check writes this designer's highlight (in-use) marks into every record of the "
            "gathered copper: carried, they would highlight data in the others' views"},
    {40344, "the physical net display writes the display flags of every net's data (this designer's view) and "
            "the physical net numbers it gathers from this member's copper: carried, they would flip the others' "
            "views and overwrite numbers each member gathers from its own design"},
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
                                                            : "NO REASON");
      if (const auto why = kNotCarried.find(row.menuId); why != kNotCarried.end()) std::cout << ": " << why->second;
      std::cout << "\n";
      EXPECT_TRUE(listed != kNoReport.end() || refusal != refused.end())
          << row.menuId << " " << row.name << " (" << row.handler << ") reaches no report and has no reason";
    } else {
      for (const std::string& r : reports) std::cout << "\n    " << r;
      std::cout << "\n";
      if (kNoReport.count(row.menuId) && row.menuId != 0) listedAndReporting.insert(row.menuId);
    }
  }
  for (const auto& [id, why] : kNotCarried) EXPECT_TRUE(refused.count(id)) << id << " is not refused now";
  EXPECT_TRUE(listedAndReporting.empty()) << "rows listed as sending nothing reach a report now: "
                                          << ::testing::PrintToString(listedAndReporting);
}

// How a dialog row that concurrent design lets run keeps the designers'
// copies alike.
enum class Way {
  kCarried,  // a table editor that reports the bytes it wrote (core/concurrent/table_changes.h)
  kWhole,    // a table editor after whose write and follow-ups the design goes whole (editor/shell/concurrent_carry.h)
  kLimited,  // read-only while others are joined (the dialog limit)
  kOwn,      // changes nothing shared; the text says what it changes
};
struct DialogRow {
  Way way;
  const char* what;
};
const std::map<int, DialogRow> kDialogRows = {
    {179, {Way::kOwn, "view: scrolls"}},
    {180, {Way::kOwn, "view: scrolls"}},
    {181, {Way::kOwn, "view: scrolls"}},
    {182, {Way::kOwn, "view: scrolls"}},
    {146, {Way::kOwn, "opens the line table of the button bar's kind (its own row)"}},
    {176, {Way::kOwn, "opens the via table of the button bar's kind (its own row)"}},
    {198, {Way::kOwn, "this designer's shortcut panel"}},
    {200, {Way::kOwn, "the bulletin board: messages between the designers, not the design"}},
    {40136, {Way::kOwn, "this designer's input grid"}},
    {40050, {Way::kOwn, "nothing behind it"}},
    {40458, {Way::kOwn, "unavailable: there is no reader"}},
    {135, {Way::kOwn, "this designer's side menu"}},
    {151, {Way::kOwn, "nothing: the opening dialog runs at the start"}},
    {172, {Way::kOwn, "the start's new design: the template loaded before this editor joins, as the parent"}},
    {156, {Way::kOwn, "this designer's coordinate input"}},
    {173, {Way::kOwn, "this designer's coordinate input"}},
    {178, {Way::kOwn, "view: scrolls"}},
    {177, {Way::kOwn, "view: the automatic scale"}},
    {196, {Way::kOwn, "view: zoom to a part by its name"}},
    {175, {Way::kOwn, "this designer's window map"}},
    {264, {Way::kOwn, "this designer's automatic lock turn"}},
    {165, {Way::kOwn, "this designer's active level (its pair)"}},
    {40285, {Way::kOwn, "the manual"}},
    {40041, {Way::kOwn, "ends this editor"}},
    {191, {Way::kOwn, "a part name picked from the list onto the clipboard"}},
    {40180, {Way::kOwn, "lists the design's vias (a CSV file at most)"}},
    {40317, {Way::kOwn, "lists the design's rats (a CSV file at most)"}},
    {40037, {Way::kLimited, "the design's information"}},
    {162, {Way::kWhole, "the level table; each designer's display switches and colours stay his own"}},
    {40133, {Way::kWhole, "the level table; each designer's display switches and colours stay his own"}},
    {40256, {Way::kLimited, "the level environment"}},
    {40401, {Way::kLimited, "the layer structure"}},
    {40243, {Way::kLimited, "the defined vias"}},
    {40169, {Way::kWhole, "the via table"}},
    {40044, {Way::kWhole, "the inner-layer table"}},
    {40185, {Way::kWhole, "the signal-line table"}},
    {40237, {Way::kWhole, "the hole table"}},
    {40042, {Way::kCarried, "the base sizes"}},
    {40138, {Way::kCarried, "the line table"}},
    {40135, {Way::kCarried, "the plane-line table"}},
    {40153, {Way::kCarried, "the text-line table"}},
    {40242, {Way::kCarried, "the rules"}},
    {40081, {Way::kCarried, "the palette"}},
};

TEST(DesignReports, EveryDialogRowThatChangesTheDesignCarriesItOrHasItsReason) {
  const std::vector<tree::HandlerRow> rows = tree::ReadHandlerRows(kRoot);
  const std::map<int, std::set<std::string>> entries = tree::ReadDialogEntries(kRoot);
  ASSERT_GT(entries.size(), 40u);
  const tree::ReportReader reader(kRoot);
  std::set<int> refused;
  for (const char* list : {"kNormalOnly", "kParentOnly", "kBeepOnly", "kOthersWorking"})
    for (int id : tree::ReadModeList(kRoot, list)) refused.insert(id);
  // The editors the shell lets send the design whole.
  std::set<int> whole;
  {
    const std::string text =
        tree::WithoutComments(tree::ReadText(kRoot / "editor/shell/concurrent_carry.cpp"), tree::Literals::kEmpty);
    std::smatch list;
    const std::map<std::string, int> ids = tree::ReadMenuIds(kRoot);
    static const std::regex id(tree::kMenuIdToken);
    if (std::regex_search(text, list, std::regex(R"(kWholeDesignEditors\[\]\s*=\s*\{([^}]*)\})")))
      for (auto it = std::sregex_iterator(list[1].first, list[1].second, id); it != std::sregex_iterator(); ++it)
        whole.insert(tree::MenuIdValue((*it)[0], ids));
  }
  ASSERT_FALSE(whole.empty());
  // What the dialog's own file does under the limit.
  const auto fileSays = [&](const std::string& function, const char* pattern) {
    const std::string file = reader.FileOf(function);
    const std::string text = tree::WithoutComments(tree::ReadText(kRoot / file), tree::Literals::kKeep);
    return !file.empty() && std::regex_search(text, std::regex(pattern));
  };
  for (const tree::HandlerRow& row : rows) {
    if (row.handler != "nullptr") continue;
    const auto entry = entries.find(row.menuId);
    const std::set<std::string> functions = entry != entries.end() ? entry->second : std::set<std::string>{};
    std::cout << row.menuId << " " << row.name << " (dialog";
    for (const std::string& f : functions) std::cout << " " << f << " in " << reader.FileOf(f);
    std::cout << "): ";
    std::set<std::string> reports;
    for (const std::string& f : functions) reports.merge(reader.Reports(f));
    const auto listed = kDialogRows.find(row.menuId);
    if (listed == kDialogRows.end()) {
      // Its dialog reports the records it changes, as a command does.
      for (const std::string& r : reports) std::cout << "\n    " << r;
      std::cout << (!reports.empty()               ? ""
                    : refused.count(row.menuId) ? "refused in concurrent design"
                                                : "NO REASON")
                << "\n";
      EXPECT_TRUE(!reports.empty() || refused.count(row.menuId))
          << row.menuId << " " << row.name << " reaches no report and has no reason";
      continue;
    }
    const DialogRow& d = listed->second;
    EXPECT_FALSE(refused.count(row.menuId)) << row.menuId << " is refused: it needs no way of its own";
    switch (d.way) {
      case Way::kCarried:
        std::cout << "carries its table edits (table bytes), " << d.what << "\n";
        EXPECT_FALSE(functions.empty()) << row.menuId;
        for (const std::string& f : functions)
          EXPECT_TRUE(fileSays(f, R"(steps\.carried\s*=\s*true)")) << row.menuId << ": " << f << " carries nothing";
        break;
      case Way::kWhole:
        std::cout << "sends the design whole after its write, " << d.what << "\n";
        EXPECT_TRUE(whole.count(row.menuId)) << row.menuId << " is not one the shell sends the design after";
        break;
      case Way::kLimited:
        std::cout << "read-only while others are joined, " << d.what << "\n";
        for (const std::string& f : functions) {
          EXPECT_TRUE(fileSays(f, R"(TZMC_GetDlgLimitLevel|RunTableEditor)")) << row.menuId << ": " << f;
          EXPECT_FALSE(fileSays(f, R"(steps\.carried\s*=\s*true)")) << row.menuId << ": " << f << " carries now";
        }
        break;
      case Way::kOwn:
        std::cout << "none, " << d.what << "\n";
        EXPECT_TRUE(reports.empty()) << row.menuId << " reaches a report now: " << ::testing::PrintToString(reports);
        break;
    }
  }
  for (int id : whole) {
    const auto listed = kDialogRows.find(id);
    EXPECT_TRUE(listed != kDialogRows.end() && listed->second.way == Way::kWhole) << id << " sends the design whole";
  }
}

}  // namespace
