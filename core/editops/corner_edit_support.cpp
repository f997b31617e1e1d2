/*
 * Gives the corner edits their shared steps: resolve an entry to string, page and net, erase and
 * redraw through display lists, run the real-time check, and report what changed. Erasing works by
 * setting a hidden bit, building a list while it is set, and clearing it again, so the order of
 * those steps matters. Change tracking relies on snapshots, so a string must be touched before its
 * first change.
 */
#include "core/editops/corner_edit_support.h"

#include <cstring>

#include "core/base/check/realtime_port.h"
#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/line_list.h"
#include "core/db/pages/drc_param.h"
#include "core/editops/corner_edit_marks.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_string_report.h"
#include "core/nets/sig_taper.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {

void CheckOne(DDMContext* ctx, plat::Hwnd view, const DDMLRec& rec, int16_t level, int32_t net) {
  // The check takes a list, so the record is wrapped in a list of one; each violating record thus
  // beeps on its own.
  DDMLBlock<1> one;
  one.recs[0] = rec;
  one.head.count = 1;
  if (drcRealTimeCheck(view, DDM_Open_DRCParam(ctx), &one.head, level, net, ctx) == 1)
    plat::MessageBeep(plat::MB_ICONEXCLAMATION);
}

}  // namespace

bool CEditEntryTarget(DDMContext* ctx, const SelectGrpData& e, CEditTarget* out) {
  uint32_t code = 0;
  void* s = SelEntryRecord(ctx, &e, &code);
  if (!s || code != kPageCodeSigString) return false;
  // The fields are filled before the last test, so after a false result the target may be partly
  // set and must not be used.
  out->page = SelEntryPage(ctx, &e);
  out->s = static_cast<SigStringData*>(s);
  out->grp = SelEntryNet(ctx, &e);
  return out->page && out->grp;
}

void CEditSendFree(DDMContext* ctx, plat::Hwnd view, uint32_t wParam, DDMLHead* list) {
  if (!list) return;
  // In the calls here wParam is the page code of what the list shows. The list is gone once this
  // returns, so the caller must not keep it.
  VPT_SendPaint(view, wParam, list);
  MemFree(ctx->owner, list, nullptr);
}

void CEditRedrawPage(DDMContext* ctx, plat::Hwnd view, const CEditTarget& t) {
  CEditSendFree(ctx, view, kPageCodeSigString, DDM_SigPageToDDML(ctx, 0, nullptr, t.grp, t.page, 0));
}

void CEditEraseAround(DDMContext* ctx, plat::Hwnd view, const CEditTarget& t, int32_t c) {
  CEditEraseMarks(t.s, c, true);
  CEditRedrawPage(ctx, view, t);
  CEditEraseMarks(t.s, c, false);
}

void CEditReplaceTaper(DDMContext* ctx, plat::Hwnd view, SigTaper* stored, const SigTaper& changed) {
  // The erasing list has to be built from the old shape, before the assignment below overwrites
  // it; the bit is needed only while that list is made.
  stored->status |= kSigStsHidden;
  DDMLHead* list = DDM_SigTaper2ddml(ctx, stored, nullptr);
  stored->status &= ~kSigStsHidden;
  CEditSendFree(ctx, view, kPageCodeSigTaper, list);
  *stored = changed;
  // The assignment also copied the status of changed, so the hidden bit is cleared again before
  // the new shape is drawn.
  stored->status &= ~kSigStsHidden;
  CEditSendFree(ctx, view, kPageCodeSigTaper, DDM_SigTaper2ddml(ctx, stored, nullptr));
}

void CEditReaimTaper(DDMContext* ctx, plat::Hwnd view, SigTaper* stored, FmtXY far) {
  // The new far end goes into a copy, because the stored taper must still hold the old one when it
  // is erased.
  SigTaper changed = *stored;
  changed.farX = far.x;
  changed.farY = far.y;
  CEditReplaceTaper(ctx, view, stored, changed);
}

void CEditCheckRecords(DDMContext* ctx, plat::Hwnd view, const DDMLHead* list, int32_t from, int32_t to) {
  const int32_t n = DDM_GetDDMLDataNum(list);
  // Both ends are inclusive and are cut to the list: -1 to 1 checks records 0 and 1.
  for (int32_t k = from < 0 ? 0 : from; k <= to && k < n; ++k) {
    const DDMLRec& rec = DDML_Records(list)[k];
    CheckOne(ctx, view, rec, rec.level, rec.fig.lgNet);
  }
}

void CEditCheckSegments(DDMContext* ctx, plat::Hwnd view, const void* string, int32_t from, int32_t to,
                        int16_t level, int32_t net) {
  const int32_t used = StringUsedPoints(string);
  // Segment k needs point k+1 as well, so a string with 4 points in use has segments 0 to 2.
  for (int32_t k = from < 0 ? 0 : from; k <= to && k + 1 < used; ++k) {
    DDMLBlock<3> block;
    if (!DDM_SigPointToDDML(ctx, string, k, &block, net)) continue;
    for (int32_t r = 0; r < block.head.count; ++r) CheckOne(ctx, view, block.recs[r], level, net);
  }
}

void CEditChangedStrings::Touch(const SigStringData* s) {
  if (!s) return;
  // A string already seen keeps its first snapshot; taking a new one would hide the changes made
  // since the first touch.
  for (const Seen& k : seen_)
    if (k.s == s) return;
  const auto* bytes = reinterpret_cast<const char*>(s);
  seen_.push_back({s, std::vector<char>(bytes, bytes + s->length)});
}

void CEditChangedStrings::Report() {
  // The lengths are compared first, so the byte comparison runs only on equal sizes and stays
  // within both records.
  for (const Seen& k : seen_)
    if (k.before.size() != k.s->length || std::memcmp(k.before.data(), k.s, k.before.size()) != 0)
      SigStringReport(kTzmcUpdate, 0, 0, k.s->elementNo, k.s);
  // Emptying the list lets the same object serve another edit with fresh snapshots.
  seen_.clear();
}

void CEditReportTaper(const SigTaper* t) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeSigTaper, 0, 0, t->elementNo, 0, 0, 0, kSigTaperBytes, t);
}
