// Defined vias after a merge: the merged pin figures and signal vias that
// carry a generated via-table row of the other design (1024 and up) take the
// number of the equivalent row of the open design, made when missing. A merge
// whose vias cannot be matched is refused with one message per defined via.
// The pins of the part a merge as one part places get their numbers here too.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/geometry/rotation.h"
#include "core/base/res/string_table.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/exchange/merge_frame_internal.h"
#include "core/exchange/merge_strings.h"
#include "core/exchange/merge_transfer_strings.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"
#include "platform/msgbox.h"

namespace {

// Numbers below this are left alone by both scans and by the part's pins; only those from here up
// are looked up in the other design's via table.
constexpr int32_t kFirstGeneratedRow = 1024;
constexpr uint32_t kPinMirrored = 0x8000;

// One via that got no number. defVia holds the defined via of its row, or the row number itself
// when the row is not in the list.
struct Failure {
  int32_t defVia;
  FmtXY at;
};

// Null means the row is not there. The result must be copied out before its fields are read, as
// RowDefVia does.
const QNViaTblRec* Row(const TpwMergeInfo* info, int32_t viaNo) {
  return static_cast<const QNViaTblRec*>(
      DDM_TPWMarge_GetGenViaRow(const_cast<TpwMergeInfo*>(info)->buffers[kMergeGenVias], viaNo));
}

int32_t RowDefVia(const QNViaTblRec* row) {
  if (!row) return 0;
  QNViaTblRec r;
  std::memcpy(&r, row, sizeof r);  // the list's rows are not aligned
  return r.defViaNo;
}

// Reads a field at a byte offset of a raw pin record. The copy avoids any alignment demand, but T
// must have exactly the width of the stored field.
template <typename T>
T Get(const char* rec, size_t at) {
  T v;
  std::memcpy(&v, rec + at, sizeof v);
  return v;
}
template <typename T>
void Put(char* rec, size_t at, T v) {
  std::memcpy(rec + at, &v, sizeof v);
}

// The number of the open design for a generated row of the other design, or
// 0 after noting the failure.
int32_t NewNumber(DDMContext* ctx, const TpwMergeInfo* info, int32_t viaNo, int32_t through, FmtXY at,
                  int32_t net, std::vector<Failure>& failures) {
  const QNViaTblRec* row = Row(info, viaNo);
  // A missing row and a row without an equivalent both end as 0, so the caller sees one kind of
  // failure.
  const int32_t n = row ? DDM_Tdv_GetNewViaNo_ViaTbl(ctx, row, through, at.x, at.y, net) : 0;
  if (n >= 1) return n;
  failures.push_back({row ? RowDefVia(row) : viaNo, at});
  return 0;
}

// Pins of one name share the net of the first that has one.
void ShareNets(DDMContext* ctx, void* page, uint32_t pinMark) {
  const int32_t n = PinRecCount(ctx, page);
  // Each pair is read afresh, so a net found late still spreads. With nets -1, 7, -1 under one
  // name, the first pair gives pin 0 net 7, and the next pair hands 7 on to pin 2.
  for (int32_t k = 0; k + 1 < n; ++k) {
    char* a = PinRecAt(ctx, page, k);
    if (!a) return;
    const uint32_t status = Get<uint32_t>(a, kPinRecStatus);
    if ((status & kPinRecDeleted) || !(status & pinMark)) continue;
    for (int32_t l = k + 1; l < n; ++l) {
      char* b = PinRecAt(ctx, page, l);
      if (!b || std::strncmp(a + kPinRecName, b + kPinRecName, 14) != 0) continue;
      const int32_t na = Get<int32_t>(a, kPinRecLogNet), nb = Get<int32_t>(b, kPinRecLogNet);
      // Only a negative net counts as missing and only a positive one is passed on; net 0 is
      // neither filled in nor spread.
      if (nb < 0 && na > 0) Put(b, kPinRecLogNet, na);
      if (nb > 0 && na < 0) Put(a, kPinRecLogNet, nb);
    }
  }
}

void PinScan(DDMContext* ctx, const TpwMergeInfo* info, uint32_t pinMark, std::vector<Failure>& failures) {
  for (int32_t p = 0, parts = SymPartCount(ctx); p < parts; ++p) {
    SymPlace* part = SymPartAt(ctx, p);
    if (!part) continue;
    ForEachPartPage(ctx, part, kPageCodeSymPinRec, [&](void* page) {
      if (PinRecCount(ctx, page) <= 0) return;
      // Must come before the numbering below, because the pin's net is one of the values NewNumber
      // searches with.
      ShareNets(ctx, page, pinMark);
      void* pinPage = DDM_GetSymPinPage_QnPinPage(ctx, page);
      for (int32_t i = 0, n = PinRecCount(ctx, page); i < n; ++i) {
        char* rec = PinRecAt(ctx, page, i);
        if (!rec) break;
        const uint32_t status = Get<uint32_t>(rec, kPinRecStatus);
        const int32_t viaNo = Get<int32_t>(rec, kPinRecViaNo);
        if ((status & kPinRecDeleted) || !(status & pinMark) || viaNo < kFirstGeneratedRow) continue;
        const FmtXY at{Get<int32_t>(rec, kPinRecX), Get<int32_t>(rec, kPinRecY)};
        int32_t number = NewNumber(ctx, info, viaNo, 1, at, Get<int32_t>(rec, kPinRecLogNet), failures);
        // The failure is already noted; 1 only keeps a row number of the other design from staying
        // in the record.
        if (number < 1) number = 1;
        Put(rec, kPinRecViaNo, number);
        // The number is held twice, in the pin record and in the pin with the same index on the
        // pin page, and both have to agree.
        if (pinPage)
          if (SymPin* pin = DDM_GetSymPinAdr_QnPin(ctx, page, i, pinPage)) pin->viaNo = number;
      }
    });
  }
}

void ViaScan(DDMContext* ctx, const TpwMergeInfo* info, uint32_t viaMark, std::vector<Failure>& failures) {
  for (int32_t g = 0, nets = NetListCount(ctx); g < nets; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp) continue;
    // Kept apart from the group, whose pointer is replaced after each page.
    const int32_t netNo = grp->netNo;
    for (int32_t i = 0; i < NetGrpListRoom(grp); ++i) {
      void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia);
      if (!page) continue;
      for (int32_t k = 0, n = SigPageCount(ctx, page); k < n; ++k) {
        auto* v = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, k));
        if (!v) break;
        if ((v->status & kSigStsDeleted) || !(v->status & viaMark) || v->viaNo < kFirstGeneratedRow) continue;
        const int32_t number = NewNumber(ctx, info, v->viaNo, 0, {v->x, v->y}, netNo, failures);
        v->viaNo = number < 1 ? 1 : number;
        // The new number may again be 1024 or more, so clearing the mark is what keeps a converted
        // via from being converted a second time.
        v->status &= ~viaMark;
      }
      // The group is fetched again by its index before its next page is read. If it is gone, only
      // this net ends and the outer loop goes on.
      grp = NetListGroup(ctx, g);
      if (!grp) break;
    }
  }
}

}  // namespace

