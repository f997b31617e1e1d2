// Moving a chain's inner part to another net (see the header).
//
// NOTES ON THE DESIGN
// (1) The re-creation is all or nothing: every inner record is looked up
//     before the first one is made, and a store that fails takes back what
//     was made (deleted bit, delete report), so the caller deletes the old
//     chain only after a full re-creation.
// (2) What was made is found again by its element number, never by
//     address: registering the next record may grow and move the page.
#include "core/editops/sig_net_change.h"

#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_via.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {

constexpr char kCaption[] = "SigNetChangeRemake";

const SelectGrp* Group(const SelectObj* sel) {
  return sel && sel->grpNum > 0 && sel->grp[0] ? sel->grp[0] : nullptr;
}

// The feature of one point, or the code as it was.
int PointFeature(const SigPoint* p, int code) {
  if (!p) return code;
  if (p->furtherMarks & (kSigPtTaperOnStartingSeg | kSigPtTaperOnEndingSeg)) return kNetChangeArcTaper;
  if (p->taperPage != 0) return kNetChangeTaper;
  if (p->marks & kSigPtMarkJoin) return kNetChangeChamfer;
  if (p->kind == kSigPointFillet) return kNetChangeFillet;
  return code;
}

// A record made in the new net: its page code and element number.
struct Made {
  uint32_t code;
  int32_t elementNo;
};

// Takes back what was made: each record found again in the new net's pages
// by its element number, marked deleted and the deletion reported.
void TakeBack(DDMContext* ctx, EditSink& sink, int32_t net, const std::vector<Made>& made) {
  NetGrpData* grp = NetGrpFind(ctx, net);
  if (!grp) return;
  auto wanted = [&](uint32_t code, int32_t elementNo) {
    for (const Made& m : made)
      if (m.code == code && m.elementNo == elementNo) return true;
    return false;
  };
  for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
    if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeRats)) {
      for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
        auto* rec = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r));
        if (!rec || rec->kind != kSigKindRats) break;
        if ((rec->status & kSigStsDeleted) || !wanted(kPageCodeRats, rec->elementNo)) continue;
        rec->status |= kSigStsDeleted;
        sink.Deleted({kPageCodeRats, 0, net, rec->elementNo, 0, 0, 0, sizeof *rec, rec});
      }
    } else if (void* vias = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia)) {
      for (int32_t r = 0, n = SigPageCount(ctx, vias); r < n; ++r) {
        auto* rec = static_cast<SigVia*>(SigFixedSlot(vias, kSigViaBytes, r));
        if (!rec || rec->kind != kSigKindVia) break;
        if ((rec->status & kSigStsDeleted) || !wanted(kPageCodeSigVia, rec->elementNo)) continue;
        rec->status |= kSigStsDeleted;
        sink.Deleted({kPageCodeSigVia, 0, net, rec->elementNo, 0, 0, 0, sizeof *rec, rec});
      }
    } else if (void* strings = NetGrpDataPage(ctx, grp, i, kPageCodeSigString)) {
      for (int32_t r = 0; auto* rec = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, strings, r)); ++r) {
        if (rec->kind != kSigKindString || (rec->status & kSigStsDeleted) ||
            !wanted(kPageCodeSigString, rec->elementNo))
          continue;
        rec->status |= kSigStsDeleted;
        sink.Deleted({kPageCodeSigString, 0, net, rec->elementNo, 0, 0, 0, SigStringBytes(rec->capacity), rec});
      }
    }
  }
}

int32_t NewElementNo() {
  int32_t n = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &n, 1);
  return n;
}

}  // namespace

int SigNetChangeCheckChain(DDMContext* ctx, int countAll, const SelectObj* chain, int32_t* lines, int32_t* vias,
                           int32_t* rats) {
  int32_t nLines = 0, nVias = 0, nRats = 0;
  auto out = [&] {
    if (lines) *lines = nLines;
    if (vias) *vias = nVias;
    if (rats) *rats = nRats;
  };
  const SelectGrp* g = Group(chain);
  int code = kNetChangeNoFeature;
  for (int32_t i = 0; g && i < g->count; ++i) {
    const SelectGrpData& e = g->data[i];
    if (!SelEntryPage(ctx, &e)) {
      out();
      return 0;
    }
    uint32_t pageCode = 0;
    void* rec = SelEntryRecord(ctx, &e, &pageCode);
    const bool counted = countAll == 1 || (i > 0 && i + 1 < g->count);
    if (pageCode == kPageCodeSigVia) {
      nVias += counted ? 1 : 0;
    } else if (pageCode == kPageCodeRats) {
      nRats += counted ? 1 : 0;
    } else if (pageCode == kPageCodeSigString && rec) {
      nLines += counted ? 1 : 0;
      code = PointFeature(StringPointAt(rec, e.pointIndex + 1), code);
      if (e.pointIndex == 0) code = PointFeature(StringPointAt(rec, 0), code);
    }
  }
  out();
  return code;
}

