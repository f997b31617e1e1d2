// Pick lists of the figure box cuts: the figure lines and arcs caught in a
// box, as {page serial, index} entries of a PdlCatchList
// (editor/figure/fig_line_search.h) held by the command's batch, and the
// partner search of the box runs (which entry of the list meets an entry's
// end, with the end marks kept in the records' work words).
//
// The entries name records by page serial and index, so a run that inserts
// records while it walks a list finds every entry again after the insert.
// Lists are freed with PdlListFree (or MemFree).
#pragma once
#include <cstdint>
#include <memory>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_search.h"

struct DDMContext;
struct DataPH;
class EditBatch;

// The status bit of a chamfer line or fillet arc: made by a corner cut.
inline constexpr uint32_t kFigCornerCut = kFigArcMode2or11;

// The work-word marks of the box runs: the entry's start, its end, has been
// visited as a corner.
inline constexpr int32_t kPdlStartUsed = 1, kPdlEndUsed = 2;

// The entry's page and record (null page and record when it is gone).
FigAt PdlListAt(const PdlCatchList* list, int32_t i);

void PdlListFree(PdlCatchList* list);

// The lines and arcs of the kind in the box of corners a and b on an
// unlocked shown level, neither deleted, selected nor highlighted, whose
// status holds the mask (with taperFree, those carrying tapers are left out),
// each held by the batch as the marking holds a line (highlighted, one lock;
// see EditBatch::Hold::kMarked), its work word cleared first; null when none.
PdlCatchList* PdlBoxToBatch(DDMContext* ctx, EditBatch& batch, FmtXY a, FmtXY b, int kind, int taperFree,
                            uint32_t mask);

// The geometry of a line or arc.
struct PdlRecShape {
  int32_t work;
  FmtXY start, end;
  int32_t length;  // a line's
  FmtXY centre;    // an arc's
  int32_t radius;  // an arc's
};
// The record's kind, with its geometry in *out.
int PdlRecGeom(const QNFigRec& rec, PdlRecShape* out);

// The end points of the list's entries by point, so that the partner search
// of a long list does not scan it for every end. Built once before a run:
// the runs move only ends they have already marked used, so the index of the
// ends still unused stays right.
class PdlListEndIndex;
std::shared_ptr<PdlListEndIndex> PdlListIndexEnds(const PdlCatchList* list);

// P = end 'end' (0 start, 1 end) of entry j. Every other entry on the same
// level whose unused start or unused end lies on P counts, unless a pin or
// an unlocked via lies at P on that level: the matching end is marked used
// in that entry's work word, and the entry becomes the partner (*partner its
// index, *partnerEnd its end). *level gets entry j's level. The count. With
// an index the entries are found through it, in list order as without.
int32_t PdlListPartnerAt(DDMContext* ctx, const PdlCatchList* list, int32_t j, int end, int32_t* partner,
                         int* partnerEnd, int16_t* level, const PdlListEndIndex* index = nullptr);
