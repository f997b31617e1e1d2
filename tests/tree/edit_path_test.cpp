// Command files, and the shell files a command reaches, edit through the
// edit batch: none reports to the other members, marks records in use or
// invalidates the view itself, nor through a function of another editor
// file that does, except the files the allow-list names, each with its
// reason. The finder is shown to catch a
// call planted in a file that edits through the batch, direct or wrapped.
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

// An empty tree of that name to plant files in.
fs::path Planted(const char* name) {
  const fs::path root = fs::path(tolva::test::TempDir()) / name;
  fs::remove_all(root);
  return root;
}

TEST(EditPath, FindsCallsAndPassesOverDeclarationsCommentsAndTheShell) {
  const fs::path root = Planted("planted");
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
  // The moved commands are not on the list: such a call in them fails the
  // tree.
  for (const char* moved : {"editor/figure/fig_line_cmd.cpp", "editor/artwork/line_join.cpp",
                            "editor/artwork/smd_taper_cmd.cpp", "editor/edit/info_change_cmd.cpp"})
    EXPECT_FALSE(Allowed().count(moved)) << moved;
}

// A hold of its own wrapped in another file's function is found where it is
// called, through any number of such functions; a function the unnamed
// namespace or static keeps to its file, a member and a namespace's
// function called qualified are other functions.
TEST(EditPath, FindsCallsThroughFunctionsThatHoldOrTell) {
  const fs::path root = Planted("wrapped");
  Write(root / "editor/figure/fig_hold.cpp",
        "#include \"x.h\"\n"
        "namespace {\nvoid Local() { TZMC_UpdateData(c, 4, 0, 0, 0, 1, 0, 0, 0, 0, nullptr); }\n}\n"
        "static void Quiet() { FigRedrawNotice(); }\n"
        "namespace hold {\nvoid Told() { FigRedrawNotice(); }\n}\n"
        "int Hold(DataPH* page, QNFigRec* rec) {\n  Local();\n  return 1;\n}\n"
        "std::vector<int> HoldAll(int n) { for (int i = 0; i < n; ++i) Hold(nullptr, nullptr); return {}; }\n"
        "void Paint() { FigRepaintView(); }\n");
  Write(root / "editor/artwork/line_join.cpp",
        "void Pick() {\n  Hold(page, rec);\n  w.Hold(page, rec);\n  hold::Told();\n  Local();\n  Quiet();\n}\n"
        "void Box() { Paint(); HoldAll(3); }\n");
  std::vector<std::string> found;
  for (const auto& c : tree::FindOwnEditCalls(root))
    if (c.file == "editor/artwork/line_join.cpp") found.push_back(c.call + ":" + std::to_string(c.line));
  // Paint only repaints: a view update any command may ask for.
  EXPECT_EQ(found, (std::vector<std::string>{"Hold:2", "HoldAll:8"}));
}

// The shell is read where a command reaches it: the file of a handler the
// command definitions name, and the files whose functions a command area's
// file or a reached shell file calls; the rest of the shell (the windows,
// the engine) is passed over.
TEST(EditPath, ReadsTheShellFilesACommandReaches) {
  const fs::path root = Planted("reached");
  Write(root / "editor/shell/shell_command_defs.h",
        "inline constexpr CommandDef kShellCommands[] = {\n"
        "    {270, 0, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, \"x\", CMD_Redraw, FUNC_ROUTE_T},\n"
        "};\n");
  Write(root / "editor/shell/view_commands.cpp", "int CMD_Redraw(int f) {\n  VIEW_Repaint();\n  return f;\n}\n");
  Write(root / "editor/shell/view_area.cpp", "void VIEW_Repaint() {\n  VIEW_Invalidate(nullptr, 1, 1);\n}\n");
  Write(root / "editor/shell/board.cpp", "void BoardTell() {\n  TZMC_UpdateData(c, 3, 0);\n}\n");
  Write(root / "editor/shell/main_window.cpp", "void Resize() {\n  VIEW_Invalidate(nullptr, 1, 1);\n}\n");
  Write(root / "editor/nets/note_cmd.cpp", "void Note() {\n  BoardTell();\n}\n");
  std::vector<std::string> found;
  for (const auto& c : tree::FindOwnEditCalls(root)) found.push_back(c.file + ":" + std::to_string(c.line));
  EXPECT_EQ(found, (std::vector<std::string>{"editor/nets/note_cmd.cpp:2", "editor/shell/board.cpp:2",
                                             "editor/shell/view_area.cpp:2"}));
}

}  // namespace
