// The shape lines and shape fills of a placed part as check shapes of the
// design rule check: placed by the part, on the levels the check takes, with
// the nets of their pin from the part's pin-name table.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "core/base/check/check_strings.h"
#include "core/base/check/level_mode.h"
#include "core/base/check/pin_name_table.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/geometry/rotation.h"
#include "core/base/res/string_table.h"
#include "core/db/figures/figure_check_lines.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_check_fill.h"
#include "core/db/planes/plane_record.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_conv_pads_internal.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_fill_offsets.h"
#include "editor/drc/drc_state.h"
#include "editor/shell/shell_port.h"

namespace drc_conv {

namespace {

void Place(const SymbolRec& part, int32_t* x, int32_t* y) {
  sym_mir_rot(part.placement & kPlaceMirrorX, PlaceRotation(part.placement), part.x, part.y, x, y);
}

// The record as a primitive placed by the part. An arc keeps running
// counterclockwise: on a mirrored part its ends are exchanged and the
// exchange is flagged; a line has its ends ordered by x.
DRCLA PlacedPrimitive(DDMContext* ctx, const PartPlace& p, const QNFigRec& rec) {
  DRCLA d{};
  drcPdlDataSet(ctx, &d, &rec);
  Place(*p.part, &d.x1, &d.y1);
  Place(*p.part, &d.x2, &d.y2);
  if (d.kind == kDrclaArc) {
    // An arc's dx, dy are placed like a point, whereas a line's are recomputed below as extents
    // from its ordered ends.
    Place(*p.part, &d.dx, &d.dy);
    if (p.mirrored) {
      // Toggled, not set: mirroring reverses the turning direction, and an arc whose ends were
      // already exchanged comes back to the unflagged state.
      d.flags ^= kDrclaFlagEndsExchanged;
      std::swap(d.x1, d.x2);
      std::swap(d.y1, d.y2);
    }
    return d;
  }
  // A line from (5,1) to (2,3) becomes (2,3) to (5,1) with dx 3 and dy -2. No flag records this
  // exchange, and ends with equal x stay as they are.
  if (d.x1 > d.x2) {
    std::swap(d.x1, d.x2);
    std::swap(d.y1, d.y2);
  }
  d.dx = d.x2 - d.x1;
  d.dy = d.y2 - d.y1;
  return d;
}

void ShowOffsetFailure(plat::Hwnd owner, const SymbolRec& part) {
  // The extra zero byte ends a name that fills its whole field.
  char name[kSymAssignBytes + 1]{};
  std::copy_n(part.assignName, kSymAssignBytes, name);
  char text[512];
  std::snprintf(text, sizeof text, QNT_LoadString(kIdsDrcPinFillOffsetFailed), name, part.x / kUnitsPerMm,
                part.y / kUnitsPerMm);
  SHELL_Port().MessageBox(owner, text, QNT_LoadString(kIdsDrcCaption), plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace

int16_t PartLevel(DataPH* levels, const PartPlace& p, int32_t shapeLevel) {
  int16_t level = static_cast<int16_t>(shapeLevel);
  // The swap comes before the tests, so that mode, layer and data type are judged on the level
  // where the copper lands.
  if (p.mirrored) level = TLV_GetSwapLevel(levels, level);
  if (level <= 0 || DRC_Get_DrcMode(levels, level) != 0 || TLV_Get_Layer(levels, level) != p.layer) return 0;
  const uint32_t type = TLV_GetLevCode_DatType(levels, level);
  // Split mode takes only types 3 and 5, and the switch below refuses both, so no level is taken
  // in both modes.
  if (p.split) return (type == 3 || type == 5) ? level : int16_t{0};
  switch (type) {
    case 1: case 3: case 5: case 6: case 7: case 8: case 10:
      return 0;
    default:
      return level;
  }
}

// Needs the part's pin-name table as PartPads leaves it, since the nets come from there by pin
// number; WalkParts therefore converts the pads first.
void PartLines(DrcRunState& run, const PartPlace& p) {
  DDMContext* ctx = run.ctx;
  DrcShapeTables& t = run.shapes;
  const int32_t shapeKey = static_cast<int16_t>(p.part->shapeKey);
  // Limits the log to one entry per call, however many unnumbered lines the part has.
  bool logged = false;
  for (DataPH* page = p.pages->lines.Oldest(shapeKey); page;
       page = dam_PrevPage(page, kKindShapeLine, 4, shapeKey)) {
    const int32_t n = std::min(page->cnt, FigPageRecordCount(page, sizeof(QNFigRec)));
    // A page without records ends the walk, while a page on a level that is not taken is only
    // passed over.
    if (n <= 0) break;
    const int16_t level = PartLevel(TLV_Of(ctx), p, page->key[0].value);
    if (level == 0) continue;
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
    for (int32_t i = 0; i < n; ++i) {
      QNFigRec& rec = recs[i];
      if ((rec.status & kPdpDeleted) || !FigKindIsLineOrArc(rec.kind)) continue;
      DRCLA d = PlacedPrimitive(ctx, p, rec);
      // The net in the design's shape record is cleared; the resolved nets go into the primitive
      // alone, as other parts may share this shape.
      rec.phNet = -1;
      d.net = d.logicalNet = -1;
      d.part = p.index;
      d.level = level;
      d.source = &rec;
      if (d.pin != -1) {
        const int entry = PinNameTBL_PinnoCheck(d.pin);
        if (entry >= 0) {
          d.net = PinNameTBL_Netno(entry);
          d.logicalNet = PinNameTBL_NetnoLogic(entry);
        } else {
          // A pin number the part's table does not hold counts as unnumbered: the line keeps nets
          // of -1 and the part is logged below.
          d.pin = -1;
        }
      }
      if (d.pin == -1 && !logged) {
        LogUnnumbered(run, *p.part);
        logged = true;
      }
      // Must follow the net lookup; a line left at -1 gets rule 0.
      d.rule = NetRule(ctx, d.logicalNet);
      t.partLines.Append() = d;
    }
  }
}

bool PartFills(DrcRunState& run, plat::Hwnd owner, const PartPlace& p) {
  DDMContext* ctx = run.ctx;
  DrcShapeTables& t = run.shapes;
  const int32_t shapeKey = static_cast<int16_t>(p.part->shapeKey);
  DataPH* levels = TLV_Of(ctx);
  bool logged = false;
  for (DataPH* page = p.pages->fills.Oldest(shapeKey); page;
       page = dam_PrevPage(page, kKindShapePlane, 4, shapeKey)) {
    // Unlike in PartLines, an empty page is skipped and the walk goes on.
    if ((page->status & kShapePlaneDeleted) || FigPageRecordCount(page, sizeof(PzbRec)) < 1) continue;
    const int16_t level = PartLevel(levels, p, page->key[0].value);
    if (level == 0) continue;
    // Owns the shrunk copy for this pass of the loop, so it must outlive both conversions below.
    std::optional<DrcFillOffset> offset;
    if (run.conv.figPlaneOffset) {
      offset.emplace(ctx, owner, page);
      if (!offset->get()) {
        ShowOffsetFailure(owner, *p.part);
        // Returning false ends the walk over all parts, not just this one; pieces already added
        // stay in the list.
        return false;
      }
    }
    const DataPH* src = offset ? offset->get() : page;
    // The head is read from the design's page even when the edges come from the shrunk copy.
    const PzbHead& head0 = static_cast<const PzbRec*>(DAM_GetPageData(page))[0].head;
    // One edge more than the page count and never fewer than two: a count of 5 gives 6, a count of
    // 0 gives 2.
    std::vector<DrcPolyEdge> edges(static_cast<size_t>(std::max(src->cnt, 1)) + 1);
    DrcPolyHead head{};
    int32_t outer = -1;
    const bool polygon = drcPlnConvertPZBtoQN(owner, src, 0, level, &head, edges.data(),
                                              static_cast<int32_t>(edges.size()), &outer, 1, head0.lineNo) != 0 &&
                         head.last >= 0;
    if (!polygon) continue;  // nothing to check in it
    const int32_t n = head.last;
    DrcFillPiece piece;
    // The conversion gets one primitive of spare room, cut off again afterwards: with a last index
    // of 4 it works on 6 and 5 remain, 0 to 4.
    piece.prims.resize(static_cast<size_t>(n) + 2);
    int32_t bad[4];
    const int ok = drcPlnConvertPZBtodrc(ctx, owner, &head, edges.data(), p.index, n, level, 1, p.part->x, p.part->y,
                                         PlaceRotation(p.part->placement), p.part->placement & kPlaceMirrorX,
                                         piece.prims.data(), 0, &bad[0], &bad[1], &bad[2], &bad[3]);
    if (!ok) return false;
    piece.prims.resize(static_cast<size_t>(n) + 1);
    // The source is the design's page, because the shrunk copy is gone once this pass ends.
    piece.source = page;
    piece.secondCount = outer;
    piece.level = level;
    piece.posiNega = static_cast<int16_t>(TLV_GetPosiNega(levels, level));
    piece.part = p.index;
    // Index 0 exists since the last index is at least 0 here. The first primitive carries the pin
    // number for the piece; no net is looked up in this method.
    piece.prims[0].pin = head0.pinNo;
    if (head0.pinNo == -1 && !logged) {
      LogUnnumbered(run, *p.part);
      logged = true;
    }
    t.partFillSet.pieces.push_back(std::move(piece));
  }
  return true;
}

}  // namespace drc_conv
