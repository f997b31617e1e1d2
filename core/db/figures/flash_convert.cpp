/*
 * Replaces flash figures by pads in the via table. The level pages are walked first to collect the
 * numbers of the flash pages; each live flash is then matched to a via or pin at the same point.
 * Conversion::RowFor finds or makes a table row with the flash's aperture on its layer, and the
 * element is pointed at that row. One Conversion serves the whole run, so its search for free rows
 * continues from flash to flash. Each flash page is finally taken off its level page and deleted.
 */
#include "core/db/figures/flash_convert.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/root_pages.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"

namespace {

constexpr uint32_t kFigMirroredSide = 0x8000;
constexpr int32_t kLastViaRow = 1023;
constexpr int32_t kFirstNewRow = 129;

// Centres must agree exactly; a flash one unit off its via finds no element.
bool SamePoint(const QNFigRec& a, const QNFigRec& b) { return a.p.pos.x == b.p.pos.x && a.p.pos.y == b.p.pos.y; }

// The first live record of the kind's pages (oldest first, key 4 = key when
// chain 4) at the flash's point.
QNFigRec* ElementUnder(int kind, int chain, int32_t key, const QNFigRec& flash) {
  for (DataPH* h = dam_PrevPage(nullptr, kind, chain, key); h; h = dam_PrevPage(h, kind, chain, key)) {
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(h));
    const int32_t n = FigPageRecordCount(h, sizeof(QNFigRec));
    for (int32_t i = 0; i < n; ++i)
      if (!FigIsDeleted(recs[i]) && SamePoint(recs[i], flash)) return &recs[i];
  }
  return nullptr;
}

struct Conversion {
  DDMContext* ctx;
  int32_t next = 0;  // rows taken from 129 on

  // The row for the element with the flash's aperture on the level, or 0.
  int32_t RowFor(const QNFigRec& element, int16_t level, uint32_t aperture) {
    DataPH* levels = TLV_Of(ctx);
    void* vias = DDM_Open_ViaTable(ctx);
    const QNViaTblRec* own = vias ? TVT_Get_QNViaTblRec(vias, element.tableNo) : nullptr;
    if (!levels || !own) return 0;
    // A mirrored element has its pad looked up on the swap level instead of the flash's own level.
    if (element.status & kFigMirroredSide) level = TLV_GetSwapLevel(levels, level);
    QNViaTblRec row{};
    // Starts from the element's current pads and changes one of them. Two flashes on different
    // layers of one via therefore add up: the second starts from the row that the first one gave
    // it.
    std::memcpy(row.apt, own->apt, sizeof(row.apt));
    const int16_t layer = TLV_Get_Layer(levels, level);
    int32_t index = 0;
    if (layer <= 0 ||
        !TLV_FindViaLayerIdx(levels, level, layer, TLV_GetLevCode_DatType(levels, level), &index) || index <= 0 ||
        index >= kViaLayerRows)
      return 0;
    // Index 0 has been refused above, which fits the comparison below: it starts at pad 1 and
    // ignores pad 0.
    row.apt[index] = aperture;
    const int32_t drlNo = own->drlNo;
    for (int32_t k = 1; k <= kLastViaRow; ++k) {
      const QNViaTblRec* r = TVT_Get_QNViaTblRec(vias, k);
      if (!r) break;
      // A row is shared only if it is in use and has the same drill number and the same pads, so
      // equal vias end up on one row.
      if (r->setMode != 0 && r->drlNo == drlNo &&
          std::equal(row.apt + 1, row.apt + kViaLayerRows, r->apt + 1))
        return k;
    }
    row.drlNo = drlNo;
    const HoleTblRec* hole = drlNo >= 1 ? THL_Get_HoleTblRec(ctx, drlNo) : nullptr;
    row.drlSize = hole ? THL_GetHoleSize(ctx, hole).x : 0;
    // A new row never goes over a row in use.
    for (;; ++next) {
      // next counts from row 129: 0 stands for row 129 and 5 for row 134. A row that does not
      // exist ends the search too.
      const QNViaTblRec* r = TVT_Get_QNViaTblRec(vias, next + kFirstNewRow);
      if (!r || r->setMode == 0) break;
    }
    const int32_t no = TVT_PutViaTblRecAt(ctx, &row, next);
    if (no) ++next;
    return no;
  }
};

}  // namespace

int DDM_FlashConvert(DDMContext* ctx) {
  if (!ctx) return 0;
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  if (!root) return 1;
  // Collected first: deleting pages while walking the level pages would shift them.
  std::vector<DAMPageNo> flashPages;
  for (int32_t li = 0; li < std::max(root->lists[2].count, 0); ++li) {
    auto* lp = static_cast<LevelPage*>(DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, 2, li)));
    if (!lp || DAM_GetPageCode(lp) != kPageCodeLevelPage) continue;
    for (int32_t pi = 0; pi < FigLevelPageEntryCount(lp); ++pi) {
      const DataPH* h = dAM_GetPage(ctx->dam, DDM_LevelPage_GetEntry(lp, pi));
      if (h && (h->dataCode == kPageCodeFlashOnVia || h->dataCode == kPageCodeFlashOnPin))
        flashPages.push_back(h->pageNo);
    }
  }
  Conversion conv{ctx};
  int result = 1;
  for (DAMPageNo no : flashPages) {
    DataPH* h = dAM_GetPage(ctx->dam, no);
    if (!h) continue;
    const bool onPin = h->dataCode == kPageCodeFlashOnPin;
    // key[0] is the page's key 1, the level; key[3] is key 4, the part key, which limits the pin
    // search to the flash's own part.
    const auto level = static_cast<int16_t>(h->key[0].value);
    const int32_t partKey = h->key[3].value;
    const auto* flashes = static_cast<const QNFigRec*>(DAM_GetPageData(h));
    const int32_t n = FigPageRecordCount(h, sizeof(QNFigRec));
    for (int32_t i = 0; i < n; ++i) {
      if (FigIsDeleted(flashes[i])) continue;
      QNFigRec* element = onPin ? ElementUnder(kKindPartPins, 4, partKey, flashes[i])
                                : ElementUnder(kKindFigVias, 0, 0, flashes[i]);
      // A flash with nothing under it is passed over and does not turn the result to 0.
      if (!element) continue;
      const int32_t row = conv.RowFor(*element, level, uint32_t(flashes[i].tableNo));
      if (row) element->tableNo = row;
      else result = 0;
    }
    // Comes before the deletion because it needs the page's data to find the entry.
    DDM_RemovePageFromLevelPage(ctx, DAM_GetPageData(h));
    DAM_DeletePage(ctx->dam, no);
  }
  return result;
}
