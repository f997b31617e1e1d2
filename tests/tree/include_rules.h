// The include rules of the source tree (docs/layout.md, "Layers"): which
// header a file may include, by deliverable, by layer inside the core, by
// area inside the editor, and where Qt and POSIX headers may appear.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tree {

struct Layer {
  int rank;
  std::string folder;  // "core/db/store"
};

// The rows of the layer table between the "layers" markers of the layout
// page; empty when the page has none.
std::vector<Layer> ReadLayerTable(const std::filesystem::path& layoutPage);
// The rows of the editor's area order between the "areas" markers: the
// folders under editor/ with their ranks, lowest first.
std::vector<Layer> ReadAreaTable(const std::filesystem::path& layoutPage);

// One include that breaks a rule: "file:line: message".
struct Violation {
  std::string where;
  std::string message;
};

// The violations one per line ("where: message"), for a failing check.
std::string Describe(const std::vector<Violation>& v);

// Every violation in the deliverables' folders under root. With an area
// table, an editor area that includes a later area's header is one too.
std::vector<Violation> CheckTree(const std::filesystem::path& root, const std::vector<Layer>& layers,
                                 const std::vector<Layer>& areas = {});

}  // namespace tree
