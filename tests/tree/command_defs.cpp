/*
 * Reads the command definitions as text from the files ending in _command_defs.h directly inside
 * each folder under editor. One expression finds the fixed start of a definition, a brace count
 * then cuts out its remainder, and two smaller expressions take the mode flags and the dialog
 * command from that. The rows of all files are finally merged by place.
 */
#include "tests/tree/command_defs.h"

#include <algorithm>
#include <regex>

#include "tests/tree/menu_ids.h"
#include "tests/tree/source_text.h"

namespace tree {

std::vector<DefLine> ReadCommandDefs(const std::filesystem::path& root) {
  const std::map<std::string, int> ids = ReadMenuIds(root);
  // The group numbers used below rely on kMenuIdToken adding exactly one group: 1 is the place, 2
  // the id, 3 the name, 4 the handler, 5 the route letter.
  static const std::regex head(std::string(R"re(\{\s*(\d+)\s*,\s*)re") + kMenuIdToken +
                               R"re(\s*,\s*[^,{}]+,\s*[^,{}]+,\s*"([^"]*)"\s*,\s*([A-Za-z_]\w*)\s*,\s*FUNC_ROUTE_([A-Z]))re");
  static const std::regex modes(R"re(^\s*,\s*([A-Z_0-9| ]+?)\s*[,}])re");
  static const std::regex ui(R"re(\b(?:Ui|UiRefusing)\(\s*([^,()]+?)\s*[,)])re");
  std::vector<std::filesystem::path> files;
  for (const auto& area : std::filesystem::directory_iterator(root / "editor")) {
    if (!area.is_directory()) continue;
    for (const auto& f : std::filesystem::directory_iterator(area.path()))
      if (f.path().filename().string().ends_with("_command_defs.h")) files.push_back(f.path());
  }
  // Directory iteration has no set order; with the stable sort below, rows of equal place come out
  // the same on each run.
  std::sort(files.begin(), files.end());
  std::vector<DefLine> out;
  for (const std::filesystem::path& file : files) {
    const std::string text = WithoutComments(ReadText(file), Literals::kKeep);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), head); it != std::sregex_iterator(); ++it) {
      DefLine s;
      s.place = std::stoi((*it)[1]);
      s.file = std::filesystem::relative(file, root).string();
      s.idToken = (*it)[2];
      s.menuId = MenuIdValue((*it)[2], ids);
      s.name = (*it)[3];
      s.handler = (*it)[4];
      s.route = (*it)[5].str()[0];
      // The rest of the definition: up to the brace that closes it.
      const size_t from = size_t(it->position(0) + it->length(0));
      size_t to = from;
      // The match already consumed the opening brace, hence depth 1. The closing brace stays in
      // the remainder, because the modes expression may need it as its end mark.
      for (int depth = 1; to < text.size() && depth > 0; ++to) {
        if (text[to] == '{') ++depth;
        if (text[to] == '}') --depth;
      }
      const std::string rest = text.substr(from, to - from);
      std::smatch m;
      s.modes = std::regex_search(rest, m, modes) ? m[1].str() : "0";
      if (std::regex_search(rest, m, ui)) s.ui = m[1];
      out.push_back(s);
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const DefLine& a, const DefLine& b) { return a.place < b.place; });
  return out;
}

}  // namespace tree
