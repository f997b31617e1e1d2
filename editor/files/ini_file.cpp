// Readers of "dozar.are" through the one reader of that file's keys.
#include "editor/files/ini_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/db/store/dozar_file.h"
#include "platform/paths.h"

namespace {

constexpr const char* kNoName = " no name ";

// The file's content, or false when it cannot be read.
bool ReadContent(const char* folder, std::string* content) {
  std::string native = plat::NativePath(folder ? folder : "");
  if (!native.empty() && native.back() != '/') native += '/';
  std::ifstream in(plat::ResolveExisting(native + "dozar.are"), std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *content = s.str();
  return true;
}

// Value of key, "" when missing; the file's absence gives false.
bool Value(const char* folder, const char* key, std::string* value) {
  std::string content;
  if (!ReadContent(folder, &content)) return false;
  if (!DozarFindValue(content, key, value)) value->clear();
  return true;
}

double RealOr(const char* folder, const char* key, double missing) {
  std::string v;
  if (!Value(folder, key, &v)) return 0.0;
  return v.empty() ? missing : std::atof(v.c_str());
}

}  // namespace

char* Ini_GetWpsName(char* buf, int size) {
  std::string v;
  if (!Value(plat::ProgramFolderWindows().c_str(), "%wpsname:", &v)) return nullptr;
  std::snprintf(buf, size, "%s", v.empty() ? kNoName : v.c_str());
  return buf;
}

int Ini_GetDisplay(const char* folder) {
  std::string v;
  if (!Value(folder, "%display:", &v)) return 0;
  return std::atoi(v.c_str());
}

double Ini_GetZoomMax(const char* folder) { return RealOr(folder, "%ZoomMAX:", 0.0); }
double Ini_GetMainGrid(const char* folder) { return RealOr(folder, "%maingrid:", 2.0); }
double Ini_GetSubGrid(const char* folder) { return RealOr(folder, "%subgrid:", 3.0); }

char* Ini_GetLastDesignPath(const char* folder, char* buf, int size) {
  std::string content;
  if (!ReadContent(folder, &content)) return nullptr;
  std::string name, path;
  const bool has_name = DozarFindValue(content, "%wpsname:", &name);
  const bool has_path = DozarFindValue(content, "%pcbpath:", &path);
  if (name.size() >= 4 && name[name.size() - 4] == '.') name.resize(name.size() - 4);
  // The key whose line comes last decides whether there is a design at all.
  const size_t name_at = has_name ? content.rfind("%wpsname:") : std::string::npos;
  const size_t path_at = has_path ? content.rfind("%pcbpath:") : std::string::npos;
  const std::string& last = (has_path && (!has_name || path_at > name_at)) ? path : name;
  if ((!has_name && !has_path) || last.empty())
    std::snprintf(buf, size, "%s", kNoName);
  else
    std::snprintf(buf, size, "%s%s", path.c_str(), name.c_str());
  return buf;
}
