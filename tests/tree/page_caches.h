// A design's pages belong to its design: code finds a table or class page
// through a design context (its own, or the session's), never through a
// pointer the process keeps for whichever design set it last. This reader
// finds what would bring such a cache back: a page pointer object, a page
// follower, and a variable of static storage that holds a page or the
// answer of a table lookup.
#pragma once
#include <filesystem>
#include <vector>

#include "tests/tree/include_rules.h"

namespace tree {

// Every such place in the deliverables' folders under root ("file:line"),
// the page pointer's own home (core/db/store/page_followers.*) left out.
std::vector<Violation> FindProcessPageCaches(const std::filesystem::path& root);

}  // namespace tree
