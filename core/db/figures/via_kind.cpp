// The via and pin kind: the PDV class page and the common settings page, the
// pin height, the largest pad of a via row and the use checks of via and pin
// numbers over figure vias, the pins of placed parts and signal vias.
//
// NOTES ON THE DESIGN
//
// (1) The use checks read pages that came from design files: every list
//     count and record length is bounded by its page, and a walk stops at
//     the first record that does not fit.
// (2) The first hit ends a check; deleted records never count.
#include "core/db/figures/via_kind.h"

#include <algorithm>
#include <cstring>

#include "core/db/figures/class_page.h"
#include "core/db/figures/figure_internal.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/tables/aperture_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_record_walk_internal.h"
#include "core/tables/via_table.h"
#include "core/db/store/design_session.h"

namespace {


constexpr uint32_t kPageCodeNetGroup = 0x3030;
constexpr uint32_t kPageCodeSigVias = 0xA5040;
constexpr size_t kNetGroupCountAt = 110;
constexpr size_t kNetGroupPagesAt = 120;
constexpr size_t kVarRecordsAt = 16;  // after the head of a page of variable-length records
constexpr uint32_t kPageCodePlacedPart = 0x3000;
constexpr size_t kPartPageCountAt = 192;  // the part's page list: count, then page numbers
constexpr size_t kPartPagesAt = 196;

void PdvDefaults(DDMContext*, void* data) {
  PdvClass c{};
  c.first = 1;
  c.name[0] = '*';
  c.value12 = 1;
  c.value14 = 1;
  c.value16 = 254000;
  c.value20 = 1;
  c.pinHeight = 100000;
  std::memcpy(data, &c, sizeof c);
}

void PdsDefaults(DDMContext*, void* data) {
  PdsCommon c{};
  for (auto& v : c.value2602) v = 25;
  for (auto& v : c.value2612) v = 1;
  c.value2628 = 129;
  c.value4194 = 1;
  std::memcpy(data, &c, sizeof c);
}

// 1 when hit(record) answers true for a live figure via of the design.
template <typename Hit>
int AnyFigureVia(DDMContext* ctx, Hit hit) {
  bool found = false;
  if (!ctx) return 0;
  TBL_ForEachLevelRecord(ctx, kPageCodeFigViaPage, sizeof(QNFigRec), [&](DataPH*, char* rec) {
    QNFigRec r;
    std::memcpy(&r, rec, sizeof r);
    if (!found && !FigIsDeleted(r) && hit(r)) found = true;
  });
  return found ? 1 : 0;
}

// Calls hit(page) for every page of 'code' listed in the list at countAt and
// pagesAt of every page in root list 'list' with code 'ownerCode', until it
// answers true.
template <typename Hit>
int AnyListedPage(DDMContext* ctx, int list, uint32_t ownerCode, size_t countAt, size_t pagesAt, uint32_t code,
                  Hit hit) {
  PCBInfData* root = ctx ? DDM_Open_PCBInfData(ctx) : nullptr;
  if (!root) return 0;
  for (int32_t oi = 0; oi < root->lists[list].count; ++oi) {
    DataPH* owner = dAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, list, oi));
    if (!owner || owner->dataCode != ownerCode || owner->pageSize < kDataPHBytes + pagesAt) continue;
    const void* od = DAM_GetPageData(owner);
    int64_t room = (int64_t{owner->pageSize} - kDataPHBytes - int64_t(pagesAt)) / 4;
    int64_t count = std::clamp<int64_t>(RecGet<int32_t>(od, countAt), 0, room);
    for (int64_t i = 0; i < count; ++i) {
      DataPH* h = dAM_GetPage(ctx->dam, RecGet<DAMPageNo>(od, pagesAt + size_t(i) * 4));
      if (h && h->dataCode == code && hit(h)) return 1;
    }
  }
  return 0;
}

// 1 when a live signal via of the signal-via page uses the via number.
int SigViaPageUses(const DataPH* h, int32_t viaNo) {
  const auto* d = static_cast<const char*>(DAM_GetPageData(h));
  size_t end = h->pageSize - kDataPHBytes;
  for (size_t at = kVarRecordsAt; at + 12 <= end;) {
    auto length = RecGet<uint16_t>(d, at);
    if (RecGet<uint16_t>(d, at + 2) == 0xFFFF || length < 4 || at + length > end) break;
    if (length >= 12 && !(RecGet<uint32_t>(d, at + 4) & 1) && RecGet<int32_t>(d, at + 8) == viaNo) return 1;
    at += length;
  }
  return 0;
}

}  // namespace

