// Taper highlight of the net check. Marks only: the check repaints and
// reports nothing itself.
#include "core/select/taper_inuse_check.h"

#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_record.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/select/sel_records_internal.h"

namespace {

constexpr uint32_t kHighlight = 0x4;

// Both taper kinds share the 74-byte layout with the status word at +4.
void MarkPage(DDMContext* ctx, void* page, int32_t bytes, int flag) {
  for (int32_t i = 0; i < SigPageCount(ctx, page); ++i) {
    auto* status = static_cast<uint32_t*>(SigFixedSlot(page, bytes, i));
    // The first slot that cannot be had ends the page.
    if (!status) break;
    status[1] = flag ? (status[1] | kHighlight) : (status[1] & ~kHighlight);
  }
}

void* PageOf(DDMContext* ctx, DAMPageNo no, uint32_t code) {
  // Null comes back for an empty page number, a page that cannot be had or one of another code, so
  // callers need a single test.
  void* page = ctx && !IsPagenoEmpty(no) ? DAM_GetPage(ctx->dam, no) : nullptr;
  return page && DAM_GetPageCode(page) == code ? page : nullptr;
}

}  // namespace

int DDM_DrcNetCheck_SigTaperInuse(DDMContext* ctx, const DrcSigLineRec* line, int flag) {
  if (!ctx || !line || !line->string) return 0;
  SigStringData* s = line->string;
  if (s->status & kSigStsDeleted) return 1;
  for (int32_t i = 0; i < StringUsed(s); ++i) {
    const DAMPageNo no = DAMPageNo(SigStringPoint(s, i)->taperPage);
    // Points may name the same page; marking it again is harmless, since the bit is set or cleared
    // outright and not toggled.
    if (void* page = PageOf(ctx, no, kPageCodeSigTaper)) MarkPage(ctx, page, kSigTaperBytes, flag);
  }
  return 1;
}

int DDM_DrcNetCheck_FigTaperInuse(DDMContext* ctx, const QNFigRec* line, int flag) {
  if (!ctx || !line) return 0;
  if (IsPagenoEmpty(line->taperPage)) return 1;
  void* page = PageOf(ctx, line->taperPage, kPageCodeFigTaper);
  // Unlike the string version, which passes over such a page, this one reports 0 when the line
  // names a page that cannot be had.
  if (!page) return 0;
  MarkPage(ctx, page, kFigTaperBytes, flag);
  return 1;
}
