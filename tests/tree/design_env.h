// The environment table belongs to its design: code finds it through a design
// context (ENV_Of), never through a pointer the process keeps. This reader
// finds what would bring the process-wide table back: the old getter, a
// variable of static storage that holds the table, and a page pointer set to
// it.
#pragma once
#include <filesystem>
#include <vector>

#include "tests/tree/include_rules.h"

namespace tree {

// Every such place in the deliverables', bench's and tests' folders under root
// ("file:line"), the tree tests' own folder left out (its planted texts).
std::vector<Violation> FindContextFreeEnvironment(const std::filesystem::path& root);

struct EnvironmentLookups {
  int onOwnContext = 0;  // ENV_Of(<a context>)
  int onSession = 0;     // ENV_Of(DDM_SessionContext())
};
// The lookups of the product's files under root, for the closing figures.
EnvironmentLookups CountEnvironmentLookups(const std::filesystem::path& root);

}  // namespace tree
