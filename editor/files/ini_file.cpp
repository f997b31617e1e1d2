// Readers of "dozar.are" through the one reader of that file's keys.
#include "editor/files/ini_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/db/store/dozar_file.h"
#include "editor/shell/editor_strings.h"
#include "platform/msgbox.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/text_file.h"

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

// A display-grid limit is a spacing in millimetres below which a grid is not
// drawn: one that is not a number, negative or wider than the work area
// (300,000,000 design units of 1/100000 mm) takes the default.
double GridLimitOr(const char* folder, const char* key, double missing) {
  const double v = RealOr(folder, key, missing);
  return std::isfinite(v) && v >= 0.0 && v <= 3000.0 ? v : missing;
}

// A writer's key (as the line's text before its first ":" without its "%"
// signs) and its two line forms.
struct IniWriter {
  const char* key;
  std::string fresh;    // the line of a new file
  std::string rewrite;  // the line written over or after the others
  int caption;
};

std::string KeyOf(const std::string& line) {
  std::string key;
  for (char c : line.substr(0, line.find(':')))
    if (c != '%') key += c;
  return key;
}

int Write(const IniWriter& w) {
  const std::string native = plat::ResolveExisting(plat::ProgramFolder() + "dozar.are");
  // The bytes as they are: a text-mode read would end at a 0x1A byte and
  // the rewrite would drop what follows it.
  std::string content;
  if (!plat::os::ReadWholeFile(native, &content)) {
    // A missing file is made with the writer's one line.
    plat::os::ReplaceFileContent(native, plat::ToCrLf(w.fresh + "\n"));
    return 0;
  }
  std::string out;
  bool replaced = false;
  size_t at = 0;
  while (at < content.size()) {
    size_t end = content.find('\n', at);
    const bool last = end == std::string::npos;
    const size_t next = last ? content.size() : end + 1;
    if (KeyOf(content.substr(at, next - at)) == w.key) {
      out += w.rewrite + "\r\n";
      replaced = true;
    } else {
      out.append(content, at, next - at);
    }
    at = next;
  }
  if (!replaced) {
    // A last line without its end would take the new line as its value.
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    out += w.rewrite + "\r\n";
  }
  if (!plat::os::ReplaceFileContent(native, out)) {
    plat::MessageBox(nullptr, EDT_LoadString(EDS_FILES_INI_CANNOT_OPEN), EDT_LoadString(w.caption), plat::MB_OK);
    return 0;
  }
  return 1;
}

std::string Line(const char* format, const char* text) {
  char buf[600];
  std::snprintf(buf, sizeof buf, format, text ? text : "");
  return buf;
}

std::string Line(const char* format, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

}  // namespace

int Ini_GetQvMode(const char* folder) {
  std::string v;
  if (!Value(folder, "%qvmode:", &v) || v.empty() || v[0] == '0') return 0;
  return v[0] == '1' ? 1 : 2;
}

int Ini_SetWpsName(const char* name) {
  return Write({"wpsname", Line("%%wpsname:%s", name), Line("%%wpsname:%s", name), EDS_FILES_INI_WPSNAME_CAPTION});
}

int Ini_SetPcbPath(const char* folder) {
  return Write(
      {"pcbpath", Line("%%pcbpath:%s", folder), Line("%%pcbpath:%s", folder), EDS_FILES_INI_PCBPATH_CAPTION});
}

int Ini_SetMainGrid(double limit) {
  return Write(
      {"maingrid", Line("%%maingrid:%lf", limit), Line("%%maingrid:%3.3lf", limit), EDS_FILES_INI_WPSNAME_CAPTION});
}

int Ini_SetSubGrid(double limit) {
  return Write(
      {"subgrid", Line("%%subgrid:%lf", limit), Line("%%subgrid:%3.3lf", limit), EDS_FILES_INI_WPSNAME_CAPTION});
}

char* Ini_GetWpsName(char* buf, int size) {
  std::string v;
  if (!Value(plat::ProgramFolderWindows().c_str(), "%wpsname:", &v)) return nullptr;
  std::snprintf(buf, size, "%s", v.empty() ? kNoName : v.c_str());
  return buf;
}

int Ini_GetDisplay(const char* folder) {
  std::string v;
  if (!Value(folder, "%display:", &v)) return 0;
  // Read wide and held to the int's range: a longer number does not wrap.
  const long long n = std::strtoll(v.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(n, INT32_MIN, INT32_MAX));
}

double Ini_GetZoomMax(const char* folder) { return RealOr(folder, "%ZoomMAX:", 0.0); }
double Ini_GetMainGrid(const char* folder) { return GridLimitOr(folder, "%maingrid:", 2.0); }
double Ini_GetSubGrid(const char* folder) { return GridLimitOr(folder, "%subgrid:", 3.0); }

std::string Ini_GetPcbPath(const char* folder) {
  std::string path;
  return Value(folder, "%pcbpath:", &path) ? path : std::string();
}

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
