// The confirmation (133) of a Gerber run without its window: the file count
// and one row per block entry, from the first to the block's entry count.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/options/gb_out_param.h"

namespace zev {

inline constexpr int kGbConfirmDialogId = 133;
enum GbConfirmControlId : int { kGbConfirmStart = 1, kGbConfirmBack = 2, kGbConfirmGrid = 1133, kGbConfirmCount = 1158 };

struct GbConfirmRow {
  std::string file;    // a blank and the file name without its folder (UTF-8)
  std::string via;     // "%d " of the VIA level, empty for none
  std::string levels;  // the output levels, ",%d" each, the first comma a blank
};

// The text of a stored path after its last backslash or colon (a trail byte
// 0x5C is none), as UTF-8.
std::string ConfirmFileName(const char* path, size_t size);

// The row of one output file; the Gerber and plot confirmations share it.
template <class OutputFile>
GbConfirmRow ConfirmRowOf(const OutputFile& f) {
  GbConfirmRow row;
  row.file = " " + ConfirmFileName(f.path, sizeof f.path);
  if (f.viaLevel) row.via = std::to_string(f.viaLevel) + " ";
  for (int16_t level : f.levels)
    if (level) row.levels += "," + std::to_string(level);
  if (!row.levels.empty()) row.levels[0] = ' ';
  return row;
}

// The rows of the entries 1 to the block's entry count.
std::vector<GbConfirmRow> GbConfirmRows(const GbOutParam& p);
// "%d" of the block's entry count.
std::string GbConfirmCountText(const GbOutParam& p);

}  // namespace zev
