// Command files edit through the edit batch: none reports to the other
// members, marks records in use or invalidates the view itself, except the
// files the allow-list names, each with its reason. The finder is shown to
// catch a call planted in a file that edits through the batch.
#include "tests/tree/edit_path.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::vector<tree::OwnEditCall>> ByFile(const std::vector<tree::OwnEditCall>& calls) {
  std::map<std::string, std::vector<tree::OwnEditCall>> out;
  for (const auto& c : calls) out[c.file].push_back(c);
  return out;
}

std::set<std::string> Allowed() {
  std::set<std::string> out;
  for (const auto& a : tree::OwnEditFilesAllowed()) out.insert(a.file);
  return out;
}

TEST(EditPath, OnlyAllowedFilesReportMarkOrRepaintThemselves) {
  const auto found = ByFile(tree::FindOwnEditCalls(TOLVA_SOURCE_DIR));
  const std::set<std::string> allowed = Allowed();
  for (const auto& [file, calls] : found)
    EXPECT_TRUE(allowed.count(file)) << file << ":" << calls.front().line << " calls " << calls.front().call
                                     << " itself; edit through the batch";
  // A file that no longer makes such calls leaves the list, so that the
  // list shows what is left to move.
  for (const auto& a : tree::OwnEditFilesAllowed()) {
    EXPECT_TRUE(found.count(a.file)) << a.file << " makes no such call any more: take it off the list";
    EXPECT_GT(std::string(a.reason).size(), 0u) << a.file;
  }
  EXPECT_EQ(allowed.size(), tree::OwnEditFilesAllowed().size()) << "a file listed twice";
}

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

TEST(EditPath, FindsCallsAndPassesOverDeclarationsCommentsAndTheShell) {
  const fs::path root = fs::path(tolva::test::TempDir()) / "planted";
  fs::remove_all(root);
  Write(root / "editor/figure/fig_line_cmd.cpp",
        "// FigRepaintView() in a comment\n"
        "void FigRepaintView();\n"
        "int Step() {\n"
        "  const char* s = \"VPT_Invalidate(\";\n"
        "  if (a) FigRedrawNotice(); else DDM_SingleQNDataInuse(c, v, 0, 1, p, r, 0, 0, 1);\n"
        "  return TZMC_UpdateData(TZMC_GetClient(), 3, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);\n"
        "}\n"
        "void Chain() { DDM_SigSelDataInuse2_forLinChain(c, 1); SigSelNotifyTzm(4, l); }\n"
        "void Walk() { by_flag::Report<FigLineKind>(2, 1, r, false); }\n");
  Write(root / "editor/shell/view_commands.cpp", "void Zoom() { VIEW_Invalidate(nullptr, 1, 1); }\n");
  const auto calls = tree::FindOwnEditCalls(root);
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].call, "FigRedrawNotice");
  EXPECT_EQ(calls[0].line, 5);
  EXPECT_EQ(calls[1].call, "DDM_SingleQNDataInuse");
  EXPECT_EQ(calls[2].call, "TZMC_UpdateData");
  EXPECT_EQ(calls[2].line, 6);
  // A marker named with a suffix, and the signal selection's reports.
  EXPECT_EQ(calls[3].call, "DDM_SigSelDataInuse2_forLinChain");
  EXPECT_EQ(calls[4].call, "SigSelNotifyTzm");
  // The by-flag walks' report of one record, called outside the walks.
  EXPECT_EQ(calls[5].call, "by_flag::Report");
  for (const auto& c : calls) EXPECT_EQ(c.file, "editor/figure/fig_line_cmd.cpp");
  // The moved command is not on the list: such a call in it fails the tree.
  EXPECT_FALSE(Allowed().count("editor/figure/fig_line_cmd.cpp"));
}

}  // namespace