// Returns 1 when each generated number found its match, and 0 on a failure or a null ctx or info.
// The records are changed as the scans run, so after a refusal the matched vias already carry new
// numbers and the others carry 1.
int DDM_TPWMarge_DefViaCheck(DDMContext* ctx, plat::Hwnd owner, TpwMergeInfo* info, uint32_t pinMark,
                             uint32_t viaMark, int32_t pickX, int32_t pickY) {
  if (!ctx || !info) return 0;
  std::vector<Failure> failures;
  // Both scans finish before the result is looked at, so the user hears of pins and signal vias in
  // one go.
  PinScan(ctx, info, pinMark, failures);
  ViaScan(ctx, info, viaMark, failures);
  if (failures.empty()) return 1;
  // The exchange sort: the first of equal numbers keeps the position it
  // would have had.
  for (size_t i = 0; i + 1 < failures.size(); ++i)
    for (size_t j = i + 1; j < failures.size(); ++j)
      if (failures[j].defVia < failures[i].defVia) std::swap(failures[i], failures[j]);
  // Equal numbers now stand side by side, so a look at the previous entry is enough to skip
  // repeats: 3, 3, 7 gives two messages.
  for (size_t i = 0; i < failures.size(); ++i) {
    if (i > 0 && failures[i].defVia == failures[i - 1].defVia) continue;
    char text[512];
    // The position is shown in millimetres from the pick point. The subtraction is done in double,
    // so far apart coordinates cannot overflow.
    std::snprintf(text, sizeof text, QNT_LoadString(kStrMergeDefViaDiffers), static_cast<long>(failures[i].defVia),
                  (double(failures[i].at.x) - pickX) / kUnitsPerMm, (double(failures[i].at.y) - pickY) / kUnitsPerMm);
    plat::MessageBox(owner, text, QNT_LoadString(kIdsMergeCaption), plat::MB_OK);
  }
  return 0;
}

