/*
 * Reads the command specs as text from editor/command_table.cpp and returns them in the order they
 * stand there. Each match of the head expression gives the fixed leading fields; the text from
 * there to the closing brace is then searched for the optional ones.
 */
#include "tests/tree/command_specs.h"

#include <regex>

#include "tests/tree/menu_ids.h"
#include "tests/tree/source_text.h"

namespace tree {

std::vector<SpecLine> ReadCommandSpecs(const std::filesystem::path& root) {
  const std::string text = WithoutComments(ReadText(root / "editor/command_table.cpp"), Literals::kKeep);
  const std::map<std::string, int> ids = ReadMenuIds(root);
  static const std::regex head(std::string(R"re(\{\s*)re") + kMenuIdToken +
                               R"re(\s*,\s*[^,{}]+,\s*[^,{}]+,\s*"([^"]*)"\s*,\s*([A-Za-z_]\w*)\s*,\s*FUNC_ROUTE_([A-Z]))re");
  static const std::regex modes(R"re(^\s*,\s*([A-Z_0-9| ]+?)\s*[,}])re");
  static const std::regex ui(R"re(\b(?:Ui|UiRefusing)\(\s*([^,()]+?)\s*[,)])re");
  std::vector<SpecLine> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), head); it != std::sregex_iterator(); ++it) {
    SpecLine s;
    s.menuId = MenuIdValue((*it)[1], ids);
    s.name = (*it)[2];
    s.handler = (*it)[3];
    s.route = (*it)[4].str()[0];
    // The rest of the spec: up to the brace that closes it.
    const size_t from = size_t(it->position(0) + it->length(0));
    size_t to = from;
    // Starts at 1 for the brace inside the match: in ", 0, {x}}" the depth goes 2, 1, 0 and the
    // loop stops just past the last brace.
    for (int depth = 1; to < text.size() && depth > 0; ++to) {
      if (text[to] == '{') ++depth;
      if (text[to] == '}') --depth;
    }
    const std::string rest = text.substr(from, to - from);
    std::smatch m;
    // Anchored right after the route letter, so a spec that ends there gets "0".
    s.modes = std::regex_search(rest, m, modes) ? m[1].str() : "0";
    if (std::regex_search(rest, m, ui)) s.ui = m[1];
    out.push_back(s);
  }
  return out;
}

}  // namespace tree