DataPH* PDV_Get_PdvClass() { return FigOpenClassPage(DDM_SessionContext(), kDdmClassFigVia, kPageCodePdvClass); }
DataPH* PDS_Get_PdsClass() { return DDM_Open_PDSCommon(DDM_SessionContext()); }

int PDV_ModuleInit(DDMContext* ctx) {
  DataPH* page = FigOpenOrCreateClassPage(ctx, kDdmClassFigVia, kPageCodePdvClass, sizeof(PdvClass), PdvDefaults);
  return page ? 1 : 0;
}

int PDS_ModuleInit(DDMContext* ctx) {
  DataPH* page = FigOpenOrCreateClassPage(ctx, kDdmPartCommon, kPageCodePdsCommon, sizeof(PdsCommon), PdsDefaults);
  return page ? 1 : 0;
}

DataPH* DDM_Open_PDSCommon(DDMContext* ctx) { return FigOpenClassPage(ctx, kDdmPartCommon, kPageCodePdsCommon); }

int32_t PDV_Get_PinHeight(const DataPH* pdvClass) {
  return RecGet<int32_t>(DAM_GetPageData(pdvClass), offsetof(PdvClass, pinHeight));
}

int32_t PDV_Set_PinHeight(DataPH* pdvClass, int32_t height) {
  RecPut<int32_t>(DAM_GetPageData(pdvClass), offsetof(PdvClass, pinHeight), height);
  return height;
}

int PDV_CommonInit(DataPH* pdvClass) {
  PdvDefaults(nullptr, DAM_GetPageData(pdvClass));
  return 1;
}

FmtXY PdvMaxPadSize(DataPH* tsz, const int32_t layerNo[129], const int32_t aptNo[129]) {
  FmtXY m{0, 0};
  for (int32_t i = 1; i <= kViaLayerCount && layerNo[i] > 0; ++i) {
    if (aptNo[i] <= 0 || !tsz) continue;
    const TszTblRec* row = TSZ_Get_TszTblRec(tsz, aptNo[i]);
    FmtXY out = TSZ_Get_OutWidthXY(row);
    if (TSZ_Get_ShpCode(row) <= 7 && out.y <= 0) out.y = out.x;
    m.x = std::max(m.x, out.x);
    m.y = std::max(m.y, out.y);
  }
  return m;
}

FmtXY PDV_GetViaMaxSize(DDMContext* ctx, int32_t viaNo) {
  void* vias = DDM_Open_ViaTable(ctx);
  if (!vias || viaNo < 1 || viaNo > TVT_Get_ViaTbl_UseNum(vias)) return FmtXY{0, 0};
  const QNViaTblRec* row = TVT_Get_QNViaTblRec(vias, viaNo);
  ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(vias);
  int32_t layerNo[kViaLayerCount + 1] = {};
  int32_t aptNo[kViaLayerCount + 1] = {};
  for (int32_t i = 1; i <= kViaLayerCount; ++i) {
    const ViaLayerRec* layer = TVT_GetViaLayerRec(layers, i);
    layerNo[i] = layer ? TVT_GetViaLayerLayerNo(layer) : 0;
    if (layerNo[i] <= 0) break;
    aptNo[i] = TVT_Get_AptNo(row, i);
  }
  return PdvMaxPadSize(DDM_Open_APSizeTable(ctx), layerNo, aptNo);
}

int DDM_SamePinNoUseCheck_Via(DDMContext* ctx, int32_t pinNo) {
  return AnyFigureVia(ctx, [&](const QNFigRec& r) { return r.pinNo == static_cast<int16_t>(pinNo); });
}

int DDM_SameViaNoUseCheck_Via(DDMContext* ctx, int32_t viaNo) {
  return AnyFigureVia(ctx, [&](const QNFigRec& r) { return r.tableNo == viaNo; });
}

int DDM_SameViaNoUseCheck_Pin(DDMContext* ctx, int32_t viaNo) {
  return AnyListedPage(ctx, 0, kPageCodePlacedPart, kPartPageCountAt, kPartPagesAt, kPageCodePartPinPage,
                       [&](const DataPH* h) {
                         const auto* pins = static_cast<const QNFigRec*>(DAM_GetPageData(h));
                         for (int32_t r = 0; r < FigPageRecordCount(h, sizeof(QNFigRec)); ++r)
                           if (!FigIsDeleted(pins[r]) && pins[r].tableNo == viaNo) return true;
                         return false;
                       });
}

int DDM_SameViaNoUseCheck_QVVia(DDMContext* ctx, int32_t viaNo) {
  return AnyListedPage(ctx, 1, kPageCodeNetGroup, kNetGroupCountAt, kNetGroupPagesAt, kPageCodeSigVias,
                       [&](const DataPH* h) { return SigViaPageUses(h, viaNo) != 0; });
}
