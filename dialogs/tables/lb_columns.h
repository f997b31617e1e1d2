// Owner-drawn multi-column lists without their window: the column table, the
// drawing of one item (cells, separator lines, key cells with a raised frame,
// colour cells), the placing of the header strip over the list, and the colour
// lists (no colour, then palette colours 4 to 99). Everything draws through a
// plat::Dc, so the recording context shows what a list paints.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dc.h"

namespace zev {

// One column; a table of them ends with an entry of width 0.
struct LBColumn {
  int32_t width;       // characters of kLbCharWidth pixels
  int32_t alignment;   // 'L', 'C' or 'R'
  int32_t header;      // control id of the header that names the column
  int32_t colourKind;  // kLbCellNormal, kLbCellKey, kLbCellColour
  int32_t gap;         // pixels left free after the column
};

enum : int32_t { kLbCellNormal = 0, kLbCellKey = 1, kLbCellColour = 2 };

inline constexpr int kLbCharWidth = 6;
inline constexpr int kLbItemHeight = 14;
inline constexpr plat::ColorRef kLbGrey = plat::Rgb(0xC0, 0xC0, 0xC0);
// Headers are hidden when their column would end past the client width less this.
inline constexpr int kLbRightMargin = 9;

// The window's colours the cells use (the list's own palette in the widget).
struct LbSysColours {
  plat::ColorRef window = plat::Rgb(255, 255, 255);
  plat::ColorRef windowText = plat::Rgb(0, 0, 0);
  plat::ColorRef highlight = plat::Rgb(0, 120, 215);
  plat::ColorRef highlightText = plat::Rgb(255, 255, 255);
};

// The item to draw: its rectangle in the context and whether it is selected.
struct LbItem {
  plat::Rect rect;
  bool selected = false;
};

// The palette-relative colour word of a palette colour number.
constexpr plat::ColorRef LbPaletteColour(int32_t n) { return 0x01000000u | (static_cast<uint32_t>(n) & 0xFFFFu); }

// The column texts of one item: consecutive NUL-terminated strings.
std::string LbTexts(const std::vector<std::string>& cells);

// Number of columns before the ending entry.
int LBColumnCount(const LBColumn* columns);

// Draws one item: texts as LbTexts makes them; colour is the palette colour of
// the colour cells, 0 for none (they then look like normal cells).
void LBDrawColumns(plat::Dc* dc, const LBColumn* columns, const char* texts, const LbItem& item, int32_t colour,
                   const LbSysColours& sys = {});

// Where each column's header goes above a list whose rectangle (in the
// dialog's client coordinates) is list: from 16 pixels above its top to 2
// below, from 2 pixels right of its left edge, width x 6 pixels each. visible
// is false when the column would end past clientWidth - kLbRightMargin (a
// clientWidth of 0 hides none).
struct LbHeaderPlace {
  int32_t header;
  plat::Rect rect;
  bool visible;
};
std::vector<LbHeaderPlace> LBLayoutHeaders(const LBColumn* columns, const plat::Rect& list, int clientWidth = 0);

// The column a press at x (list coordinates) hits, or -1 to the right of all.
int LBHitColumn(const LBColumn* columns, int x);

// Colour lists (mode 0): 97 items, item 0 "指定なし", item i colour i + 3.
int LBColorItemCount(int mode);
int LBColorToItem(int32_t colour, int mode);
int32_t LBItemToColor(int item, int mode);
void LBDrawColorItem(plat::Dc* dc, const LbItem& item, int index, int mode, const LbSysColours& sys = {});

}  // namespace zev
