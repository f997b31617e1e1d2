// Whether a part shows anything on the displayed levels: its pin pads on the
// via display levels, and the pages of its shape on shown levels, by the
// tables of the design given. The shape's pages are found through the page
// lists, which hold the session's design.
//
// NOTES ON THE DESIGN
// (1) The via display slots are tested in order 0, 1, 2, and the first slot
//     without a level ends the test with 0, whatever later slots hold.
// (2) A pin whose levels are swapped (its part lies on the other side) is
//     looked up on every level that swaps to the displayed one; generated via
//     rows (1024 up) are already built for the side they are on.
#include "core/db/store/design_session.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/record_bytes.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_place.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"

namespace {

constexpr int kLegacyShapeLines = 98;
constexpr int kLegacyShapeTexts = 99;
constexpr int kLegacyShapePlanes = 100;
constexpr int kLegacyPinFigures = 102;
constexpr size_t kPartRecShapeNo = 6;
constexpr size_t kPartRecPlacement = 82;
constexpr uint16_t kLevelHidden = 0x8000;
constexpr int32_t kFirstGeneratedVia = 1024;
constexpr int16_t kSwapLevels = 128;

bool PadOnLevel(DataPH* levels, void* vias, const char* rec, int16_t level) {
  int32_t viaNo = RecGet<int32_t>(rec, kPinRecViaNo);
  const QNViaTblRec* row = TVT_Get_QNViaTblRec(vias, viaNo);
  if (!row) return false;
  if ((RecGet<uint32_t>(rec, kPinRecStatus) & kPinRecSwapped) && viaNo < kFirstGeneratedVia) {
    for (int16_t j = 1; j <= kSwapLevels; ++j)
      if (levels && TLV_GetSwapLevel(levels, j) == level && TVT_Get_AptNo_OnLevels(levels, row, j) > 0) return true;
    return false;
  }
  return TVT_Get_AptNo_OnLevels(levels, row, level) > 0;
}

int16_t ShapePagesShown(DDMContext* ctx, const SymPartRef* ref, int kind) {
  if (!ref || !ref->recordPage) return 0;
  DataPH* levels = TLV_Of(ctx);
  const void* rec = DAM_GetPageData(ref->recordPage);
  int16_t shapeNo = RecGet<int16_t>(rec, kPartRecShapeNo);
  bool mirrored = RecGet<uint32_t>(rec, kPartRecPlacement) & 1;
  for (DataPH* p = dam_NextPage(nullptr, kind, 4, shapeNo); p; p = dam_NextPage(p, kind, 4, shapeNo)) {
    if (dam_Get_cnt_of_DataPH(p) <= 0) continue;
    auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1));
    if (mirrored && levels) level = TLV_GetSwapLevel(levels, level);
    if (levels && !(TLV_Get_DispSts(levels, level) & kLevelHidden)) return 1;
  }
  return 0;
}

}  // namespace

int16_t Symbol_DispLevel_Check_pin(DDMContext* ctx, const SymPartRef* ref) {
  void* vias = TVT_Of(ctx);
  DataPH* levels = TLV_Of(ctx);
  if (!ref || !ref->pinFigurePage || !vias) return 0;
  int32_t count = dam_Get_cnt_of_DataPH(ref->pinFigurePage);
  int64_t held = (int64_t{ref->pinFigurePage->pageSize} - kDataPHBytes) / kPinRecBytes;
  if (count > held) count = static_cast<int32_t>(held);
  if (count <= 0) return 0;
  const char* recs = static_cast<const char*>(DAM_GetPageData(ref->pinFigurePage));
  for (int32_t slot = 0; slot < 3; ++slot) {
    int16_t level = TVT_Get_QNVia_DspLevel(vias, slot);
    if (level <= 0) return 0;
    for (int32_t i = 0; i < count; ++i)
      if (PadOnLevel(levels, vias, recs + int64_t{kPinRecBytes} * i, level)) return 1;
  }
  return 0;
}

int16_t Symbol_DispLevel_Check_line(DDMContext* ctx, const SymPartRef* ref) {
  return ShapePagesShown(ctx, ref, kLegacyShapeLines);
}
int16_t Symbol_DispLevel_Check_plane(DDMContext* ctx, const SymPartRef* ref) {
  return ShapePagesShown(ctx, ref, kLegacyShapePlanes);
}
int16_t Symbol_DispLevel_Check_text(DDMContext* ctx, const SymPartRef* ref) {
  return ShapePagesShown(ctx, ref, kLegacyShapeTexts);
}

int16_t Symbol_DispLevel_Check(DDMContext* ctx, const SymPartRef* ref) {
  if (int16_t v = Symbol_DispLevel_Check_pin(ctx, ref)) return v;
  if (int16_t v = Symbol_DispLevel_Check_line(ctx, ref)) return v;
  if (int16_t v = Symbol_DispLevel_Check_plane(ctx, ref)) return v;
  return Symbol_DispLevel_Check_text(ctx, ref);
}

int16_t Symbol_DispLevel_Check(const SymPartRef* ref) { return Symbol_DispLevel_Check(DDM_SessionContext(), ref); }

DataPH* DDM_GetSymUsePinData(const SymPartRef* ref) {
  if (!ref || !ref->recordPage) return nullptr;
  int32_t key = dam_Get_key_of_DataPH(ref->recordPage, 4);
  DataPH* last = nullptr;
  for (DataPH* p = dam_NextPage(nullptr, kLegacyPinFigures, 4, key); p; p = dam_NextPage(p, kLegacyPinFigures, 4, key))
    last = p;
  return last;
}
