// Record-kind predicates read from C++ sources as text: a function answering
// bool whose whole body returns one value compared with kind constants,
// joined by || ("bool IsArc(int32_t kind) { return kind == kHeiroArcCcw ||
// kind == kHeiroArcCw; }"). Two such functions asking for the same set of
// constants are the same predicate, whatever their names and argument forms.
#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace tree {

struct KindPredicate {
  std::string name;
  std::set<std::string> kinds;  // the constants compared with
  int line = 0;                 // 1-based, of the name
};

// The kind predicates defined in the source (comments and literals do not
// count).
std::vector<KindPredicate> KindPredicates(const std::string& source);

// Where a predicate has its one home.
struct PredicateHome {
  std::string file;  // relative to the root
  std::string name;
};

struct RepeatedPredicate {
  std::string file;  // relative to the root, with forward slashes
  KindPredicate predicate;
  PredicateHome home;
};

// Each definition, in a product source under root (core, editor, dialogs,
// keyin, platform) other than the home, of a predicate whose set of
// constants is that of a home's predicate. A home that does not define its
// predicate is reported as a repeat of itself at line 0.
std::vector<RepeatedPredicate> RepeatedKindPredicates(const std::filesystem::path& root,
                                                      const std::vector<PredicateHome>& homes);

}  // namespace tree
