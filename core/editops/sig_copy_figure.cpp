// Figure copies of marked signal data: no chains, no pins; a fillet corner is
// copied as its sharp corner and tapers are not copied.
#include "core/editops/sig_copy_figure.h"

#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/editops/sig_copy_build.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sig_string.h"
#include "core/select/sel_records_internal.h"

namespace {

// Walks the signal pages of the nets and makes figure lines from marked segments and figure vias
// from marked vias. Lines are built here and inserted on the string's own level, while vias go
// through SigCopyInsertFigureVia.
constexpr uint32_t kCopyMarks = kSigPtMarkWork | kSigPtMarkInUse;

// Both bits must be set; a word with just one of them is not marked.
bool Marked(uint32_t word) { return (word & kCopyMarks) == kCopyMarks; }

}  // namespace

int DDM_SigLineCopy_CopyZukei(plat::Hwnd, DDMContext* ctx, int32_t dx, int32_t dy, int32_t n) {
  // The result is 1 here as well, so it does not tell a caller whether anything was copied.
  if (!ctx || n < 1) return 1;
  ForEachNetDataPage(ctx, [&](const NetGrpData&, void* page, uint32_t code) {
    if (code == kPageCodeSigString) {
      for (int32_t k = 0; auto* s = static_cast<SigStringData*>(SigVarRecord(page, k)); ++k) {
        if (s->kind != kSigKindString || (s->status & kSigStsDeleted)) continue;
        const int16_t level = s->level;
        const int32_t lineNo = s->lineNo, used = StringUsed(s);
        // The mark of a segment sits on its first point, so the mark of a string's last used point
        // is not looked at.
        for (int32_t i = 0; i + 1 < used; ++i) {
          const SigPoint a = *SigStringPoint(s, i), b = *SigStringPoint(s, i + 1);
          if (!Marked(a.marks)) continue;
          // Counting starts at 1, so no copy lands on the source: with dx = 100 and n = 3 the
          // shifts are 100, 200 and 300.
          for (int32_t m = 1; m <= n; ++m) {
            QNFigRec line{};
            PDL_MakeNewQNLine(kFigKindLine, &line, lineNo, -1, -1, -1, a.x + m * dx, a.y + m * dy, b.x + m * dx,
                              b.y + m * dy);
            // Without this mark SigCopyFigUndo and SigCopyFigKeep would pass the line over.
            line.status = kSigCopyFigureMark;
            DataPH* out = nullptr;
            PDL_InsertNewData(level, &line, &out);
          }
        }
      }
    } else if (code == kPageCodeSigVia) {
      ForEachLiveViaOfPage(ctx, page, [&](const SigVia& v) {
        if (!Marked(v.status)) return false;
        for (int32_t m = 1; m <= n; ++m) SigCopyInsertFigureVia(v.viaNo, v.x + m * dx, v.y + m * dy);
        return false;
      });
    }
    return false;
  });
  return 1;
}
