// Rats replacing removed copper (see the header).
#include "core/editops/sig_del_box.h"

#include "core/concurrent/member_client.h"
#include "core/nets/net_group_display.h"
#include "core/nets/rats.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats_flash.h"
#include "core/nets/sig_del_box_rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_via.h"
#include "core/select/net_sel_netno.h"
#include "core/nets/sel_data_fields.h"

namespace {

// The net number and names come from entry 0 of the selection's group 0, and its lgpin serves both
// ends of the new rats. The element number is requested before registering, so the stored record
// and the reported one carry the same number.
int AppendRats(DDMContext* ctx, EditSink& sink, plat::Hwnd view, const SelectObj* sel, int32_t x1, int32_t y1,
               int32_t x2, int32_t y2, int16_t level, int32_t lineNo, int32_t aperture, uint32_t mark) {
  int32_t net = -1, word = -1;
  char name[kNetNameBytes] = {}, name2[kNetNameBytes] = {};
  DDM_NetSelDataNetno(ctx, sel, 0, 0, &net, &word, name, name2);
  const int32_t physNet = DDM_Get_SelDataLgpin(ctx, sel, 0, 0);
  Rats r{};
  DDM_MakeFmtRats(ctx, level, lineNo, x1, y1, x2, y2, physNet, physNet, &r);
  r.status |= mark;
  TZMC_ReqElementNo(TZMC_GetClient(), &r.elementNo, 1);
  if (DDM_RegistorRats(ctx, &r, net, name, name2) > 0) {
    sink.Added({kPageCodeRats, 0, net, 0, 0, 0, 0, sizeof r, &r});
    DDM_DspNetGrpData(ctx, view, &r, -1, 0, 0);
  }
  // Both ends are updated whether or not the rats could be registered.
  DDM_SetRatsLevelFlash(ctx, net, x1, y1, level, aperture);
  DDM_SetRatsLevelFlash(ctx, net, x2, y2, level, aperture);
  return 1;
}

// The page code is checked as well as the page, so a number that now leads to another kind of page
// gives null and ends the caller's walk.
NetGrpData* GroupAt(DDMContext* ctx, DAMPageNo no) {
  void* page = DAM_GetPage(ctx->dam, no);
  return page && DAM_GetPageCode(page) == kPageCodeNetGroup ? static_cast<NetGrpData*>(page) : nullptr;
}

void* PageOf(DDMContext* ctx, DAMPageNo no, uint32_t code) {
  void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
  return page && DAM_GetPageCode(page) == code ? page : nullptr;
}

// The marked vias of a via page deleted and reported.
void DeleteMarkedVias(DDMContext* ctx, EditSink& sink, void* page) {
  for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
    auto* v = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r));
    // The first slot of another kind ends the page's walk, even below the count.
    if (!v || v->kind != kSigKindVia) break;
    // Skipping vias already deleted keeps a deletion from being reported twice.
    if ((v->status & kSigStsDeleted) || !(v->status & kRatsBoxMark)) continue;
    v->status |= kSigStsDeleted;
    sink.Deleted({kPageCodeSigVia, 0, 0, v->elementNo, 0, 0, 0, sizeof *v, v});
  }
}

// Calls each(net page, data page, its code) for every data page of the net
// group, the group looked up afresh each time (storing may move it).
template <typename Each>
void ForEachGroupPage(DDMContext* ctx, DAMPageNo grpNo, Each each) {
  // The count is read again each round, so a page added at the end of the list during the walk is
  // visited too: with 3 pages, one added by the first call is reached at i = 3. An empty entry is
  // passed over without ending the walk.
  for (int32_t i = 0;; ++i) {
    NetGrpData* grp = GroupAt(ctx, grpNo);
    if (!grp || i >= grp->count || i >= NetGrpListRoom(grp)) return;
    const DAMPageNo no = NetGrpPageAt(grp, i);
    if (void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no)) each(no, DAM_GetPageCode(page));
  }
}

// The box delete of one group: its marked rats first, then its marked
// strings and vias.
void DeleteMarkedOfGroup(DDMContext* ctx, EditSink& sink, plat::Hwnd view, int ratsMode, int32_t aperture,
                         NetGrpData* grp) {
  // The page number, level and line are taken out before the first walk because grp may no longer
  // be valid once a callback has stored something. The walks use only these copies.
  const DAMPageNo grpNo = DAM_GetPageNo(ctx->dam, grp);
  const int16_t ratsLevel = grp->ratsLevel;
  const int32_t ratsLineNo = grp->ratsLineNo;
  ForEachGroupPage(ctx, grpNo, [&](DAMPageNo no, uint32_t code) {
    if (code == kPageCodeRats)
      dDM_SigDelBox_ChangeRats_Rats(ctx, sink, view, grpNo, no, ratsMode, ratsLevel, ratsLineNo, aperture);
  });
  // This second walk starts when the rats walk is complete and ignores rats pages, so rats stored
  // while it runs are not examined again.
  ForEachGroupPage(ctx, grpNo, [&](DAMPageNo no, uint32_t code) {
    if (code == kPageCodeSigString)
      dDM_SigDelBox_ChangeRats_SigLine(ctx, sink, view, grpNo, no, ratsMode, ratsLevel, ratsLineNo, aperture);
    else if (code == kPageCodeSigVia)
      DeleteMarkedVias(ctx, sink, PageOf(ctx, no, kPageCodeSigVia));
  });
}

}  // namespace

