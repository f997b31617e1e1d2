#include "tests/tree/edit_path.h"

#include <algorithm>
#include <regex>

#include "tests/tree/source_text.h"

namespace tree {

namespace {

namespace fs = std::filesystem;

// The member client's report calls, the figure frame's redraw request, the
// signal selection's reports and the by-flag walks' one-record report that
// wrap them; in-use marking (markers named with a suffix too); the view's
// invalidations and the figure frame's repaints that wrap them.
const std::regex& OwnEditCallName() {
  static const std::regex r(
      R"(\b(TZMC_UpdateData2?|FigRedrawNotice|DDM_\w*(?:Inuse|InUse)\w*|VPT_Invalidate|VIEW_Invalidate|)"
      R"(FigRepaintView|FigInvalidateRect|DDM_Sig_DispUpdate|SigSelNotifyTzm|SigSelUpdateTzm)\s*\(|)"
      R"(\b(by_flag::Report)\s*<)");
  return r;
}

// The name stands as a definition or declaration: a type name (or a pointer
// or reference mark) before it on its line, not a keyword that leads a call.
bool Declared(const std::string& before) {
  size_t end = before.find_last_not_of(" \t");
  if (end == std::string::npos) return false;
  if (before[end] == '*' || before[end] == '&') return true;
  size_t start = end + 1;
  while (start > 0 && (std::isalnum(static_cast<unsigned char>(before[start - 1])) || before[start - 1] == '_'))
    --start;
  if (start == end + 1) return false;
  const std::string word = before.substr(start, end + 1 - start);
  return word != "return" && word != "else" && word != "do";
}

}  // namespace

std::vector<OwnEditCall> FindOwnEditCalls(const fs::path& root) {
  std::vector<fs::path> files;
  const fs::path editor = root / "editor";
  if (!fs::is_directory(editor)) return {};
  for (const auto& e : fs::recursive_directory_iterator(editor)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    const std::string name = fs::relative(e.path(), root).generic_string();
    if (name.rfind("editor/shell/", 0) == 0) continue;
    files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<OwnEditCall> out;
  for (const fs::path& p : files) {
    const std::string name = fs::relative(p, root).generic_string();
    const std::string text = WithoutComments(ReadText(p), Literals::kEmpty);
    int lineNo = 1;
    size_t lineStart = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), OwnEditCallName()); it != std::sregex_iterator();
         ++it) {
      const size_t at = static_cast<size_t>(it->position(0));
      for (size_t i = lineStart; i < at; ++i)
        if (text[i] == '\n') ++lineNo, lineStart = i + 1;
      if (Declared(text.substr(lineStart, at - lineStart))) continue;
      out.push_back({name, lineNo, (*it)[1].matched ? (*it)[1].str() : (*it)[2].str()});
    }
  }
  return out;
}

}  // namespace tree
