// The rehearsal of the passes: before the merge changes anything it walks the
// other design's pages as passes 1 and 2 will and meets the failures that do
// not depend on the store's room first (a page before the page it belongs
// to, a part whose shape or part type has no translation, a prefixed
// reference name too long or taken), so a merge that fails leaves the open
// design as it was.
#include <cctype>
#include <cstring>

#include "core/base/res/string_table.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/exchange/merge_frame_internal.h"
#include "core/exchange/merge_frame_strings.h"
#include "core/exchange/merge_strings.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"
#include "platform/msgbox.h"

namespace {

template <typename T>
T Field(const void* data, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(data) + offset, sizeof v);
  return v;
}

std::string Folded(const std::string& name) {
  std::string out = name;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool Refuse(const MergeRun& run, int text) {
  plat::MessageBox(run.owner, QNT_LoadString(text), QNT_LoadString(kIdsMergeCaption), plat::MB_OK | plat::MB_ICONSTOP);
  return false;
}

bool Broken(const MergeRun& run) {
  MergeShowBroken(run);
  return false;
}

}  // namespace

bool MergeRehearseShapes(MergeRun& run, MergeRehearsal& r, const DataPH* h, const void* data) {
  switch (h->dataCode) {
    case kPageCodeShapeIndex: {
      char name[kShapeNameBytes] = {};
      std::memcpy(name, static_cast<const FmtSymShape*>(data)->name, kShapeNameBytes - 1);
      const FmtSymShape* own = DDM_GetSymShape_name(run.ctx, name);
      // An existing shape serves with its own shape head.
      if (own) {
        const DataPH* head = dAM_GetPage(run.dam, own->shapePage);
        if (!head || head->dataCode != kPageCodeShape) return Broken(run);
      }
      r.haveIndex = true;
      r.indexIsNew = own == nullptr;
      r.shapeIndexes.insert(h->pageNo);
      return true;
    }
    case kPageCodeShape:
      if (!r.haveIndex) return Broken(run);
      r.shapeKeys.insert(h->key[3].value);
      return true;
    case kPageCodeShapeVia:
    case kPageCodeShapeLine:
    case kPageCodeShapeText:
    case kPageCodeShapePlane:
      if (!r.haveIndex) return Broken(run);
      if (r.indexIsNew && !r.shapeKeys.count(h->key[3].value)) return Broken(run);
      return true;
    case kPageCodeShapeInfo: {
      if (run.mode == kMergeAsPart) return true;
      char name[kShapeNameBytes] = {};
      std::memcpy(name, static_cast<const ShapeInfo*>(data)->name, kShapeNameBytes - 1);
      if (!DDM_GetSLIBShapeInfo_name(run.ctx, name) && !r.shapeIndexes.count(Field<DAMPageNo>(data, 96))) {
        MergeShowNoPartInfo(run);
        return false;
      }
      r.shapeInfos.insert(h->pageNo);
      return true;
    }
    default: return true;
  }
}

bool MergeRehearseParts(MergeRun& run, MergeRehearsal& r, const DataPH* h, const void* data) {
  const bool asPart = run.mode == kMergeAsPart;
  switch (h->dataCode) {
    case kPageCodeSymPlace: {
      SymPlace src;
      std::memcpy(&src, data, sizeof src);
      r.havePart = true;
      if (src.flags & kSymPlaceDeleted) return true;
      const uint32_t shapeIndex = src.shapeIndexPage, shapeInfo = src.shapeInfoPage;  // packed fields, by value
      if (!r.shapeIndexes.count(shapeIndex)) return Broken(run);
      if (asPart) return true;
      if (!r.shapeInfos.count(shapeInfo)) {
        MergeShowNoPartInfo(run);
        return false;
      }
      if (!MergeUsesPrefix(run, src.assignName)) return true;
      const std::string name = MergePrefixedName(run, src.assignName);
      if (name.size() > 16) return Refuse(run, kStrMergeAssignTooLong);
      char probe[64] = {};
      std::memcpy(probe, name.data(), name.size());
      if (DDM_GetSymFromName(run.ctx, probe) || !r.names.insert(Folded(name)).second)
        return Refuse(run, kStrMergeAssignTaken);
      return true;
    }
    case kPageCodeSymbol:
    case kPageCodeSymPin:
    case kPageCodeSymPinRec: return asPart || r.havePart || Broken(run);
    default: return true;
  }
}
