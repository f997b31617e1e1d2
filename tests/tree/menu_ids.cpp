/*
 * Extracts named menu ids from the shell's header with a regular expression, and resolves a token
 * from other sources to its number through the resulting map.
 */
#include "tests/tree/menu_ids.h"

#include <regex>

#include "tests/tree/source_text.h"

namespace tree {

std::map<std::string, int> ReadMenuIds(const std::filesystem::path& root) {
  const std::string text = WithoutComments(ReadText(root / "editor/shell/menu_ids.h"), Literals::kKeep);
  // An entry counts only with an explicit decimal value and a comma after it.
  static const std::regex kName(R"(\b(MENU_\w+)\s*=\s*(\d+)\s*,)");
  std::map<std::string, int> ids;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kName); it != std::sregex_iterator(); ++it)
    ids[(*it)[1]] = std::stoi((*it)[2]);
  return ids;
}

int MenuIdValue(const std::string& token, const std::map<std::string, int>& ids) {
  static const std::regex kNumber(R"(\s*(-?\d+)\s*)");
  static const std::regex kName(R"(\s*(MENU_\w+)\s*)");
  std::smatch m;
  if (std::regex_match(token, m, kNumber)) return std::stoi(m[1]);
  if (std::regex_match(token, m, kName)) {
    const auto it = ids.find(m[1]);
    // An unknown name gives -1, the same result as the literal token "-1", so callers cannot tell
    // them apart.
    return it == ids.end() ? -1 : it->second;
  }
  return -1;
}

}  // namespace tree
