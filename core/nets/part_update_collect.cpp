/*
 * Gathers the design's part names with their shapes into one heap block, and swaps a chosen
 * shape's name for a temporary one and back. PDP_SymUpdateDataCollect walks the symbol pages,
 * finds known names through pDP_SymUpdateCollectDataCheck, grows the block by one entry per new
 * name and sorts it at the end. DDM_SymUpdate_ShapeTemp later uses the page numbers kept in an
 * entry to reach the two places that hold the name.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/parts/parts_internal.h"
#include "core/db/parts/shape_index.h"
#include "core/nets/part_move_internal.h"
#include "core/nets/part_update.h"
#include "platform/sjis.h"

namespace {

constexpr char kCaption[] = "PDP_SymUpdateDataCollect";
constexpr char kTempShapeName[] = "********";

void Store(char (&field)[kShapeNameBytes], const std::string& name) {
  // The field is zeroed and its last byte is never copied to, so a name that fills the field is
  // cut short but stays terminated.
  std::memset(field, 0, sizeof field);
  std::memcpy(field, name.data(), std::min(name.size(), sizeof field - 1));
}

const ShapeRec* ShapeOf(const SymbolRec& s, DataPH** page) {
  *page = PdpFirstKeyPage(kKindShape, s.shapeKey);
  return *page ? PdpRecords<ShapeRec>(*page) : nullptr;
}

SymUpdateList* Grow(SymUpdateList* list) {
  // Makes room for one entry without raising the count: with count 3 the block gets space for 4.
  // On null the caller still owns the old list and has to free it.
  const size_t bytes = sizeof(SymUpdateList) + sizeof(SymUpdateEntry) * size_t(list->count + 1);
  return static_cast<SymUpdateList*>(MemReAlloc(nullptr, list, bytes, kCaption));
}

int Compare(const SymUpdateEntry& a, const SymUpdateEntry& b, int kind) {
  return kind == 1 ? plat::SjisCompareNoCase(a.partName, b.partName)
                   : plat::SjisCompareNoCase(a.shapeName, b.shapeName);
}

}  // namespace

int32_t pDP_SymUpdateCollectDataCheck(const SymUpdateList* list, const char* partName) {
  if (!list || !partName) return -1;
  const std::string want = CutNameField(partName, kShapeNameBytes);
  for (int32_t i = 0; i < list->count; ++i)
    if (plat::SjisCompareNoCase(list->entries[i].partName, want.c_str()) == 0) return i;
  return -1;
}

int PDP_SymUpdateCollectDataSort(void*, SymUpdateList* list, int sortKind) {
  if (sortKind < 1 || !list || list->count < 2) return 1;
  // Whole entries are swapped, so counts and page numbers stay with their names, but an index
  // taken before the sort may name another entry afterwards.
  for (int32_t i = 0; i < list->count; ++i)
    for (int32_t j = i + 1; j < list->count; ++j)
      if (Compare(list->entries[i], list->entries[j], sortKind) > 0) std::swap(list->entries[i], list->entries[j]);
  return 1;
}

SymUpdateList* PDP_SymUpdateDataCollect(plat::Hwnd owner, DDMContext* ctx, int sortKind) {
  auto* list = static_cast<SymUpdateList*>(MemAlloc(owner, sizeof(SymUpdateList), kCaption));
  if (!list || !ctx) return list;
  bool warned = false;
  for (DataPH* p = dam_PrevPage(nullptr, kKindSymbol, 0, 0); p; p = dam_PrevPage(p, kKindSymbol, 0, 0)) {
    const SymbolRec& s = *PdpRecords<SymbolRec>(p);
    const bool live = !(s.head & kPdpDeleted);
    const std::string name = CutNameField(s.partName, sizeof s.partName);
    DataPH* shapePage = nullptr;
    const ShapeRec* shape = ShapeOf(s, &shapePage);
    const int32_t at = pDP_SymUpdateCollectDataCheck(list, name.c_str());
    if (at < 0) {
      // A record without a shape opens no entry, though it is counted when its name is already
      // listed.
      if (!shape) continue;
      SymUpdateList* grown = Grow(list);
      if (!grown) {
        MemFree(owner, list, kCaption);
        return nullptr;
      }
      // The block may have moved, so entries are reached only through the new pointer from here
      // on.
      list = grown;
      SymUpdateEntry& e = list->entries[list->count++];
      e = SymUpdateEntry{};
      Store(e.partName, name);
      Store(e.shapeName, CutNameField(shape->name, kShapeNameBytes));
      // A deleted part can open an entry too; it then starts at 0 and later live parts of the name
      // raise it.
      e.liveCount = live ? 1 : 0;
      const SymPlace* place = PartPageOfSymbol(ctx, p);
      e.shapeIndexPage = place ? place->shapeIndexPage : 0;
      e.shapePage = shapePage->pageNo;
      continue;
    }
    SymUpdateEntry& e = list->entries[at];
    if (live) ++e.liveCount;
    // Only live parts are held against the first shape, and one message serves the whole
    // collection, not one per name.
    if (!shape || warned || !live || CutNameField(shape->name, kShapeNameBytes) == e.shapeName) continue;
    warned = true;
    char text[1024];
    std::snprintf(text, sizeof text, QNT_LoadString(kStrPartNameTwoShapes), plat::FromSjis(name).c_str());
    plat::MessageBox(owner, text, QNT_LoadString(kStrWarningCaption), plat::MB_OK | plat::MB_ICONEXCLAMATION);
  }
  PDP_SymUpdateCollectDataSort(nullptr, list, sortKind);
  return list;
}

int DDM_SymUpdate_ShapeTemp(DDMContext* ctx, const SymUpdateState* state, int flag) {
  if (!ctx || !state || !state->list || state->entry < 0 || state->entry >= state->list->count) return 0;
  const SymUpdateEntry& e = state->list->entries[state->entry];
  void* index = IsPagenoEmpty(e.shapeIndexPage) ? nullptr : DAM_GetPage(ctx->dam, e.shapeIndexPage);
  // The page number dates from the collection, so the page code is checked before the page is
  // written to as a shape index.
  if (!index || DAM_GetPageCode(index) != kPageCodeShapeIndex) return 0;
  const char* name = flag ? kTempShapeName : state->shapeName;
  // The shape data may be missing and is then skipped, whereas the index page had to be there to
  // get this far.
  if (DataPH* shape = IsPagenoEmpty(e.shapePage) ? nullptr : dAM_GetPage(ctx->dam, e.shapePage))
    PdpSetName(PdpRecords<ShapeRec>(shape)->name, kShapeNameBytes, name);
  PdpSetName(static_cast<FmtSymShape*>(index)->name, kShapeNameBytes, name);
  return 1;
}
