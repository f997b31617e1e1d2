// The VIA composition dialog without windows: the cross-section of one via
// or pin pad stack, one row per wiring layer from the lowest layer number up
// with a board-coloured row between two layers that shows whether the drill
// passes there; each row as coloured cells; the dialog's three texts; its
// position, kept in the design; and the notices sent when it opens.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DDMContext;
struct ViaCompositionRec;

// COLORREF words (0x00BBGGRR).
inline constexpr uint32_t kStackBoard = 0x1B5715;
inline constexpr uint32_t kStackDrill = 0xC1C1C1;
inline constexpr uint32_t kStackWall = 0x00FFFF;
inline constexpr uint32_t kStackEmpty = 0xFFFFFF;
inline constexpr uint32_t kStackBlack = 0x000000;
// A text cell drawn on the window's own background.
inline constexpr uint32_t kStackNoFill = 0xFFFFFFFFu;
// The list never grows taller; more rows scroll.
inline constexpr int kViaStackListMaxPx = 504;
// Characters in a row (every row has the same width).
inline constexpr int kViaStackRowChars = 37;

// A layer row, or a gap row (layer 0) between two layers.
struct ViaStackItem {
  int16_t layer = 0;
  int32_t aptNo = 0;  // base size of the via row on the layer's via layer; 0 none
  bool hasSize = false;
  int32_t outX = 0;  // the base size's outer width X
  int32_t cls = 0;   // 1 land, 2 thermal, 3 clear
  int32_t dataType = 0;  // 2 wiring, 15 wiring 2
  uint32_t colour = 0;   // the via layer's colour as RGB
  std::string name;      // the via level name (UTF-8)
  // Layer rows: the drill's first and last layer, -1 and -1 without a drill.
  // Gap rows: first 0 when the drill passes, 2 when it does not.
  int32_t first = -1, last = -1;
  int32_t holeType = 0;  // low byte of the hole row's type; 0 without one
  bool Passes() const { return layer == 0 ? first == 0 : first == 0 || (first > 0 && first <= layer && layer <= last); }
};

// The rows of via number viaNo, read on a design context of its own: empty
// without a via row or without wiring layers.
std::vector<ViaStackItem> ViaStackList_Build(int32_t viaNo);

// One stretch of a row: chars average characters wide, filled with fill
// (kStackNoFill: not filled) and carrying text drawn in textColour (window
// text when kStackNoFill), left or right aligned.
struct ViaStackCell {
  int chars = 0;
  uint32_t fill = kStackNoFill;
  std::string text;
  bool right = false;
  uint32_t textColour = kStackNoFill;
};
std::vector<ViaStackCell> ViaStack_Cells(const ViaStackItem& item);

// The texts 1914, 1915 and 1916 of the dialog.
struct ViaStackTexts {
  std::string kindAndNumber, hole, net;
};
ViaStackTexts ViaStack_Texts(const ViaCompositionRec& rec);

// The list's height for n rows of rowPx each, at most kViaStackListMaxPx.
int ViaStack_ListHeight(int rowPx, int rows);

// The dialog's top-left kept in the design's environment table; (0, 0) while
// it was never placed (it then opens beside the view). False without a design.
bool ViaStack_Position(int* x, int* y);
void ViaStack_StorePosition(int x, int y);

// On opening: the member client's local lock let go (only by the thread that
// holds it, or works for its holder) and the notices that close the other
// members' waiting notice and set their cursor back. True when it let go.
bool ViaStack_OpenNotices();
// On closing, after ViaStack_OpenNotices let go: the lock taken back for the
// command the dialog works for, which goes on changing the design under it.
// Waits as a command's start does, each time-out logged.
void ViaStack_TakeBackLock();