int SigNetChangeRemake(DDMContext* ctx, EditSink& sink, const SelectObj* chain, SelectObj* inner, int32_t newNet,
                       SigPoint* points) {
  (void)inner;
  struct FreePoints {
    SigPoint* p;
    ~FreePoints() {
      if (p) MemFree(nullptr, p, kCaption);
    }
  } freePoints{points};

  const SelectGrp* g = Group(chain);
  const NetGrpData* target = DDM_GetNetGrpData(ctx, newNet);
  if (!g || !target) return 0;
  // Every inner record is there before anything is made.
  for (int32_t i = 1; i + 1 < g->count; ++i) {
    uint32_t code = 0;
    if (!SelEntryPage(ctx, &g->data[i]) || !SelEntryRecord(ctx, &g->data[i], &code)) return 0;
  }
  const int16_t ratsLevel = target->ratsLevel;
  const int32_t ratsLineNo = target->ratsLineNo;
  char name[sizeof target->netName + 1] = {}, name2[sizeof target->secondName + 1] = {};
  std::memcpy(name, target->netName, sizeof target->netName);
  std::memcpy(name2, target->secondName, sizeof target->secondName);

  std::vector<Made> made;
  auto fail = [&] {
    TakeBack(ctx, sink, newNet, made);
    return 0;
  };
  // Rats and segments first.
  for (int32_t i = 1; i + 1 < g->count; ++i) {
    uint32_t code = 0;
    void* rec = SelEntryRecord(ctx, &g->data[i], &code);
    if (code == kPageCodeRats) {
      const Rats old = *static_cast<const Rats*>(rec);
      Rats r{};
      DDM_MakeFmtRats(ctx, ratsLevel, ratsLineNo, old.x1, old.y1, old.x2, old.y2, 0, 0, &r);
      r.elementNo = NewElementNo();
      if (DDM_RegistorRats(ctx, &r, newNet, name, name2) <= 0) return fail();
      made.push_back({kPageCodeRats, r.elementNo});
      sink.Added({kPageCodeRats, 0, newNet, r.elementNo, 0, 0, 0, sizeof r, &r});
    } else if (code == kPageCodeSigString) {
      const auto* s = static_cast<const SigStringData*>(rec);
      const SigPoint* a = StringPointAt(rec, g->data[i].pointIndex + 1);
      const SigPoint* b = StringPointAt(rec, g->data[i].pointIndex);
      if (!a || !b) return fail();
      const FmtXY ends[2] = {{a->x, a->y}, {b->x, b->y}};
      const int32_t lineNo = s->lineNo;
      const int16_t level = s->level;
      std::vector<char> buf(size_t(SigStringBytes(2)));
      DDM_MakeFmtSigLine(ctx, lineNo, level, -1, 0, 2, 2, ends, buf.data());
      const auto* fresh = reinterpret_cast<const SigStringData*>(buf.data());
      DAMPageNo page{};
      if (DDM_RegistorSigLine2(ctx, buf.data(), newNet, name, name2, &page) < 0) return fail();
      made.push_back({kPageCodeSigString, fresh->elementNo});
      sink.Added({kPageCodeSigString, 0, newNet, fresh->elementNo, 0, 0, 0, SigStringBytes(2), buf.data()});
    }
  }
  // Then the vias.
  for (int32_t i = 1; i + 1 < g->count; ++i) {
    uint32_t code = 0;
    void* rec = SelEntryRecord(ctx, &g->data[i], &code);
    if (code != kPageCodeSigVia) continue;
    SigVia v = *static_cast<const SigVia*>(rec);
    v.status &= ~kSigStsHidden;
    v.elementNo = NewElementNo();
    if (!DDM_RegistorSigVia(ctx, &v, newNet, name, name2, nullptr)) return fail();
    made.push_back({kPageCodeSigVia, v.elementNo});
    sink.Added({kPageCodeSigVia, 0, newNet, v.elementNo, 0, 0, 0, sizeof v, &v});
  }
  return 1;
}
