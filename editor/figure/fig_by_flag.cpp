/*
 * Binds the by_flag walk templates to two record kinds, figure lines and figure vias: the template
 * visits the records, and the caller here supplies the match rule and a hook. The line hooks carry
 * the same change on to the line's tapers through ctx; the via walks have no tapers to tell.
 * Painting takes a record with any bit of the mask, while moves and copies ask for Match::All.
 */
#include "editor/figure/fig_by_flag.h"

#include "core/db/figures/fig_taper_edit.h"
#include "core/db/store/design_session.h"
#include "core/editops/design_run_kind.h"
#include "core/editops/fig_taper_inuse.h"
#include "core/editops/fig_taper_upkeep.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_paint.h"

using by_flag::Match;

namespace {

// A locked via: never moved by a multi-part move, and its copies are free.
constexpr uint32_t kViaLockBit = 0x1000u;

}  // namespace

void PdlSetSelectByFlag(DDMContext* ctx, uint32_t mask, int select, int highlight, int tapers) {
  by_flag::SetSelect<FigLineKind>(mask, select, highlight, [&](int16_t, QNFigRec& r) {
    if (tapers) DDM_CripFigTaperInuse(ctx, &r, select, highlight);
  });
}

// There is no tapers switch here: the tapers of each line let go are told 0, 0.
void PdlLetGoGroup(DDMContext* ctx, int32_t group, uint32_t bits) {
  by_flag::LetGoGroup<FigLineKind>(group, bits, [&](const QNFigRec& r) { DDM_CripFigTaperInuse(ctx, &r, 0, 0); });
}

int32_t PdlPaintByFlag(DDMContext* ctx, plat::Hwnd view, uint32_t mask, int mode, int tapers) {
  int32_t n = 0;
  by_flag::ForEach<FigLineKind>(mask, Match::Any, [&](DataPH* p, int16_t, QNFigRec& r) {
    PdlPaintLine(p, &r, 0, (r.status & (kFigDeleted | kMarkSelected)) ? 0 : mode);
    // Tapers are refreshed for deleted and selected lines too, and those lines count in the
    // result.
    if (tapers) DDM_CripFigTaperDispUpdate(ctx, view, &r);
    ++n;
  });
  return n;
}

void PdlMoveByFlag(DDMContext* ctx, uint32_t mask, int32_t dx, int32_t dy, int subtract, int tapers, int16_t level) {
  // A run over the selection has no batch: the tapers are told as they move.
  MemberSink sink;
  by_flag::Move<FigLineKind>(mask, dx, dy, subtract, [&](int16_t own, QNFigRec& r, int32_t sx, int32_t sy) {
    // With the line on level 3 and level 5 given, a forward move passes 5 for the tapers and a
    // move back passes 3.
    if (tapers) DDM_Edit_CripFigTaperMove(ctx, &r, sink, sx, sy, subtract ? own : level);
  }, Match::All);
}

int32_t PdlCopyByFlag(DDMContext* ctx, uint32_t mask, int16_t level, int32_t dx, int32_t dy, int32_t count,
                      int tapers) {
  return by_flag::Copy<FigLineKind>(
      mask, level, dx, dy, count, [&](const QNFigRec& source, QNFigRec& copy, int32_t sx, int32_t sy, int16_t to) {
        if (tapers) DDM_Edit_CripFigTaperCopy(ctx, &source, &copy, sx, sy, to);
      },
      by_flag::CopyRule{Match::All, mask, true});
}

void PdlDeleteByFlag(DDMContext* ctx, uint32_t mask, int del, int tapers) {
  // A deleted line's tapers are taken off and held for its restore.
  by_flag::Delete<FigLineKind>(mask, del, [&](QNFigRec& r) {
    // The hook passes del on, so one call serves both the delete and the restore of the tapers.
    if (tapers) DDM_Edit_CripFigTaperDelete(ctx, EditSink_Members(), &r, del);
  });
}

void PdlClearStatus(uint32_t bits) { by_flag::ClearStatus<FigLineKind>(bits); }

void PdlClearWorkByFlag(uint32_t mask, int all) {
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    // One shared bit is enough; a mask of 0 without all zeroes nothing.
    if (all || (r.status & mask)) r.work = 0;
    return true;
  });
}

void PdvSetSelectByFlagNoFlush(uint32_t mask, int select, int highlight) {
  by_flag::SetSelect<FigViaKind>(mask, select, highlight);
}

void PdvSetSelectByFlag(EditBatch& batch, uint32_t mask, int select, int highlight) {
  PdvSetSelectByFlagNoFlush(mask, select, highlight);
  // The walk told each via as it marked it, as a run over the design tells
  // its records: the batch ends it with the members' redraw request.
  batch.Kind<DesignRunKind>().Ran(true);
}

void PdvSetSelectByFlag(uint32_t mask, int select, int highlight) {
  EditBatch batch;
  PdvSetSelectByFlag(batch, mask, select, highlight);
  // Without this commit the redraw request would stay in the local batch. The session's context is
  // used because no context is passed in.
  batch.Commit(DDM_SessionContext());
}

int32_t PdvPaintByFlag(uint32_t mask, int mode) {
  int32_t n = 0;
  by_flag::ForEach<FigViaKind>(mask, Match::Any, [&](DataPH* p, int16_t, QNFigRec& r) {
    PdvPaintVia(p, &r, (r.status & (kFigDeleted | kMarkSelected)) ? 0 : mode);
    ++n;
  });
  return n;
}

void PdvMoveByFlag(uint32_t mask, int32_t dx, int32_t dy, int subtract) {
  by_flag::Move<FigViaKind>(mask, dx, dy, subtract, by_flag::NoHook{}, Match::All);
}

int32_t PdvCopyByFlag(uint32_t mask, int32_t dx, int32_t dy, int32_t count) {
  // The lock joins only the bits the copies lose, not the match: mask 0x2 still picks locked vias,
  // and their copies drop 0x1002.
  return by_flag::Copy<FigViaKind>(mask, 0, dx, dy, count, by_flag::NoHook{},
                                   by_flag::CopyRule{Match::All, mask | kViaLockBit, true});
}

void PdvDeleteByFlag(uint32_t mask, int del) { by_flag::Delete<FigViaKind>(mask, del); }

void PdvClearStatus(uint32_t bits) { by_flag::ClearStatus<FigViaKind>(bits); }

void PdvClearWork(uint32_t mask) {
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
    r.work = 0;
    // The mask does not choose vias here, only the bits to drop: status 0x5 with mask 0x1 becomes
    // 0x4.
    r.status &= ~mask;
    return true;
  });
}
