// The menu ids of editor/shell/menu_ids.h, read as text, for the readers of
// the command table and of the shell's id lists.
#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace tree {

// Name -> id of every MENU_ name.
std::map<std::string, int> ReadMenuIds(const std::filesystem::path& root);

// A menu id as the sources write it: a decimal number (a leading minus
// allowed) or a name of ids; -1 when it is neither.
int MenuIdValue(const std::string& token, const std::map<std::string, int>& ids);

// The form of such a token in a regular expression (one group).
inline const char* const kMenuIdToken = R"((-?\d+|MENU_\w+))";

}  // namespace tree
