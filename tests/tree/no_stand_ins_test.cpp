// Product code holds no stand-ins: nothing records a call for tests in
// place of the real one, and no function answers a fixed value until its
// real part exists. The finder is shown to catch each kind on a planted tree.
#include "tests/tree/stand_ins.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

using tree::Describe;

// Runs the finder on the real source tree; a single finding in the folders it walks fails the
// test.
TEST(NoStandIns, TheProductHasNone) {
  const auto v = tree::FindStandIns(TOLVA_SOURCE_DIR);
  EXPECT_TRUE(v.empty()) << Describe(v);
}

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  // The temporary stream is closed at the end of this statement, so the text is on disk before
  // FindStandIns opens the file.
  std::ofstream(p) << text;
}

struct Planted {
  const char* file;
  const char* text;
  const char* expected;  // part of the message
};

// GoogleTest finds this through the type's namespace and names a failing case by its file rather
// than by the struct's raw bytes.
void PrintTo(const Planted& p, std::ostream* os) { *os << p.file; }

class PlantedStandIn : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedStandIn, IsFound) {
  const fs::path root = fs::path(tolva::test::TempDir()) / "planted";
  // The cases plant different files, so one left from an earlier case under the same root would
  // count as a second finding.
  fs::remove_all(root);
  const Planted& p = GetParam();
  Write(root / p.file, p.text);
  const auto v = tree::FindStandIns(root);
  // Exactly one, so a case may not set off two kinds of finding. ASSERT also stops here on an
  // empty list, before v[0] is read.
  ASSERT_EQ(v.size(), 1u) << Describe(v);
  EXPECT_NE(v[0].message.find(p.expected), std::string::npos) << v[0].message;
  // rfind from position 0 is a prefix test: where is the path with ":line" after it, or the path
  // alone when the file's name is the finding.
  EXPECT_EQ(v[0].where.rfind(p.file, 0), 0u) << v[0].where;
}

// The line_table.h case wraps its phrase over two comment lines, which match only once joined. The
// standin case holds nothing but "int x;", so its name alone must give it away.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PlantedStandIn,
    ::testing::Values(
        Planted{"editor/shell/view_commands.cpp", "void Freeze() {\n  SEAM_Record(\"MenuAndButtonsOff\");\n}\n",
                "recorded"},
        Planted{"editor/shell/opening_dialog.cpp", "  connect(b, &B::clicked, [] { SEAM_HintPcbDlg(nullptr); });\n",
                "recorded"},
        Planted{"core/tables/line_table.h",
                "// The row's colour, until net colours\n// exist.\nint Colour(int row);\n", "until net colours"},
        Planted{"dialogs/tools/map_model.cpp", "int Slots() { return 0; }  // nothing yet\n", "nothing yet"},
        Planted{"editor/drc/drc_file.cpp", "// Answers 1 for now.\nint DrcFile_Read() { return 1; }\n", "for now"},
        Planted{"editor/nets/net_check_pads_standin.cpp", "int x;\n", "file named"},
        Planted{"platform/screen.cpp", "// The menu router is not there yet.\n", "not there yet"}));

// Near misses, all under one root. The first text holds "until", so the patterns do run on it, but
// they want "part replaces" and it says "union replaces". The last file lies under tests, a folder
// the finder does not walk.
TEST(NoStandIns, OrdinaryWordsPass) {
  const fs::path root = fs::path(tolva::test::TempDir()) / "ordinary";
  fs::remove_all(root);
  Write(root / "core/void/nuri_bool.cpp", "// The cut is H itself until a union replaces it.\n");
  Write(root / "core/base/geometry/arc_span.cpp", "// one exception lies at the seam of the angles\n");
  Write(root / "editor/artwork/leader_picks.h", "// held in use from its pick until the leader is built\n");
  Write(root / "editor/files/a.cpp", "const char* k = \"SEAM\";  // a word, not a call\n");
  Write(root / "tests/editor/x_test.cpp", "SEAM_Record(\"a\");  // tests are not product code\n");
  const auto v = tree::FindStandIns(root);
  EXPECT_TRUE(v.empty()) << Describe(v);
}

}  // namespace
