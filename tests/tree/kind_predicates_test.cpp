// Each record-kind predicate has one home, next to the record whose kinds it
// asks for; a file-local copy elsewhere (under any name) fails here. The
// reader itself is shown on small sources and on a planted copy.
#include "tests/tree/kind_predicates.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = TOLVA_SOURCE_DIR;

// Only predicates listed here are guarded: a set of constants that belongs to no home is never
// reported. Each entry must have a set of its own, because RepeatedKindPredicates looks homes up
// by their constants.
const std::vector<tree::PredicateHome> kHomes = {
    {"core/void/heiro.h", "HeiroIsArc"},
    {"core/base/check/drc_records.h", "drcIsArc"},
    {"core/db/figures/figure_record_kinds.h", "FigKindIsArc"},
    {"core/db/figures/figure_record_kinds.h", "FigKindIsLineOrArc"},
    {"core/db/figures/figure_record_kinds.h", "FigIsLine"},
    {"core/db/figures/figure_record_kinds.h", "FigIsVia"},
    {"core/base/records/sig_point.h", "SigPointIsStraight"},
    {"core/base/records/sig_point.h", "SigPointIsArcCentre"},
    {"core/db/planes/plane_record.h", "PzbIsHead"},
    {"core/db/planes/plane_record.h", "PzbIsPoint"},
    {"core/db/planes/plane_record.h", "PzbIsCentre"},
};

std::string Describe(const std::vector<tree::RepeatedPredicate>& v) {
  std::string s;
  for (const auto& r : v)
    s += r.file + ":" + std::to_string(r.predicate.line) + ": " + r.predicate.name + " repeats " + r.home.name +
         " of " + r.home.file + "\n";
  return s;
}

// The homes are checked in the same run, so renaming or moving a home's predicate fails here until
// kHomes follows.
TEST(KindPredicates, EachHasOneHome) {
  const auto repeats = tree::RepeatedKindPredicates(kRoot, kHomes);
  EXPECT_TRUE(repeats.empty()) << Describe(repeats) << "use the home's predicate in place of the copy";
}

struct Source {
  const char* what;
  const char* text;
  const char* name;   // empty: no predicate read
  const char* kinds;  // the constants, sorted, joined by spaces
};

// Names the case in GoogleTest's output by its description; it must share the namespace of Source
// to be found.
void PrintTo(const Source& s, std::ostream* os) { *os << s.what; }

class KindPredicateReading : public ::testing::TestWithParam<Source> {};

// Reads one small source and compares the name and constants found, or checks that nothing was
// found when the case has an empty name.
TEST_P(KindPredicateReading, TakesOnlyKindComparisons) {
  const Source& s = GetParam();
  const auto found = tree::KindPredicates(s.text);
  if (std::string(s.name).empty()) {
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty vector.
    EXPECT_TRUE(found.empty()) << found.front().name;
    return;
  }
  // The fatal form stops the test here, before found[0] is used.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, s.name);
  std::string kinds;
  // A std::set iterates in sorted order, so the expected string must list the constants sorted,
  // whatever their order in the source: "kind == kB || kind == kA" would still give "kA kB".
  for (const std::string& k : found[0].kinds) kinds += (kinds.empty() ? "" : " ") + k;
  EXPECT_EQ(kinds, s.kinds);
}

// The first four sources show the accepted forms of argument, qualifier and operand order. The
// rest each miss on one point: another operator, a term that is a call, a statement before the
// return, or a definition that is only a comment.
INSTANTIATE_TEST_SUITE_P(
    Sources, KindPredicateReading,
    ::testing::Values(
        Source{"a kind argument", "bool IsArc(int32_t kind) { return kind == kA || kind == kB; }", "IsArc", "kA kB"},
        Source{"a record, static, on two lines",
               "static bool IsLine(const Rec& r) {\n  return r.kind == kLine;\n}", "IsLine", "kLine"},
        Source{"a pointer, constant first, in parentheses",
               "inline bool Plain(const P* p) { return (kFirst == p->kind) || (p->kind == kLine); }", "Plain",
               "kFirst kLine"},
        Source{"a member function", "bool Arc() const { return kind_ == kArc; }", "Arc", "kArc"},
        Source{"an inequality", "bool IsArc(int k) { return k != kLine; }", "", ""},
        Source{"a conjunction", "bool Both(int k, int s) { return k == kA && s == kB; }", "", ""},
        Source{"a call among the terms", "bool Any(const R& r) { return r.kind == kLine || FigIsArc(r); }", "", ""},
        Source{"a body of more statements", "bool F(int k) { int j = k; return j == kA; }", "", ""},
        Source{"commented out", "// bool IsArc(int k) { return k == kA; }\n", "", ""}));

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

// Curved differs from the home in name, argument type, order of terms and side of the constant,
// yet has the same two constants, so it is reported. Straight compares with kHeiroLine, which no
// given home covers, so the count stays at one.
TEST(KindPredicates, APlantedCopyIsReportedUnderAnyName) {
  const fs::path root = fs::path(tolva::test::TempDir()) / "kinds";
  Write(root / "core/void/heiro.h",
        "inline bool HeiroIsArc(int32_t kind) { return kind == kHeiroArcCcw || kind == kHeiroArcCw; }\n");
  Write(root / "editor/planes/x.cpp",
        "namespace {\nbool Curved(const HeiroVertex& v) {\n  return kHeiroArcCw == v.kind || v.kind == kHeiroArcCcw;\n}\n"
        "bool Straight(int32_t kind) { return kind == kHeiroLine; }\n}  // namespace\n");
  const auto repeats = tree::RepeatedKindPredicates(root, {{"core/void/heiro.h", "HeiroIsArc"}});
  ASSERT_EQ(repeats.size(), 1u) << Describe(repeats);
  EXPECT_EQ(repeats[0].file, "editor/planes/x.cpp");
  EXPECT_EQ(repeats[0].predicate.name, "Curved");
  EXPECT_EQ(repeats[0].predicate.line, 2);
  EXPECT_EQ(repeats[0].home.name, "HeiroIsArc");
}

// The home file exists but defines nothing, so the single entry comes from the check of the homes
// and not from the walk through the product folders. This keeps a stale kHomes entry from silently
// guarding nothing.
TEST(KindPredicates, AHomeWithoutItsPredicateIsReported) {
  const fs::path root = fs::path(tolva::test::TempDir()) / "nohome";
  Write(root / "core/void/heiro.h", "#pragma once\n");
  const auto repeats = tree::RepeatedKindPredicates(root, {{"core/void/heiro.h", "HeiroIsArc"}});
  ASSERT_EQ(repeats.size(), 1u);
  EXPECT_EQ(repeats[0].predicate.line, 0);
}

}  // namespace
