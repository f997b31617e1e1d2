// The table values a drawing pass asks for again and again (line-table rows,
// a row's colour for a level and net, level display, the ignore mode), read
// once in the pass: tables do not change while a pass draws. Kept in the
// pass's draw state (DrawState::lookups) and made on first use.
#pragma once
#include <cstdint>
#include <map>
#include <tuple>

#include "core/display/draw_state.h"

struct DDMContext;

struct PassLookups {
  struct Row {
    int32_t width;     // of the design's line table
    int32_t endShape;  // line-end shape
    int32_t dispMode;
    int32_t classWidth;  // of the current line table
    uint32_t lineType;
  };
  explicit PassLookups(DDMContext* c) : ctx(c) {}
  const Row& LineRow(int32_t row);
  int32_t LineColour(int32_t row, int16_t level, int32_t net);
  bool LevelShown(int16_t level);
  int32_t IgnoreMode();

 private:
  DDMContext* ctx;
  std::map<int32_t, Row> rows;
  std::map<std::tuple<int32_t, int16_t, int32_t>, int32_t> colours;
  std::map<int16_t, bool> levels;
  int32_t ignoreMode = 0;
  bool ignoreKnown = false;
  // The last answers, asked again for a run of like elements.
  const Row* lastRow = nullptr;
  int32_t lastRowNo = 0;
  int16_t lastLevel = 0;
  bool lastShown = false, levelKnown = false;
};

// The pass's lookups, made on first use.
PassLookups& DDM_PassLookups(DDMContext* ctx, DrawState* ds);
