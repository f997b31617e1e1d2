// The signal-line merge: the routed copper of another design (its signal
// strings, vias and tapers) copied net by net into the open design's nets of
// the same names, placed at the pick point. Parts, shapes, figure data, rats
// and pin references of the other design are not taken over.
//
// A check pass matches every net of the other design before anything is
// stored; the sweeps then take the via-table rows (A), the tapers (B) and the
// strings and vias (C), so a string's point finds its taper's new page.
#include <cstdio>
#include <cstring>

#include "core/base/progress/progress.h"
#include "core/base/records/next_data.h"
#include "core/base/res/string_table.h"
#include "core/concurrent/member_client.h"
#include "core/exchange/merge_frame_internal.h"
#include "core/exchange/merge_read.h"
#include "core/exchange/merge_strings.h"
#include "core/exchange/merge_transfer_strings.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_maintenance.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_renumber.h"
#include "platform/msgbox.h"

namespace {

constexpr uint32_t kPinMergeMark = 0x2;
constexpr uint32_t kSigViaMergeMark = 0x8000;

enum class Sweep { kNets, kTables, kTapers, kStrings };

struct LineRun {
  MergeRun run;
  Sweep sweep = Sweep::kNets;
  bool store = true;     // mode 0: signal data is stored
  int32_t targetNet = 0; // the open design's net of the pages being read
};

// The open design's net for a net of the other design: same number and
// name, else the first of the same name; -1 when none.
int32_t FindNet(DDMContext* ctx, int32_t netNo, const char* name) {
  if (netNo < 0) return -1;
  const int32_t nets = NetListCount(ctx);
  for (int32_t i = 0; i < nets; ++i) {
    const NetGrpData* g = NetListGroup(ctx, i);
    if (g && g->netNo == netNo && std::strncmp(g->netName, name, kNetNameBytes) == 0) return g->netNo;
  }
  for (int32_t i = 0; i < nets; ++i) {
    const NetGrpData* g = NetListGroup(ctx, i);
    if (g && std::strncmp(g->netName, name, kNetNameBytes) == 0) return g->netNo;
  }
  return -1;
}

int32_t MatchPage(const LineRun& r, const void* data) {
  NetGrpData src;
  std::memcpy(&src, data, sizeof src);
  char name[kNetNameBytes + 1] = {};
  std::memcpy(name, src.netName, kNetNameBytes);
  return FindNet(r.run.ctx, src.netNo, name);
}

template <typename Fn>
bool EachRecord(const DataPH* h, const void* data, Fn fn) {
  const uint32_t bytes = MergeDataBytes(h);
  if (bytes < kSigPageFirstRecord) return true;
  auto* begin = const_cast<uint8_t*>(static_cast<const uint8_t*>(data));
  DdmRecordWalk walk(begin + kSigPageFirstRecord, begin + bytes, h->cnt);
  while (const uint8_t* rec = walk.Next())
    if (!fn(rec)) return false;
  return true;
}

bool Tapers(LineRun& r, const DataPH* h, const void* data) {
  if (h->cnt <= 0) return false;
  if (!r.store) return true;
  if (!DDM_GetNetGrpData(r.run.ctx, r.targetNet)) return false;
  DAMPageNo last = MakeDAMPageNo(0, 0);
  const bool ok = EachRecord(h, data, [&](const uint8_t* rec) {
    SigTaper t;
    if (DataLengthWord(rec) < static_cast<int16_t>(sizeof t)) return false;
    std::memcpy(&t, rec, sizeof t);
    if (t.status & kSigStsDeleted) return true;
    MergePlaceTaper(r.run, &t);
    int32_t element = 0;
    TZMC_ReqElementNo(TZMC_GetClient(), &element, 1);
    t.elementNo = element;
    return DDM_RegistorSigTaper(r.run.ctx, &t, r.targetNet, &last) != nullptr;
  });
  return ok && MergeAddPagePair(r.run, kMergeSigTapers, h->pageNo, last);
}

bool Strings(LineRun& r, const DataPH* h, const void* data) {
  if (h->cnt <= 0) return false;
  if (!r.store) return true;
  if (!DDM_GetNetGrpData(r.run.ctx, r.targetNet)) return false;
  return EachRecord(h, data, [&](const uint8_t* rec) {
    if (DataKindWord(rec) != kSigKindString || !MergeRead_StringFits(rec)) return false;
    SigStringData head;
    std::memcpy(&head, rec, sizeof head);
    if (head.status & kSigStsDeleted) return true;
    if (!MergeStringLevelOk(r.run, head.level)) return false;
    return MergeStoreString(r.run, rec, r.targetNet, true);
  });
}

bool Vias(LineRun& r, const DataPH* h, const void* data) {
  if (h->cnt <= 0) return false;
  if (!r.store) return true;
  if (!DDM_GetNetGrpData(r.run.ctx, r.targetNet)) return false;
  return EachRecord(h, data, [&](const uint8_t* rec) {
    SigVia v;
    if (DataLengthWord(rec) < static_cast<int16_t>(sizeof v)) return false;
    std::memcpy(&v, rec, sizeof v);
    if (v.status & kSigStsDeleted) return true;
    const FmtXY p = MergePlace(r.run, v.x, v.y);
    v.x = p.x;
    v.y = p.y;
    v.physNet = -1;
    v.status |= kSigViaMergeMark;
    int32_t element = 0;
    TZMC_ReqElementNo(TZMC_GetClient(), &element, 1);
    v.elementNo = element;
    return DDM_RegistorSigVia(r.run.ctx, &v, r.targetNet, "", "", nullptr) != nullptr;
  });
}

// One page of a pass; false when the page failed.
bool Page(LineRun& r, const DataPH* h, const void* data) {
  switch (r.sweep) {
    case Sweep::kNets:
      return h->dataCode != kPageCodeNetGroup || MatchPage(r, data) >= 0;
    case Sweep::kTables:
      return h->dataCode != 0x2070 || DDM_TPWMarge_ViaTbl(r.run, h, data);
    case Sweep::kTapers:
    case Sweep::kStrings: break;
  }
  if (h->dataCode == kPageCodeNetGroup) {
    r.targetNet = MatchPage(r, data);
    return r.targetNet >= 0;
  }
  if (r.sweep == Sweep::kTapers) return h->dataCode != kPageCodeSigTaper || Tapers(r, h, data);
  if (h->dataCode == kPageCodeSigString) return Strings(r, h, data);
  if (h->dataCode == kPageCodeSigVia) return Vias(r, h, data);
  return true;
}

int PageFn(void* user, const MergePage& page) {
  LineRun& r = *static_cast<LineRun*>(user);
  const uint32_t code = DAM_GetDamCode(r.run.source->dir[page.entry].rootPage);
  const bool tables = r.sweep == Sweep::kTables;
  if (code == kDamRoot12 || code == kDamRoot13) return 0;
  if (code == kMergeGroupTables) {
    if (!tables) return 0;
  } else if (code == kMergeGroupBoard || code == kMergeGroupShapes) {
    if (tables) return 0;
  } else {
    MergeShowBroken(r.run);
    return 1;
  }
  if (!MergePageFits(r.run, page.header, page.data)) {
    MergeShowBroken(r.run);
    return 1;
  }
  return Page(r, page.header, page.data) ? 0 : 1;
}

bool RunSweep(LineRun& r, ProgressPort* progress, Sweep sweep) {
  r.sweep = sweep;
  r.targetNet = -1;
  MergePassesEnabled(r.run.info) = 1;
  return MergeSource_Walk(r.run.owner, r.run.caption, r.run.source, progress, PageFn, &r) == 0;
}

int Merge(LineRun& r, ProgressPort* progress) {
  DDMContext* ctx = r.run.ctx;
  const bool definedVias = DDM_GetDefViaUse(ctx) != 0;
  if (MergeSource_Check(r.run.owner, r.run.caption, r.run.source) != 0) return 0;
  // The nets are matched before the marks of an earlier merge go: a refused
  // merge leaves the open design as it was.
  if (!RunSweep(r, progress, Sweep::kNets)) {
    plat::MessageBox(nullptr, QNT_LoadString(kStrMergeNetsDiffer), QNT_LoadString(kStrMergeSignalLineCaption),
                     plat::MB_OK);
    return 0;
  }
  DDM_QnPinStatusClear(ctx, kPinMergeMark);
  DDM_SigViaStatusClear(ctx, kSigViaMergeMark);
  for (Sweep s : {Sweep::kTables, Sweep::kTapers, Sweep::kStrings})
    if (!RunSweep(r, progress, s)) return 0;
  if (!r.store) return 1;
  DDM_PinLgnetUpdate_PinRef(ctx);
  if (definedVias && !DDM_TPWMarge_DefViaCheck(ctx, r.run.owner, r.run.info, kPinMergeMark, kSigViaMergeMark,
                                               r.run.pickX, r.run.pickY))
    return 0;
  DDM_SpIn_PinUpdate(ctx);
  return 1;
}

}  // namespace

