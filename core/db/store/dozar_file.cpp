// Reading keys of "dozar.are" and appending a missing one.
#include "core/db/store/dozar_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/os_file.h"
#include "platform/replace_file.h"

namespace {

// Both directions work on the whole file in memory: lookups scan it line by line, and an append
// rebuilds the full content and replaces the file. Each cuts the content at the first 0x1A, so an
// appended line lands where a later lookup sees it.
constexpr const char* kDozarName = "dozar.are";

bool StartsWithNoCase(const std::string& line, const char* key) {
  size_t n = std::strlen(key);
  if (line.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char a = static_cast<unsigned char>(line[i]), b = static_cast<unsigned char>(key[i]);
    if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

}  // namespace

bool DozarFindValue(const std::string& content, const char* key, std::string* value) {
  std::string text = content.substr(0, content.find('\x1A'));
  bool found = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    // CR goes only when LF follows: a final "%a:1\r" without LF yields "1\r" for key "%a:".
    if (end < text.size() && !line.empty() && line.back() == '\r') line.pop_back();
    if (StartsWithNoCase(line, key)) {
      *value = line.substr(std::strlen(key));
      // The scan goes on, so a later duplicate overwrites this value; without a match *value stays
      // untouched.
      found = true;
    }
    pos = next;
  }
  return found;
}

bool DozarReadValue(const std::string& folder, const char* key, std::string* value) {
  std::string content;
  return plat::os::ReadWholeFile(folder + kDozarName, &content) && DozarFindValue(content, key, value);
}

bool DozarAppendLine(const std::string& folder, const std::string& line) {
  std::string path = folder + kDozarName;
  std::string content;
  // A missing file counts as empty; any other read error stops here, before the replacement could
  // discard existing settings.
  if (!plat::os::ReadWholeFile(path, &content) && errno != ENOENT) return false;
  // Without a mark, find gives npos, the largest size_t, so min keeps everything.
  content.resize(std::min(content.size(), content.find('\x1A')));  // text after the end mark is never read
  if (!content.empty() && content.back() != '\n') content += "\r\n";
  content += line + "\r\n";
  return plat::os::ReplaceFileContent(path, content);
}
