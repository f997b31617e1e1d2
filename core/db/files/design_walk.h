// Walking a design from its roots: the three page-number lists of the root
// page (placed parts, nets, level pages), the shape-library lists, the page
// lists inside part pages, net groups, level pages and shape index pages, and
// the list pages of DAM codes 12 and 13. Every count is bounded by what the
// page holds (pages come from design files), and a listed number that names
// no page, or a page of another kind, gives null.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Lists of the root page.
enum : int { kDwParts = 0, kDwNets = 1, kDwLevels = 2 };
// Lists of the shape-library root.
enum : int { kDwShapes = 0, kDwShapeInfos = 1 };

constexpr uint32_t kDwPageCodePart = 0x3000;        // placed part (its page list follows its head)
constexpr uint32_t kDwPageCodeShapeIndex = 0x3010;  // shape index (names its shape page)
constexpr uint32_t kDwPageCodeShapeInfo = 0x3020;
constexpr uint32_t kDwPageCodeNetGroup = 0x3030;
constexpr uint32_t kDwPageCodePartRecord = 0x64090;
constexpr uint32_t kDwPartRecordHeld = 0x800;

QNT_API int32_t DDM_WalkRootCount(DDMContext* ctx, int list);
QNT_API DAMPageNo DDM_WalkRootEntry(DDMContext* ctx, int list, int32_t i);
QNT_API int32_t DDM_WalkShapeLibCount(DDMContext* ctx, int list);
QNT_API DAMPageNo DDM_WalkShapeLibEntry(DDMContext* ctx, int list, int32_t i);

// The page list inside a part page, net group, level page, shape index page
// or code-12/13 list page (any other page has none): count and entry i.
QNT_API int32_t DDM_WalkListCount(const DataPH* page);
QNT_API DAMPageNo DDM_WalkListEntry(const DataPH* page, int32_t i);
// Removes the empty numbers of a level page's list (later ones move down, the
// count drops). The number of entries removed.
QNT_API int32_t DDM_WalkCompactLevelPage(DataPH* levelPage);

// The header of a live page of the store with that number, or null.
QNT_API DataPH* DDM_WalkPage(DDMContext* ctx, DAMPageNo no);
// The symbol-record page a part page names, or null.
QNT_API DataPH* DDM_WalkPartRecordPage(DDMContext* ctx, const DataPH* part);
// The shape page a shape index page names, or null.
QNT_API DataPH* DDM_WalkShapePage(DDMContext* ctx, const DataPH* shapeIndex);
