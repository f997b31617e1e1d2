// The confirmation (133) of a Gerber run without its window: the file count
// and one row per block entry, from the first to the block's entry count.
#pragma once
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

// The rows of the entries 1 to the block's entry count.
std::vector<GbConfirmRow> GbConfirmRows(const GbOutParam& p);
// "%d" of the block's entry count.
std::string GbConfirmCountText(const GbOutParam& p);

}  // namespace zev
