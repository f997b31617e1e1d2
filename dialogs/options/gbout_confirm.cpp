// The confirmation of a Gerber run.
#include "dialogs/options/gbout_confirm.h"

#include <algorithm>
#include <cstring>

#include "platform/sjis.h"

namespace zev {
namespace {

// Turns a parameter block into the texts of the confirmation. The entry count is limited to 0 to
// kGbMaxFiles, and is 0 without a setting block, so the rows and the count text agree and the file
// array is not read past that limit.
int Entries(const GbOutParam& p) { return p.sets ? std::clamp<int>(p.sets->count, 0, kGbMaxFiles) : 0; }

}  // namespace

std::string ConfirmFileName(const char* path, size_t size) {
  const size_t n = strnlen(path, size);
  size_t start = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (plat::SjisIsLeadByte(c)) {
      // Skips the trail byte too, as it may have the value of a backslash: only a real separator
      // may move the start.
      ++i;
    } else if (c == '\\' || c == ':') {
      start = i + 1;
    }
  }
  return plat::FromSjis(std::string(path + start, n - start));
}

std::vector<GbConfirmRow> GbConfirmRows(const GbOutParam& p) {
  std::vector<GbConfirmRow> rows;
  for (int r = 0; r < Entries(p); ++r) rows.push_back(ConfirmRowOf(p.files[r]));
  return rows;
}

std::string GbConfirmCountText(const GbOutParam& p) { return std::to_string(Entries(p)); }

}  // namespace zev
