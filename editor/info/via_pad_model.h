// The VIA detail dialog's rows without windows: one row per via layer on
// which the via's row has an aperture, with the base size's widths, use and
// D-code as the cells show them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kViaDetailCaption = "ＶＩＡ詳細";

struct ViaPadRow {
  int16_t layer = 0;
  int32_t aptNo = 0;
  int32_t x = 0, y = 0;  // outer widths, design units
  uint16_t shape = 0;
  uint32_t use = 0;  // 1 land, 2 thermal, 3 clear
  int16_t dcode = 0;
};

// The rows of via number viaNo (empty without a row or apertures), read on a
// design context of its own.
std::vector<ViaPadRow> ViaPadList_Build(int32_t viaNo);
// The six cells: layer, base size, X, Y (a round size stored with Y 0 shows
// X), use, D-code.
std::vector<std::string> ViaPad_Cells(const ViaPadRow& row);
