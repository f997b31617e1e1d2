// Product code that stands in for work still to come: calls recorded for
// tests in place of the real ones, files named as stand-ins, and comments
// that say a function answers or does something only until its real part
// exists.
#pragma once
#include <filesystem>
#include <vector>

#include "tests/tree/include_rules.h"

namespace tree {

// Every stand-in in the deliverables' folders under root ("file:line").
std::vector<Violation> FindStandIns(const std::filesystem::path& root);

}  // namespace tree
