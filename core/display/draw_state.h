// The state of one drawing pass (a redraw, a printed or previewed page, the
// window map), shared by every element routine and tool selector of the
// pass. The caller makes it on its stack, zeroed, with changed = 1.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/dc.h"

struct ViaSizeMemo;
struct PassLookups;

struct DrawState {
  uint32_t brushStyle;           // brush description: 0 solid, 2 hatched
  uint32_t brushColour;
  uint32_t brushHatch;
  plat::GdiObject savedBrush;    // selected back (and the created one deleted) when tools change
  plat::GdiObject extraObject;   // the pass's second brush (plane fills)
  plat::GdiObject savedPen;
  int32_t changed;               // tools must be chosen again
  uint32_t dataCode;             // page code, or 0 release, 1 origin marks, 2 grid, 10 thermal
                                 // marks, 12 pin names, 20 work-list planes, 0xF0020 assign names
  int16_t level;                 // -1 at the start of a window-map pass
  int32_t viaLayerRow;
  int32_t apertureNumber;
  int32_t tableRow;
  uint32_t colour;               // RGB or 0x01000000 | palette index
  int32_t displayMode;
  int32_t thermalMode;
  int32_t halfWidth;             // half width of a pad, or the pen width of a line
  int32_t halfHeight;
  int32_t lineEndShape;
  int32_t padShape;              // 0..7
  int32_t planeAngle;            // 1/10 degree; 900 vertical
  int32_t highlight;
  int32_t inUse;                 // drawn dimmed to 30 %
  int32_t white;
  int32_t firstXor;              // paint: copy raster operation
  int32_t secondXor;             // paint: palette colour 0, copy raster operation
  int32_t geometricPen;
  int32_t dimOtherLevels;        // the environment's contrast switch
  int16_t activeLevel;
  int32_t currentNet;            // 0 outside signal data
  // Created objects of the pass (deleted at release; stock objects never).
  plat::GdiObject createdBrush;
  plat::GdiObject createdPen;
  // Pad, hole and thermal sizes of the via rows met in this pass: tables do
  // not change while a pass draws, and thousands of pins share a few rows.
  std::shared_ptr<ViaSizeMemo> viaSizes;
  // Line rows, levels and switches read once in the pass (pass_lookups.h).
  std::shared_ptr<PassLookups> lookups;
};

// Stores an attribute, marking the state changed when it differs, so the
// tool selector rebuilds pen and brush only then.
template <typename T, typename U>
void SetDrawField(DrawState* ds, T& field, U value) {
  if (field != static_cast<T>(value)) {
    field = static_cast<T>(value);
    ds->changed = 1;
  }
}

// A fresh state: zeroed, changed flag 1.
inline DrawState NewDrawState() {
  DrawState s{};
  s.changed = 1;
  return s;
}
