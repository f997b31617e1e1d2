// The level list of the print dialog (control 1352): the levels shown in the
// level table, each with its print style.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DDMContext;

struct PrintLevelRow {
  int16_t level;
  bool dashed;   // bit 14 of its display status
  int16_t swap;  // the level shown in its place when mirrored
  int16_t layer;
  std::string name;  // Shift-JIS
};

// Levels 1 to the table's display count whose display status has bit 15
// clear, in order.
std::vector<PrintLevelRow> PrintLevelRows(DDMContext* ctx);
// A row as the list shows it (UTF-8): "破線" or "実線", then level, swap
// level and layer as "%5d", then " " and the name.
std::string PrintLevelRowText(const PrintLevelRow& row);
// Toggles the level's print style in the level table: the row after it.
PrintLevelRow PrintLevelToggle(DDMContext* ctx, const PrintLevelRow& row);
