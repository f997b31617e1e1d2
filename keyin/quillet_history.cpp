// Input history, registered lists and numbering of the keyboard box.
//
// All of it lives in the caller's parameter block, which is a page of the
// design and so comes from files: every count and string read here is bounded
// by its area, whatever the page holds.
//
// NOTES ON THE DESIGN
// (1) The history area holds complete NUL-terminated strings, newest first,
//     followed by at least one NUL inside the area. A string that would not fit
//     is dropped whole and the rest of the area zeroed.
// (2) A registered list holds at most kListEntries strings of at most 255 bytes
//     each; its count is clamped to [0, kListEntries] on every read.
#include "keyin/quillet_history.h"

#include <algorithm>
#include <cstring>

#include "keyin/sjis_text.h"

namespace quillet {
namespace {

constexpr size_t kTextMax = kListEntryBytes - 1;

// Complete strings at the start of the area, up to the first empty one.
std::vector<std::string_view> AreaStrings(const char* area, size_t bytes) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < bytes && area[i] != '\0') {
    size_t n = strnlen(area + i, bytes - i);
    if (i + n >= bytes) break;  // runs into the end of the area: not complete
    out.emplace_back(area + i, n);
    i += n + 1;
  }
  return out;
}

int ListCount(const QuilletParam* param, int list) {
  return std::clamp<int32_t>(param->listCount[list - 1], 0, kListEntries);
}

}  // namespace

int AddHistoryEntry(QuilletParam* param, std::string_view text) {
  text = SjisCut(text.substr(0, std::min(text.find('\0'), text.size())), kHistoryBytes - 2);
  if (text.empty()) return 0;
  std::string area(text);
  area.push_back('\0');
  int count = 1;
  for (std::string_view s : AreaStrings(param->history, kHistoryBytes)) {
    // Keep room for the final empty string.
    if (area.size() + s.size() + 1 > kHistoryBytes - 1) break;
    area.append(s);
    area.push_back('\0');
    ++count;
  }
  std::memset(param->history, 0, kHistoryBytes);
  std::memcpy(param->history, area.data(), area.size());
  return count;
}

std::optional<std::string> GetHistoryEntry(const QuilletParam* param, int n) {
  if (n < 0 || n >= param->historyCount) return std::nullopt;
  std::vector<std::string_view> all = AreaStrings(param->history, kHistoryBytes);
  if (static_cast<size_t>(n) >= all.size()) return std::nullopt;
  return std::string(all[static_cast<size_t>(n)]);
}

std::vector<std::string> HistoryEntries(const QuilletParam* param) {
  std::vector<std::string> out;
  for (std::string_view s : AreaStrings(param->history, kHistoryBytes)) {
    if (static_cast<int>(out.size()) >= param->historyCount) break;
    out.emplace_back(s);
  }
  return out;
}

std::vector<std::string> RegisteredEntries(const QuilletParam* param, int list) {
  std::vector<std::string> out;
  if (list != 1 && list != 2) return out;
  int n = ListCount(param, list);
  for (int i = 0; i < n; ++i) out.push_back(SjisField(param->list[list - 1][i], kTextMax));
  return out;
}

void PushRegisteredEntry(QuilletParam* param, int list, std::string_view text) {
  if (list != 1 && list != 2) return;
  auto& entries = param->list[list - 1];
  int n = ListCount(param, list);
  int keep = std::min(n, kListEntries - 1);
  std::memmove(entries[1], entries[0], static_cast<size_t>(keep) * kListEntryBytes);
  std::memset(entries[0], 0, kListEntryBytes);
  text = SjisCut(text.substr(0, std::min(text.find('\0'), text.size())), kTextMax);
  std::memcpy(entries[0], text.data(), text.size());
  param->listCount[list - 1] = keep + 1;
}

int CountStars(std::string_view text) {
  // '*' (0x2A) is never a trail byte (those start at 0x40), so a byte count is exact.
  return static_cast<int>(std::count(text.begin(), text.end(), '*'));
}

std::string NextNumberedText(QuilletParam* param) {
  std::string tmpl = SjisField(param->numberingTemplate, kTemplateBytes - 1);
  size_t star = tmpl.find('*');
  if (star == std::string::npos) return tmpl;
  std::string out = tmpl.substr(0, star) + std::to_string(param->numberingCounter) + tmpl.substr(star + 1);
  // The counter wraps like the 32-bit word it is instead of overflowing.
  param->numberingCounter = static_cast<int32_t>(static_cast<uint32_t>(param->numberingCounter) + 1u);
  return out;
}

}  // namespace quillet
