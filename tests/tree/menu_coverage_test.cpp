// Every command a user reaches is run from its menu or button by a program
// test (tests/program); the rows a user cannot reach stand in an allow-list,
// each with its reason. The forms that count as running a row are in
// menu_coverage.h.
#include "tests/tree/menu_coverage.h"

#include <gtest/gtest.h>

#include <map>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = TOLVA_SOURCE_DIR;

// Rows are named by index because an id does not single one out: the first three entries all have
// id 0. The id is kept beside it to notice when the index has come to mean another row.
struct Unreachable {
  int index;  // the row's place in the table (ids repeat)
  int menu;   // its id, checked against the table
  bool inMenu;  // a menu item the menu keeps disabled
  const char* reason;
};

// Rows no user action runs.
const Unreachable kUnreachable[] = {
    {0, 0, false, "engine row: the response wait, no menu item"},
    {1, 0, false, "engine row: the root, no menu item"},
    {2, 0, false, "engine row: the menu selection itself, no menu item"},
    {3, 135, false, "top-level mode the side menu's selection runs in, no menu item"},
    {4, 151, false, "top-level mode of the opening, no menu item; the router does nothing with it"},
    {5, 172, false, "top-level mode of a new design, entered by the opening's choice, no menu item"},
    {311, 40050, true, "the development control: always disabled, nothing stands behind it"},
};

std::string Describe(const tree::CommandRow& r) {
  return "row " + std::to_string(r.index) + " (" + std::to_string(r.menuId) + " " + r.name + ")";
}

// Members are initialised in the order declared, so rows must stay above reached, which is worked
// out from it. GoogleTest builds a new fixture for each test, so the sources are read again each
// time.
struct MenuCoverage : ::testing::Test {
  std::vector<tree::CommandRow> rows = tree::ReadCommandRows(kRoot);
  std::set<int> reached = tree::ReachedRows(rows, tree::ReadDriven(kRoot / "tests/program"));
};

TEST_F(MenuCoverage, TheTableAndTheMenuAreRead) {
  // ReadCommandRows returns no rows when the menu's first section cannot be matched, and the
  // coverage loop would then pass with nothing to check. Being fatal, this also guards front() and
  // back() below.
  ASSERT_GT(rows.size(), 300u);
  EXPECT_EQ(rows.front().menuId, 0);
  // ReadCommandRows sets inMenu from the menu's first row onward, so the table must start outside
  // the menu and end inside it.
  EXPECT_FALSE(rows.front().inMenu);
  EXPECT_TRUE(rows.back().inMenu);
}

// Rows outside the menu can never be in reached, since ReachedRows skips them, so each one needs
// an entry in kUnreachable. The check works both ways: an allowed row that a test does run is
// reported as stale.
TEST_F(MenuCoverage, EveryReachableRowIsRunByAProgramTest) {
  std::set<int> allowed;
  for (const Unreachable& u : kUnreachable) allowed.insert(u.index);
  std::string missing, stale;
  for (const tree::CommandRow& r : rows) {
    const bool run = reached.count(r.index) != 0;
    if (allowed.count(r.index)) {
      if (run) stale += Describe(r) + " is run but allowed as unreachable\n";
      continue;
    }
    if (!run) missing += Describe(r) + "\n";
  }
  EXPECT_TRUE(missing.empty()) << "rows a user reaches that no program test runs:\n" << missing;
  EXPECT_TRUE(stale.empty()) << stale;
}

TEST_F(MenuCoverage, TheUnreachableRowsAreOffTheMenuOrDisabledThere) {
  for (const Unreachable& u : kUnreachable) {
    // Fatal, because the index is used on rows straight after.
    ASSERT_LT(size_t(u.index), rows.size());
    // Adding or removing a row above an entry shifts the table under it; at index 311, for
    // example, an id other than 40050 shows that the entry must be renumbered.
    EXPECT_EQ(rows[u.index].menuId, u.menu) << Describe(rows[u.index]) << ": " << u.reason;
    EXPECT_EQ(rows[u.index].inMenu, u.inMenu) << Describe(rows[u.index]) << ": " << u.reason;
  }
}

// The reader counts what a test runs and nothing else.
TEST(MenuCoverageReader, CountsTheHarnessFormsOnly) {
  struct Case {
    const char* source;
    std::set<int> ids;
    std::set<std::string> captions;
  };
  // In the fifth case kMenuB is defined but never run, so only 40167 counts. StartFromMenu counts
  // because its name ends in Menu, and its id is found after the *editor argument. In the last
  // case id is a variable without a literal, and Press, Expect and Run have none of the accepted
  // endings.
  const Case cases[] = {
      {"editor.MenuId(40054); editor.Button( 117 );", {40054, 117}, {}},
      {"editor.Menu(\"Ｃ追加\");", {}, {"Ｃ追加"}},
      {"// editor.MenuId(40054);\n/* editor.Button(117); */", {}, {}},
      {"const char* s = \"// not a comment\"; editor.MenuId(40055);", {40055}, {}},
      {"constexpr int kMenuA = 40167, kMenuB = 40168; editor.MenuId(kMenuA);", {40167}, {}},
      {"const Row rows[] = {{.menu = 40054}, {.menu = \"面取り\"}}; for (auto& r : rows) editor.MenuId(r.menu);",
       {40054},
       {"面取り"}},
      {"const Row rows[] = {{.menu = 40054}}; // never run", {}, {}},
      {"FromMenu(editor, 40133, [] {}); PressButton(117); nets::StartFromMenu(*editor, 40459);",
       {40133, 117, 40459},
       {}},
      {"editor.MenuId(id); Press(40054); Expect(\"Ｃ追加\"); Run(editor, 40363);", {}, {}},
  };
  for (const Case& c : cases) {
    // ScanSource adds to what it is given, so each case needs an empty Driven.
    tree::Driven d;
    tree::ScanSource(c.source, &d);
    EXPECT_EQ(d.ids, c.ids) << c.source;
    EXPECT_EQ(d.captions, c.captions) << c.source;
  }
}

TEST(MenuCoverageReader, ACaptionOrIdReachesTheFirstMenuRowOfIt) {
  std::vector<tree::CommandRow> rows = {
      {0, 0, "engine", true, 'E', false}, {1, 500, "A", true, 'T', true},
      {2, 501, "A", true, 'T', true},     {3, 500, "B", true, 'T', true},
  };
  tree::Driven d;
  d.ids = {0, 500};
  d.captions = {"A"};
  // Id 0 belongs to a row outside the menu and reaches nothing. Id 500 stops at row 1 and not row
  // 3, and caption A at row 1 and not row 2, so both give the same single index.
  EXPECT_EQ(tree::ReachedRows(rows, d), (std::set<int>{1}));
  d.ids = {501};
  d.captions = {"B"};
  EXPECT_EQ(tree::ReachedRows(rows, d), (std::set<int>{2, 3}));
}

}  // namespace