// Gives 0 when the net page or the rats page is not there, and 1 once the page was walked, even if
// no rats carried the mark.
int dDM_SigDelBox_ChangeRats_Rats(DDMContext* ctx, EditSink& sink, plat::Hwnd view, DAMPageNo netPage,
                                  DAMPageNo ratsPage, int ratsMode, int16_t ratsLevel, int32_t ratsLineNo,
                                  int32_t aperture) {
  void* page = ctx && GroupAt(ctx, netPage) ? PageOf(ctx, ratsPage, kPageCodeRats) : nullptr;
  if (!page) return 0;
  // Replacing needs a mode, a level and a line: mode 1 with level 0 still deletes the marked rats
  // but only updates the flashes at their ends.
  const bool replace = ratsMode != 0 && ratsLevel > 0 && ratsLineNo > 0;
  // Only the rats the page held on entry: those stored into it here are new.
  for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
    // The page is fetched anew each round because an append in the previous round may have moved
    // it.
    page = PageOf(ctx, ratsPage, kPageCodeRats);
    auto* rec = page ? static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r)) : nullptr;
    if (!rec || rec->kind != kSigKindRats) break;
    if ((rec->status & kSigStsDeleted) || !(rec->status & kRatsBoxMark)) continue;
    // The assignment drops the box mark and all other status bits, whereas a via keeps its bits
    // beside the deleted one.
    rec->status = kSigStsDeleted;
    sink.Deleted({kPageCodeRats, 0, 0, rec->elementNo, 0, 0, 0, sizeof *rec, rec});
    // The copy is needed because the append may move the page that rec points into; the code below
    // reads only old.
    const Rats old = *rec;
    if (replace) {
      DDM_SigDelBox_RatsAppend(ctx, view, netPage, old.lgpin, old.x1, old.y1, old.x2, old.y2, ratsLevel, ratsLineNo,
                               aperture, old.level);
    } else if (NetGrpData* grp = GroupAt(ctx, netPage)) {
      // The group is looked up by page number to get the net, since no new rats will do the work
      // at these two ends.
      const int32_t net = grp->netNo;
      DDM_SetRatsLevelFlash(ctx, net, old.x1, old.y1, ratsLevel, aperture);
      DDM_SetRatsLevelFlash(ctx, net, old.x2, old.y2, ratsLevel, aperture);
    }
  }
  return 1;
}

int DDM_SigDataDelete_Box(DDMContext* ctx, EditSink& sink, plat::Hwnd view, int ratsMode, int32_t aperture) {
  for (int32_t g = 0; g < NetListCount(ctx); ++g)
    if (NetGrpData* grp = NetListGroup(ctx, g)) DeleteMarkedOfGroup(ctx, sink, view, ratsMode, aperture, grp);
  return 1;
}

// Handles only the listed net positions. One at or past the present count is skipped: with 5 nets,
// the list 1, 7, 3 processes 1 and 3.
int SigDataDeleteBoxAt(DDMContext* ctx, EditSink& sink, plat::Hwnd view, int ratsMode, int32_t aperture,
                       const std::vector<int32_t>& at) {
  for (int32_t g : at)
    if (NetGrpData* grp = g < NetListCount(ctx) ? NetListGroup(ctx, g) : nullptr)
      DeleteMarkedOfGroup(ctx, sink, view, ratsMode, aperture, grp);
  return 1;
}

// The mark is the only difference from the route change variant below; it is set before
// registering, so it is stored and reported with the rats.
int DDM_SigDelete_RatsAppend(DDMContext* ctx, EditSink& sink, plat::Hwnd view, const SelectObj* sel, int32_t x1,
                             int32_t y1, int32_t x2, int32_t y2, int16_t level, int32_t lineNo, int32_t aperture) {
  return AppendRats(ctx, sink, view, sel, x1, y1, x2, y2, level, lineNo, aperture, kRatsByDelete);
}

int DDM_SigRouteChange_RatsAppend(DDMContext* ctx, EditSink& sink, plat::Hwnd view, const SelectObj* sel,
                                  int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t level, int32_t lineNo,
                                  int32_t aperture) {
  return AppendRats(ctx, sink, view, sel, x1, y1, x2, y2, level, lineNo, aperture, kRatsByRouteChange);
}
