// The data of one part registration: what the registration command collects
// on the board and what the part-library writer turns into a part file. Lives
// in memory only, for one registration or one written file.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

// One collected element: its page and its record in that page (for a plane
// the page alone). A split text's record is one piece made by ChiTextSplit;
// its page is the page of the text it came from.
struct PartRegistRef {
  DataPH* page;
  void* record;
};

// A counted list; 'items' holds 'count' entries.
struct PartRegistList {
  int32_t count;
  PartRegistRef* items;
};

struct PartRegistData {
  int32_t viaMode;                    // 0, 1 or 2: how a VIA's numbers are written
  const PartRegistList* vias;         // figure VIA records, or null
  const PartRegistList* lines;        // figure lines and arcs, or null
  const PartRegistList* texts;        // text records, or null
  const PartRegistList* splitTexts;   // pieces of the texts, or null
  const PartRegistList* planes;       // plane pages, or null
  int32_t height;                     // part height, design units
};

struct DDMContext;

// The rectangle of all collected data (VIAs with their largest pads and
// holes, lines and arcs, text frames, plane areas), relative to the origin.
// With nothing collected the rectangle is {INT32_MAX, INT32_MIN} less the
// origin, as the widening starts. Returns out.
QNT_API MinMaxRect* PartRegist_CalcArea(DDMContext* ctx, MinMaxRect* out, int32_t ox, int32_t oy,
                                        const PartRegistData* data);