// Builds the pin page of the placed part, one pin for each via figure of the shape and in the same
// order. Null means a page could not be had or the pins did not fit.
DataPH* DDM_TPWMarge_PartSymPin(MergeRun& run, DataPH* part, DataPH* shape) {
  if (!part || !shape) return nullptr;
  const DAMPageNo partNo = part->pageNo;
  DataPH* vias = PDP_GetShapeUseViaData(shape);
  if (!vias) return nullptr;
  const DAMPageNo viasNo = vias->pageNo;
  const int32_t n = FigPageRecordCount(vias, sizeof(QNFigRec));
  DataPH* pins = PDP_AllocNewDataArea_Pin(part->key[3].value, n);
  // Pointers taken before the allocation are not used after it; the pages are fetched again by
  // number.
  vias = dAM_GetPage(run.dam, viasNo);
  part = dAM_GetPage(run.dam, partNo);
  if (!pins || !vias || !part) return nullptr;
  const bool definedVias = DDM_GetDefViaUse(run.ctx) != 0;
  const PlaceFlags word = run.optionWord;
  for (int32_t i = 0; i < n; ++i) {
    QNFigRec r = PdpRecords<QNFigRec>(vias)[i];
    if (word & kPlaceMirrorX) r.status |= kPinMirrored;
    // The shape's points count from its own origin, so they are turned about zero first and moved
    // to the pick point afterwards. The other order would swing the pick point as well.
    const FmtXY q = MrrAndRotAtGenten(r.p.pos.x, r.p.pos.y, word);
    const FmtXY p = PointOffset(q.x, q.y, run.pickX, run.pickY);
    r.p.pos = {p.x, p.y};
    // Only the low 16 bits are the via number: 0x00010401 gives 1025, which is a generated row.
    int32_t number = static_cast<int32_t>(static_cast<uint32_t>(r.tableNo) & 0xFFFF);
    if (definedVias && number >= kFirstGeneratedRow) {
      if (const QNViaTblRec* row = Row(run.info, number)) {
        const int32_t d = RowDefVia(row);
        // A row that names no defined via falls back to 1, as does one for which no row can be
        // made. A number without a row in the list stays as it is.
        number = d < 1 ? 1 : DDM_Tdv_MakeViaTblRec(run.ctx, d, row);
        if (number < 1) number = 1;
      }
    }
    r.tableNo = number;
    TVT_SetRatsLevelFlash(run.ctx, number);
    // The room is checked with the record about to be added and without the page header, before
    // anything is written.
    if (uint64_t(pins->cnt + 1) * sizeof r > pins->pageSize - uint64_t{kDataPHBytes}) return nullptr;
    PdpRecords<QNFigRec>(pins)[pins->cnt++] = r;
    vias = dAM_GetPage(run.dam, viasNo);
    if (!vias) return nullptr;
  }
  return pins;
}
