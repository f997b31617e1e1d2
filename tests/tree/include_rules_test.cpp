// The source tree keeps the include rules of docs/layout.md; and the checker
// does catch a broken rule, shown on a small tree with one planted include
// of each kind.
#include "tests/tree/include_rules.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

// The layout page and the product sources are read under this folder, which the build passes in as
// a macro.
const fs::path kRoot = TOLVA_SOURCE_DIR;

using tree::Describe;

TEST(IncludeRules, TheLayoutPageHasItsLayerTable) {
  auto layers = tree::ReadLayerTable(kRoot / "docs/layout.md");
  ASSERT_FALSE(layers.empty());
  EXPECT_EQ(layers.front().rank, 0);
  EXPECT_EQ(layers.front().folder, "core");
}

// The area table is asserted first because CheckTree takes an empty one as its default: without
// areas, an include of a later editor area would go unreported and the test would still pass.
TEST(IncludeRules, TheTreeKeepsThem) {
  auto layers = tree::ReadLayerTable(kRoot / "docs/layout.md");
  auto areas = tree::ReadAreaTable(kRoot / "docs/layout.md");
  ASSERT_FALSE(areas.empty());
  auto v = tree::CheckTree(kRoot, layers, areas);
  EXPECT_TRUE(v.empty()) << Describe(v);
}

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  // The unnamed stream closes at the end of the statement, so the text is on disk before CheckTree
  // reads the tree.
  std::ofstream(p) << text;
}

// A tree in the test's folder holding only the layout page.
fs::path NewTree() {
  fs::path root = fs::path(tolva::test::TempDir()) / "tree";
  fs::create_directories(root / "docs");
  // With no options given, copy_file throws when the target exists, so this can run only once for
  // each test folder. Using the real page means the small trees are judged by the same tables as
  // the source tree.
  fs::copy_file(kRoot / "docs/layout.md", root / "docs/layout.md");
  return root;
}

struct Planted {
  const char* file;
  const char* include;
  const char* expected;  // part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Planted; a failing case then shows its file and include.
void PrintTo(const Planted& p, std::ostream* os) { *os << p.file << " including " << p.include; }

class PlantedInclude : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedInclude, IsReported) {
  fs::path root = NewTree();
  // These two headers are the targets of two planted includes and must break no rule themselves,
  // since exactly one violation is expected. Other targets, such as core/void/passes/pass.h, are
  // never written: an include is judged by its path.
  Write(root / "core/db/store/page_store.h", "#pragma once\n");
  Write(root / "core/base/geometry/lines.h", "#pragma once\n#include <cstdint>\n");
  const Planted& p = GetParam();
  // The include field carries its own quotes or angle brackets, so one format serves both project
  // and system headers.
  Write(root / p.file, std::string("#include ") + p.include + "\n");
  auto v = tree::CheckTree(root, tree::ReadLayerTable(root / "docs/layout.md"),
                           tree::ReadAreaTable(root / "docs/layout.md"));
  ASSERT_EQ(v.size(), 1u) << Describe(v);
  EXPECT_NE(v[0].message.find(p.expected), std::string::npos) << v[0].message;
  // Searching backwards from position 0 can only match at the very start, so this asks whether
  // where, of the form "file:line", begins with the planted file.
  EXPECT_EQ(v[0].where.rfind(p.file, 0), 0u) << v[0].where;
}

// The ranks in the expected texts come from the layout page, so renumbering its layers means
// changing them here. The two rows that include <cstdint> break no include rule; what is reported
// is that their own folder stands in no table.
INSTANTIATE_TEST_SUITE_P(
    Rules, PlantedInclude,
    ::testing::Values(Planted{"core/base/font/font.cpp", "\"core/db/store/page_store.h\"", "layer 1) from layer 0"},
                      Planted{"core/void/offset.cpp", "\"core/void/passes/pass.h\"", "layer 7) from layer 5"},
                      Planted{"keyin/box.cpp", "\"core/base/geometry/lines.h\"", "deliverable above"},
                      Planted{"editor/shell/engine.cpp", "\"editor/files/files_commands.h\"", "editor/shell"},
                      Planted{"editor/figure/fig_x.cpp", "\"editor/routing/route_panels.h\"", "later area editor/routing"},
                      Planted{"editor/common/c.cpp", "\"editor/figure/fig_kinds.h\"", "later area editor/figure"},
                      Planted{"editor/newarea/n.cpp", "<cstdint>", "no area of the editor's area table"},
                      Planted{"core/db/files/reader.cpp", "<unistd.h>", "platform header"},
                      Planted{"dialogs/tools/tool_model.cpp", "<QWidget>", "platform header"},
                      Planted{"core/mystery/x.cpp", "<cstdint>", "no folder of the layer table"}));

TEST(IncludeRules, AllowedIncludesPass) {
  fs::path root = NewTree();
  Write(root / "core/void/passes/pass.cpp", "#include \"core/void/offset.h\"\n#include \"core/db/store/x.h\"\n");
  Write(root / "core/nets/a.cpp", "#include \"core/select/b.h\"\n#include \"keyin/quillet.h\"\n");
  Write(root / "editor/files/open.cpp", "#include \"editor/shell/engine.h\"\n#include \"editor/parts/p.h\"\n");
  Write(root / "editor/info/i.cpp", "#include \"editor/common/c.h\"\n#include \"editor/exchange/x.h\"\n");
  Write(root / "dialogs/tools/progress_dialog.cpp", "#include <QDialog>\n#include <vector>\n");
  Write(root / "platform/os_file.cpp", "#include <sys/mman.h>\n");
  auto v = tree::CheckTree(root, tree::ReadLayerTable(root / "docs/layout.md"),
                           tree::ReadAreaTable(root / "docs/layout.md"));
  EXPECT_TRUE(v.empty()) << Describe(v);
}

}  // namespace
