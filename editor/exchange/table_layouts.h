// The bodies of the twelve table files of the table output: one header line
// and one line per table row, CP932 with CR LF ends. The frame around them
// (banner, title, end line) is the output driver's (table_print_output.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DDMContext;

// Table kinds in output order.
enum TableKind : int {
  kTblLevels = 0, kTblHoles = 1, kTblSizes = 2, kTblViaLayers = 3, kTblDefVias = 4, kTblViaLayerRows = 5,
  kTblLines = 6, kTblPlaneLines = 7, kTblTextLines = 8, kTblHoles2 = 9, kTblSizes2 = 10, kTblViaLevels = 11,
};
inline constexpr int kTableKinds = 12;
// Columns of each kind after its first.
inline constexpr int kTableColumns[kTableKinds] = {12, 10, 10, 6, 5, 6, 9, 9, 9, 10, 10, 6};

struct TableLayoutOptions {
  const int32_t* flags = nullptr;  // one per column; a column is written when its flag is not 0
  char separator = ',';
  int decimals = 3;  // 1 to 5
};

// The header line and every row line of the kind from the open design.
std::string TableLayout_Body(DDMContext* dc, int kind, const TableLayoutOptions& o);

// The usage marks of base size n: "D", or "V", "L", "P", "T" in this order,
// or "".
std::string BaseSizeUsageMarks(DDMContext* dc, int32_t n);

// The levels of the via table by level: each level (from 1) with a via
// layer on which some via row has an aperture, in level order, at most 500.
struct ViaLevel {
  int16_t level;
  int32_t viaLayer;
};
std::vector<ViaLevel> ViaLevelsCollect(DDMContext* dc);
