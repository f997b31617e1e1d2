// Undo and keep of a figure-line copy (see sig_copy_fig_marks.h). Both walk
// the figure pages the level pages list; the marks are the only record of
// what the last copy made, so the copy keeps the previous one before it
// makes a new one.
#include "core/editops/sig_copy_fig_marks.h"

#include "core/concurrent/edit_sink.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/fig_taper_edit.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/editops/sig_copy_build.h"
#include "core/tables/level_table.h"

namespace {

constexpr uint32_t kDeleted = 0x80000000u;
constexpr uint32_t kBothEnds = 0xC000000u;
constexpr uint32_t kFigureLevelType = 2;

bool LineMarked(uint32_t status) {
  return !(status & kDeleted) && (status & kSigCopyFigureMark) == kSigCopyFigureMark;
}
bool ViaMarked(uint32_t status) { return status == kSigCopyFigureMark; }

// fn(record, is via) for every record of the figure-line pages of the levels
// of data type 2 and of the figure-via pages.
template <typename Fn>
void ForEachFigureRecord(DDMContext* ctx, Fn fn) {
  DataPH* levels = DDM_Open_LevelTable(ctx);
  ForEachLevelEntry(ctx, [&](int16_t level, DataPH* h, void* data) {
    const bool vias = h->dataCode == kPageCodeFigViaPage;
    if (!vias && (h->dataCode != kPageCodeFigLinePage || !levels ||
                  TLV_GetLevCode_DatType(levels, level) != kFigureLevelType))
      return;
    auto* recs = static_cast<QNFigRec*>(data);
    for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); i < n; ++i) fn(recs[i], vias);
  });
}

// A marked record as it is told: its page code and element number.
EditNote RecordNote(const QNFigRec& r, bool via) {
  EditNote n;
  n.code = via ? kPageCodeFigViaPage : kPageCodeFigLinePage;
  n.elementNo = r.elementNo;
  return n;
}

}  // namespace

int SigCopyFigUndo(EditSink& sink, DDMContext* ctx) {
  if (!ctx) return 0;
  int deleted = 0;
  ForEachFigureRecord(ctx, [&](QNFigRec& r, bool via) {
    if (via ? !ViaMarked(r.status) : !LineMarked(r.status)) return;
    r.status = kDeleted;
    sink.Deleted(RecordNote(r, via));
    ++deleted;
    if (via) return;
    FigTaperRec taken[kFigTaperSlots];
    const int32_t n = DDM_FigTaper_1TaperDel(ctx, &r, kBothEnds, taken);
    for (int32_t i = 0; i < n && i < kFigTaperSlots; ++i) {
      EditNote t = FigTaperNote(taken[i], 0, r.elementNo);
      t.v3 = int32_t(kBothEnds);
      sink.Deleted(t);
    }
  });
  return deleted;
}

int SigCopyFigKeep(EditSink& sink, DDMContext* ctx) {
  if (!ctx) return 0;
  int kept = 0;
  ForEachFigureRecord(ctx, [&](QNFigRec& r, bool via) {
    if (via ? !ViaMarked(r.status) : !LineMarked(r.status)) return;
    r.status = via ? r.status & ~kSigCopyFigureMark : 0;
    EditNote n = RecordNote(r, via);
    n.bytes = sizeof(QNFigRec), n.payload = &r;
    sink.Changed(n);
    ++kept;
  });
  return kept;
}