int MergeSignalLines(plat::Hwnd owner, DDMContext* ctx, EditSink& sink, const EnvPathFile* other, int32_t x,
                     int32_t y, const TpwMergeOptions* options, TpwMergeInfo* info, const char* caption,
                     ProgressPort* progress, int mode) {
  if (!ctx || !other || !options || !info) return 0;
  LineRun r;
  r.run.owner = owner;
  r.run.ctx = ctx;
  r.run.sink = &sink;
  r.run.dam = DDM_GetDamHandle(ctx);
  r.run.info = info;
  r.run.caption = caption ? caption : "";
  r.run.pickX = x;
  r.run.pickY = y;
  r.run.optionWord = static_cast<PlaceFlags>(options->angleMirror.load(std::memory_order_relaxed));
  r.run.mode = kMergeAsIs;
  r.store = mode == 0;
  MergeIndexLists(r.run);

  PROGRESS_Send(progress, WM_DOING_SETTEXT, 0, reinterpret_cast<intptr_t>(QNT_LoadString(kIdsMergeChecking)));
  MergeSource source;
  if (!MergeSource_Open(owner, other, r.run.caption, &source)) return 0;
  r.run.source = &source;
  const int merged = Merge(r, progress);
  MergeSource_Close(&source);
  return merged;
}
