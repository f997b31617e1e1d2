// The merge's transfer of the other design's shape library: shape index and
// shape pages of shapes the open design lacks, part-type pages, and for a
// merge as one part the list of shape pages the new shape will take in.
// A shape whose name the open design has is used as it is.
#include <cstring>

#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/root_pages.h"
#include "core/base/res/string_table.h"
#include "core/exchange/merge_frame_internal.h"
#include "core/exchange/merge_frame_strings.h"
#include "core/exchange/merge_strings.h"
#include "platform/msgbox.h"

namespace {

// Stride used for each record the default branch of CopyShapeRecords copies; the byte count and
// the check against the page size both rest on it.
constexpr int32_t kPlaneElementBytes = 40;

// Fetches the page behind run.current afresh on each call and checks its page code, so an empty
// number or a page of another type gives null. Callers treat null as a failed merge step.
FmtSymShape* CurrentIndex(const MergeRun& run) {
  if (IsPagenoEmpty(run.current)) return nullptr;
  void* page = DAM_GetPage(run.dam, run.current);
  return page && DAM_GetPageCode(page) == kPageCodeShapeIndex ? static_cast<FmtSymShape*>(page) : nullptr;
}

// Reads through memcpy, so the bytes at the offset need no alignment for T. The offset is not
// checked: the caller must know that the block reaches that far.
template <typename T>
T Field(const void* data, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(data) + offset, sizeof v);
  return v;
}

// The records of a source shape page copied into a new page of the shape.
DataPH* CopyShapeRecords(const DataPH* h, const void* data, int32_t key) {
  const auto level = static_cast<int16_t>(h->key[0].value);
  DataPH* page = nullptr;
  int32_t recBytes = 60;
  switch (h->dataCode) {
    case kPageCodeShapeVia: page = PDP_AllocNewDataArea_ShpVia(key, h->max); break;
    case kPageCodeShapeLine: page = PDP_AllocNewDataArea_ShpLin(level, key, h->max); break;
    case kPageCodeShapeText:
      page = PDP_AllocNewDataArea_ShpTxt(level, key, h->max);
      recBytes = 200;
      break;
    default: {
      // Every other page code is taken as a plane page. The append call takes neither the maximum
      // nor the status and area, so those header fields are carried over by hand.
      int16_t serial = 0;
      page = dam_AppendPage(kKindShapePlane, static_cast<int32_t>(h->pageSize), level, 0, h->key[2].value, key,
                            &serial);
      if (!page) return nullptr;
      page->max = h->max;
      page->status = h->status;
      std::memcpy(page->area, h->area, sizeof page->area);
      recBytes = kPlaneElementBytes;
    }
  }
  if (!page) return nullptr;
  // The product is formed in 64 bits so that a large count cannot wrap and slip under the size
  // check; 100 vias of 60 bytes need 6000 bytes behind the page header.
  const uint64_t bytes = uint64_t(h->cnt) * uint64_t(recBytes);
  if (bytes > page->pageSize - uint64_t{kDataPHBytes}) return nullptr;  // never past the new page
  std::memcpy(PdpRecords<char>(page), data, bytes);
  page->cnt = h->cnt;
  return page;
}

}  // namespace

// Shows the message and nothing more; the caller must return false itself to stop the merge, as
// DDM_TPWMarge_ShapeInfo does.
void MergeShowNoPartInfo(const MergeRun& run) {
  plat::MessageBox(run.owner, QNT_LoadString(kStrMergeNoPartInfo), QNT_LoadString(kIdsMergeCaption),
                   plat::MB_OK | plat::MB_ICONSTOP);
}

// In pass 4 a pair of source page number and shape key is listed and nothing is created. Otherwise
// the shape is looked up by name or created, and run.current and run.shapeIsNew are left for the
// head and page handlers, so the index must come before them.
bool DDM_TPWMarge_ShapeIndex(MergeRun& run, const DataPH* h, const void* data) {
  const auto* src = static_cast<const FmtSymShape*>(data);
  if (run.pass == 4) {
    const MergePagePair e{h->pageNo, static_cast<DAMPageNo>(Field<int16_t>(data, offsetof(FmtSymShape, shapeKey)))};
    return MergeListAppend(run, MergeAsPartShapes(run.info), &e, sizeof e);
  }
  // The buffer is zeroed and one byte is held back, which keeps the name terminated even when the
  // source field is filled to its end.
  char name[kShapeNameBytes] = {};
  std::memcpy(name, src->name, strnlen(src->name, sizeof name - 1));
  FmtSymShape* index = DDM_GetSymShape_name(run.ctx, name);
  run.shapeIsNew = index == nullptr;
  if (!index) {
    index = DDM_CreateShapeIndexPage(run.ctx, name, 1);
    if (!index) return false;
    DAM_AddCount(run.dam, index, 1);
    // The page is kept by number across the library call and fetched again afterwards, so nothing
    // relies on the earlier pointer.
    const DAMPageNo no = DAM_GetPageNo(run.dam, index);
    if (!DDM_SLIBInfData_AddShapePage(run.ctx, DAM_GetPage(run.dam, no))) return false;
    index = static_cast<FmtSymShape*>(DAM_GetPage(run.dam, no));
  }
  run.current = DAM_GetPageNo(run.dam, index);
  // The pair is recorded for reused shapes too, because DDM_TPWMarge_ShapeInfo later translates
  // source index pages through this table.
  return MergeAddPagePair(run, kMergeShapes, h->pageNo, run.current);
}

