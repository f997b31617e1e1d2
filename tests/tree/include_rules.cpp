// The include checker: reads every #include line of the deliverables' source
// files and judges it against the rules of docs/layout.md. It is kept small
// and literal on purpose: a rule is a few lines each, so the page and the
// checker can be read side by side.
#include "tests/tree/include_rules.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace tree {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kDeliverables = {"platform", "keyin", "core", "dialogs", "editor"};

int DeliverableRank(const std::string& path) {
  for (size_t i = 0; i < kDeliverables.size(); ++i)
    if (path.rfind(kDeliverables[i] + "/", 0) == 0) return int(i);
  return -1;
}

bool Under(const std::string& path, const std::string& folder) {
  return path.rfind(folder + "/", 0) == 0;
}

// Whether a folder of the table holds the path: "core" alone holds only the
// files directly in it, a deeper folder everything below it.
bool Holds(const std::string& folder, const std::string& path) {
  if (!Under(path, folder)) return false;
  return folder.find('/') != std::string::npos || path.find('/', folder.size() + 1) == std::string::npos;
}

// The layer of a core path: the longest folder of the table that holds it.
int CoreLayer(const std::string& path, const std::vector<Layer>& layers) {
  int rank = -1;
  size_t best = 0;
  for (const Layer& l : layers)
    if (Holds(l.folder, path) && l.folder.size() >= best) {
      best = l.folder.size();
      rank = l.rank;
    }
  return rank;
}

// The editor area of a path under editor/ ("shell", "files", ...), or "" for
// the files at the top of editor/.
std::string EditorArea(const std::string& path) {
  std::string rest = path.substr(std::string("editor/").size());
  size_t slash = rest.find('/');
  return slash == std::string::npos ? "" : rest.substr(0, slash);
}

// A C++ standard header: no extension, no folder, not Qt's.
bool IsStandardHeader(const std::string& h) {
  return h.find('.') == std::string::npos && h.find('/') == std::string::npos && !h.empty() && h[0] != 'Q';
}

// Window files of a deliverable and the program's entry may use Qt.
bool MayUsePlatformHeaders(const std::string& path) {
  if (Under(path, "platform") || path == "editor/main.cpp") return true;
  std::string stem = fs::path(path).stem().string();
  for (const char* suffix : {"_dialog", "_window", "_widget", "_button", "_view"}) {
    std::string s = suffix;
    if (stem.size() >= s.size() && stem.compare(stem.size() - s.size(), s.size(), s) == 0) return true;
  }
  return false;
}

// The rank of an editor area in the area table, -1 when it has no row.
int AreaRank(const std::string& area, const std::vector<Layer>& areas) {
  for (const Layer& a : areas)
    if (a.folder == "editor/" + area) return a.rank;
  return -1;
}

void CheckFile(const fs::path& root, const std::string& rel, const std::vector<Layer>& layers,
               const std::vector<Layer>& areas, std::vector<Violation>& out) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::ifstream in(root / rel);
  std::string line;
  int lineNo = 0;
  int ownRank = DeliverableRank(rel);
  while (std::getline(in, line)) {
    ++lineNo;
    std::smatch m;
    if (!std::regex_search(line, m, kInclude)) continue;
    std::string where = rel + ":" + std::to_string(lineNo);
    std::string header = m[2];
    if (m[1] == "<") {
      if (!IsStandardHeader(header) && !MayUsePlatformHeaders(rel))
        out.push_back({where, "platform header <" + header + "> outside platform/ and the window files"});
      continue;
    }
    int rank = DeliverableRank(header);
    if (rank < 0) continue;  // a test or generated header: not ours to judge here
    if (rank > ownRank) {
      out.push_back({where, "includes " + header + " of a deliverable above its own"});
      continue;
    }
    if (rank == ownRank && Under(rel, "core")) {
      int own = CoreLayer(rel, layers), theirs = CoreLayer(header, layers);
      if (theirs > own)
        out.push_back({where, "includes " + header + " (layer " + std::to_string(theirs) + ") from layer " +
                                  std::to_string(own)});
    }
    if (Under(rel, "editor/shell") && Under(header, "editor") && EditorArea(header) != "shell")
      out.push_back({where, "editor/shell includes " + header + " (an area or the top of editor/)"});
    else if (!areas.empty() && Under(rel, "editor") && Under(header, "editor")) {
      std::string own = EditorArea(rel), theirs = EditorArea(header);
      if (own.empty() || theirs.empty() || own == theirs) continue;
      int ownRank = AreaRank(own, areas), theirRank = AreaRank(theirs, areas);
      if (theirRank > ownRank)
        out.push_back({where, "includes " + header + " of the later area editor/" + theirs + " from editor/" + own});
    }
  }
}

}  // namespace

namespace {

std::vector<Layer> ReadRankTable(const fs::path& layoutPage, const std::string& marker) {
  std::vector<Layer> layers;
  std::ifstream in(layoutPage);
  std::string line;
  bool inside = false;
  static const std::regex kRow(R"(^\|\s*(\d+)\s*\|([^|]*)\|)");
  static const std::regex kFolder("`([^`]+)`");
  while (std::getline(in, line)) {
    if (line.find("<!-- " + marker) != std::string::npos) inside = true;
    if (line.find("<!-- /" + marker) != std::string::npos) break;
    std::smatch m;
    if (!inside || !std::regex_search(line, m, kRow)) continue;
    int rank = std::stoi(m[1]);
    std::string folders = m[2];
    for (std::sregex_iterator it(folders.begin(), folders.end(), kFolder), end; it != end; ++it)
      layers.push_back({rank, (*it)[1]});
  }
  return layers;
}

}  // namespace

std::vector<Layer> ReadLayerTable(const fs::path& layoutPage) { return ReadRankTable(layoutPage, "layers"); }

std::vector<Layer> ReadAreaTable(const fs::path& layoutPage) { return ReadRankTable(layoutPage, "areas"); }

std::vector<Violation> CheckTree(const fs::path& root, const std::vector<Layer>& layers,
                                 const std::vector<Layer>& areas) {
  std::vector<Violation> out;
  std::vector<std::string> files;
  for (const std::string& d : kDeliverables) {
    if (!fs::exists(root / d)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root / d)) {
      std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".h" || ext == ".cpp"))
        files.push_back(fs::relative(e.path(), root).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) {
    // Every core file must sit in a folder of the table, or its layer is unknown.
    if (Under(f, "core") && CoreLayer(f, layers) < 0)
      out.push_back({f, "is in no folder of the layer table"});
    if (!areas.empty() && Under(f, "editor") && !EditorArea(f).empty() && AreaRank(EditorArea(f), areas) < 0)
      out.push_back({f, "is in no area of the editor's area table"});
    CheckFile(root, f, layers, areas, out);
  }
  return out;
}

std::string Describe(const std::vector<Violation>& v) {
  std::string s;
  for (const auto& x : v) s += x.where + ": " + x.message + "\n";
  return s;
}

}  // namespace tree
