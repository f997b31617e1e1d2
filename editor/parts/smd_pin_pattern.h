// The pattern of the SMD pin command: the vias, lines and fills caught in a box,
// their marking while the designer confirms, the box the pattern covers and
// the copying of one pattern element as part of a pin.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_via_search.h"
#include "platform/msgbox.h"

struct DDMContext;
struct DataPH;

struct SmdPinPattern {
  PdvCatchList* vias = nullptr;   // null when nothing was caught
  PdlCatchList* lines = nullptr;  // lines and arcs
  std::vector<int16_t> fills;     // fill page serials
};

// The vias of the box; when there are any, its lines, arcs and fills too. False
// (nothing kept) without a via.
bool SmdPinCatch(DDMContext* ctx, FmtXY a, FmtXY b, SmdPinPattern* p);
void SmdPinFree(SmdPinPattern* p);
// On: every element held (vias and lines 0x20000000, fills 0x2000), off:
// released; each repainted.
void SmdPinMarkPattern(const SmdPinPattern& p, int on);
// The confirmation text: one line per element (UTF-8).
std::string SmdPinConfirmText(const SmdPinPattern& p);
// Shows it with OK and Cancel: 1 on OK.
int SmdPinConfirm(plat::Hwnd view, const SmdPinPattern& p);
// The centre of the first via: the pattern's reference point.
FmtXY SmdPinReference(const SmdPinPattern& p);
// The box of the pattern: each via's largest pad, each line's or arc's
// extent, each fill's area.
MinMaxRect SmdPinPatternBox(DDMContext* ctx, const SmdPinPattern& p);
// A point of the pattern moved by (dx, dy), then turned about the centre by
// whole degrees.
FmtXY SmdPinPlace(FmtXY point, FmtXY d, FmtXY centre, int32_t degrees);
// A copy of the line or arc on the level: moved, turned, pin-marked with the
// pin number and without nets, inserted (reported) and drawn. 1, or 0 when
// it could not be inserted.
int SmdPinCopyLine(const QNFigRec& line, int16_t level, FmtXY d, FmtXY centre, int32_t degrees, int16_t pinNo);