// Makes a head page for a new shape or finds the existing one, then records which key replaces the
// source key. DDM_TPWMarge_ShapePage needs that key, so the head must be handled before the
// shape's other pages.
bool DDM_TPWMarge_ShapeHead(MergeRun& run, const DataPH* h, const void* data) {
  FmtSymShape* index = CurrentIndex(run);
  if (!index) return false;
  const DAMPageNo indexNo = run.current;
  DataPH* shape = nullptr;
  if (run.shapeIsNew) {
    shape = PDP_AllocNewDataArea_Shp();
    if (!shape) return false;
    shape->cnt = 1;
    std::memcpy(PdpRecords<char>(shape), data, 96);
    index = static_cast<FmtSymShape*>(DAM_GetPage(run.dam, indexNo));
    // The copied record still carries the source design's element number, so it is replaced by
    // that of the index page created here.
    PdpRecords<ShapeRec>(shape)->indexElementNo = index->elementNo;
  } else {
    shape = dAM_GetPage(run.dam, index->shapePage);
    if (!shape || shape->dataCode != kPageCodeShape) return false;
  }
  // A new shape takes the key its fresh head page was given; a reused one keeps the key already in
  // its index.
  const int32_t newKey = run.shapeIsNew ? shape->key[3].value : index->shapeKey;
  if (!MergeAddShapeKey(run, h->key[3].value, newKey)) return false;
  index = static_cast<FmtSymShape*>(DAM_GetPage(run.dam, indexNo));
  index->shapeKey = static_cast<int16_t>(newKey);
  // The extent of the shape head in use: an existing shape keeps its own.
  std::memcpy(index->body, PdpRecords<ShapeRec>(shape)->body, sizeof index->body);
  index->shapePage = shape->pageNo;
  return true;
}

// Pass 4 notes the page's key, code, level, count and file offset for the merge as one part; other
// passes copy the records at once and enter the new page in the shape's index.
bool DDM_TPWMarge_ShapePage(MergeRun& run, const TPWDirEntry& entry, const DataPH* h, const void* data) {
  // Vias are noted under level 0 whatever their page header holds in key[0].
  const int16_t level = h->dataCode == kPageCodeShapeVia ? 0 : static_cast<int16_t>(h->key[0].value);
  if (run.pass == 4) {
    return DDM_TPWMarge_AddShapePageCount(run, h->key[3].value, h->dataCode, level, h->cnt, entry.offset);
  }
  const int32_t key = DDM_TPWMarge_GetNewShapeKey(run, h->key[3].value);
  FmtSymShape* index = CurrentIndex(run);
  // A negative key means the source key has no replacement, so the page could not be tied to a
  // shape.
  if (key < 0 || !index) return false;
  const DAMPageNo indexNo = run.current;
  DataPH* page = CopyShapeRecords(h, data, key);
  if (!page) return false;
  index = static_cast<FmtSymShape*>(DAM_GetPage(run.dam, indexNo));
  // This field grows by the records of each via page: pages of 12 and 5 vias add 17.
  if (h->dataCode == kPageCodeShapeVia) index->zero84 += static_cast<uint32_t>(h->cnt);
  return DDM_ShapeIndexAddPage(run.ctx, index, DAM_GetPageData(page)) != nullptr;
}

bool DDM_TPWMarge_ShapeInfo(MergeRun& run, const DataPH* h, const void* data) {
  if (run.mode == kMergeAsPart) return true;
  const auto* src = static_cast<const ShapeInfo*>(data);
  char name[kShapeNameBytes] = {};
  std::memcpy(name, src->name, strnlen(src->name, sizeof name - 1));
  ShapeInfo* info = DDM_GetSLIBShapeInfo_name(run.ctx, name);
  if (!info) {
    // The source block names its index page at byte 96. That number is valid in the other design
    // alone, so it is translated, and the result must really be an index page before anything is
    // built on it.
    const DAMPageNo indexNo = DDM_TPWMarge_GetNewPageNo(run, kMergeShapes, Field<DAMPageNo>(data, 96));
    void* index = IsPagenoEmpty(indexNo) ? nullptr : DAM_GetPage(run.dam, indexNo);
    if (!index || DAM_GetPageCode(index) != kPageCodeShapeIndex) {
      MergeShowNoPartInfo(run);
      return false;
    }
    // The pin count is read first because the new page is created for that many rows.
    const int32_t pins = Field<int32_t>(data, offsetof(ShapeInfo, pinCount));
    info = DDM_CreateShapeInfoPage(run.ctx, static_cast<FmtSymShape*>(index), pins);
    if (!info) return false;
    std::memcpy(info, data, sizeof(ShapeInfo));
    // The block copy brought the source's page numbers into the links; each is replaced by its
    // number in the open design.
    for (ShapeInfoLink& link : info->links) {
      link.page = DDM_TPWMarge_GetNewPageNo(run, kMergeShapes, link.page);
    }
    // The rows lie directly behind the fixed part, one per pin, so 14 pins copy 14 rows.
    std::memcpy(ShapeInfoRows(info), static_cast<const char*>(data) + sizeof(ShapeInfo),
                static_cast<size_t>(pins) * sizeof(ShapeInfoRow));
    const DAMPageNo no = DAM_GetPageNo(run.dam, info);
    if (!DDM_SLIBInfData_AddSymbolPage(run.ctx, info)) return false;
    info = static_cast<ShapeInfo*>(DAM_GetPage(run.dam, no));
  }
  // Found and newly created records are both mapped, so later lookups need not tell them apart.
  return MergeAddPagePair(run, kMergeShapeInfos, h->pageNo, DAM_GetPageNo(run.dam, info));
}
