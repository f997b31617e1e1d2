// The merge's transfer of the other design's placed parts: the part page
// with its reference name made unique, its symbol data, its pins and pin
// figures, each placed with the new part and numbered by the member client.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/db/pages/text_checks.h"
#include "core/db/store/root_pages.h"
#include "core/base/res/string_table.h"
#include "core/exchange/merge_frame_internal.h"
#include "core/exchange/merge_frame_strings.h"
#include "core/exchange/merge_strings.h"
#include "core/nets/sig_status.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"
#include "platform/msgbox.h"

namespace {

// Rebuilds each placed part of the other design in the open one, page by page.
// DDM_TPWMarge_SymPlace creates the part and leaves its page number in the run; the symbol, pin
// and pin figure functions find it there through CurrentPart, so a part's own page must come
// before its other pages. The symbol data must also precede the pin figures, which are filed under
// the symbol number it stores. Pages of a deleted source part are passed over, and when merging as
// one part the work goes to the DDM_TPWMarge_Part functions instead.
constexpr size_t kAssignMax = 16;
// A byte offset into SymPlace. It is no multiple of four, so the extent is written with memcpy and
// not through an int32_t pointer.
constexpr size_t kPartExtent = 74;  // min x, min y, max x, max y of the placed part
constexpr uint32_t kPinMirrored = 0x8000;
constexpr uint32_t kPinFigMergeMark = 0x2;

// Copies the value out bytewise, since record fields need not be aligned for their type.
template <typename T>
T Field(const void* data, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(data) + offset, sizeof v);
  return v;
}

void Stop(const MergeRun& run, int text) {
  plat::MessageBox(run.owner, QNT_LoadString(text), QNT_LoadString(kIdsMergeCaption), plat::MB_OK | plat::MB_ICONSTOP);
}

// The probe is zeroed and filled to at most one byte less than its size, so the lookup always gets
// a terminated name.
bool Taken(const MergeRun& run, const std::string& name) {
  char probe[kSymAssignBytes + 32] = {};
  std::memcpy(probe, name.data(), std::min(name.size(), sizeof probe - 1));
  return DDM_GetSymFromName(run.ctx, probe) != nullptr;
}

// Cuts trailing blanks only; a name of nothing but blanks comes back empty.
std::string SpaceCut(const char* name) {
  std::string out(name);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The zeroed entry keeps both names terminated, with at most 17 characters each.
bool AddRename(MergeRun& run, const std::string& from, const std::string& to) {
  MergeRenameEntry e{};
  std::memcpy(e.oldName, from.data(), std::min(from.size(), sizeof e.oldName - 1));
  std::memcpy(e.newName, to.data(), std::min(to.size(), sizeof e.newName - 1));
  // The append needs a void pointer it can replace, so it works on a local copy; the record takes
  // the new address only after success.
  void* list = run.info->renames;
  if (!MergeListAppend(run, list, &e, sizeof e)) return false;
  run.info->renames = static_cast<MergeRenameList*>(list);
  return true;
}

// The reference name the merged part takes; false after the message that
// says why the merge stops.
bool ReferenceName(MergeRun& run, const char* source, std::string* out) {
  // Tries in turn the prefixed name, the source name as it is, the name with a counter, and a bare
  // number. Only the bare number is entered in the rename list. A prefixed name has no fallback:
  // too long or taken ends the merge.
  if (MergeUsesPrefix(run, source)) {
    *out = MergePrefixedName(run, source);
    if (out->size() > kAssignMax) return Stop(run, kStrMergeAssignTooLong), false;
    if (Taken(run, *out)) return Stop(run, kStrMergeAssignTaken), false;
    return true;
  }
  *out = source;
  // With the prefix option on, only an empty name or one starting with a blank gets here, and it
  // is kept even if another part has it.
  if (run.addAssign || !Taken(run, source)) return true;
  const std::string base = SpaceCut(source);
  // A taken "R5" becomes "R5_1", then "R5_2" and so on. A base of 14 characters has room for "_1"
  // to "_9" only, as "_10" would make 17; a base of 15 or more goes straight to the numbers.
  for (int n = 1;; ++n) {
    std::string candidate = base + "_" + std::to_string(n);
    if (candidate.size() > kAssignMax) break;
    if (!Taken(run, candidate)) {
      *out = candidate;
      return true;
    }
  }
  // The counter lives in the merge record, so later parts continue from it instead of trying the
  // same numbers again.
  do {
    *out = std::to_string(MergeNextNameNo(run.info)++);
  } while (Taken(run, *out));
  return AddRename(run, base, *out);
}

// Shapes whose parts got a larger page list than the source part had.
bool NoteRaisedCapacity(MergeRun& run, const char* shapeName) {
  // Each shape name is listed once. Names are stored zero-padded to a fixed size, which lets
  // memcmp compare whole entries.
  void*& list = MergeRaisedCapacity(run.info);
  char name[kShapeNameBytes] = {};
  std::memcpy(name, shapeName, strnlen(shapeName, sizeof name - 1));
  for (int32_t i = 0, n = MergeListCount(list); i < n; ++i)
    if (std::memcmp(MergeListEntries(list) + size_t(i) * sizeof name, name, sizeof name) == 0) return true;
  return MergeListAppend(run, list, name, sizeof name);
}

// Fetches the part anew by its page number. Callers repeat this after creating pages or asking for
// element numbers instead of keeping an older pointer. Null means that no part was built for the
// latest source part.
SymPlace* CurrentPart(const MergeRun& run) {
  if (run.currentIsSource || IsPagenoEmpty(run.current)) return nullptr;
  void* page = DAM_GetPage(run.dam, run.current);
  return page && DAM_GetPageCode(page) == kPageCodeSymPlace ? static_cast<SymPlace*>(page) : nullptr;
}

// Works from the new part's placement and origin, so both must already be set on it.
FmtXY PlacedInPart(const MergeRun& run, const SymPlace* part, int32_t x, int32_t y) {
  return MergePlaceInPart(run, x, y, part->placement, FmtXY{part->originX, part->originY});
}

// The extent and the four body corners of the part from its shape.
void PlaceCorners(MergeRun& run, SymPlace* part, int32_t shapeKey) {
  // Needs the part's placement and origin in place, as the corners are turned first and then moved
  // to the origin.
  MinMaxRect r{};
  PDP_ReCalcShpDataMinMax(&r, run.ctx, shapeKey);
  const FmtXY corners[4] = {{r.minx, r.miny}, {r.maxx, r.miny}, {r.maxx, r.maxy}, {r.minx, r.maxy}};
  // The extent is taken anew from the turned corners, because turning changes which corner is
  // lowest. A 10 by 4 rectangle from (0, 0), turned a quarter counterclockwise and placed at (100,
  // 50), covers x 96 to 100 and y 50 to 60.
  int32_t extent[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int i = 0; i < 4; ++i) {
    const FmtXY q = MrrAndRotAtGenten(corners[i].x, corners[i].y, part->placement);
    const FmtXY p = PointOffset(q.x, q.y, part->originX, part->originY);
    part->corners[i][0] = p.x;
    part->corners[i][1] = p.y;
    extent[0] = std::min(extent[0], p.x), extent[1] = std::min(extent[1], p.y);
    extent[2] = std::max(extent[2], p.x), extent[3] = std::max(extent[3], p.y);
  }
  std::memcpy(reinterpret_cast<char*>(part) + kPartExtent, extent, sizeof extent);
}

}  // namespace

// The rehearsal asks this too, so both decide alike which names get the prefix.
bool MergeUsesPrefix(const MergeRun& run, const char* name) { return run.addAssign && name[0] != '\0' && name[0] != ' '; }

// Does not limit the length; the callers refuse results of more than 16 characters.
std::string MergePrefixedName(const MergeRun& run, const char* name) {
  // The prefix, then the name without its blanks (the name's inner blanks
  // too, as "U 1" shows).
  std::string out(run.assignText);
  // With the prefix "A", "U 1" becomes "AU1".
  for (const char* p = name; *p; ++p)
    if (*p != ' ') out += *p;
  return out;
}

// Returns true for a deleted part, which is passed over, and false when a translation is missing
// or a step fails.
bool DDM_TPWMarge_SymPlace(MergeRun& run, const DataPH* h, const void* data) {
  SymPlace src;
  std::memcpy(&src, data, sizeof src);
  // Set before any return, since the functions for the following pages read these flags to pass
  // over a deleted part.
  run.sourcePartFlags = src.flags;
  PlaceFlags word = src.placement;
  if (run.info->version < kMergeTenthDegreeVersion) word = MergeOldAngleWord(word);
  // Forgets the previous part at once. Until the new part is complete CurrentPart gives null, so
  // later pages cannot be attached to the wrong part.
  run.current = 0;
  run.currentIsSource = true;
  if (src.flags & kSymPlaceDeleted) return true;
  run.sourcePartPos = {src.originX, src.originY};
  run.sourcePartWord = word;
  // This pass only counts for the merge as one part and creates no page.
  if (run.pass == 5) {
    DDM_TPWMarge_PartCountSym(run, static_cast<int32_t>(src.shapeIndexPage));  // a shape not listed counts nothing
    return true;
  }

  const DAMPageNo indexNo = DDM_TPWMarge_GetNewPageNo(run, kMergeShapes, src.shapeIndexPage);
  void* indexPage = IsPagenoEmpty(indexNo) ? nullptr : DAM_GetPage(run.dam, indexNo);
  if (!indexPage || DAM_GetPageCode(indexPage) != kPageCodeShapeIndex) return false;
  // No part page is made in this mode, so the run's current part stays empty.
  if (run.mode == kMergeAsPart) return DDM_TPWMarge_PartSymShape(run, indexNo) != 0;
  const DAMPageNo infoNo = DDM_TPWMarge_GetNewPageNo(run, kMergeShapeInfos, src.shapeInfoPage);
  void* infoPage = IsPagenoEmpty(infoNo) ? nullptr : DAM_GetPage(run.dam, infoNo);
  if (!infoPage || DAM_GetPageCode(infoPage) != kPageCodeShapeInfo) {
    MergeShowNoPartInfo(run);
    return false;
  }

  std::string name;
  // The name is settled before the part page is created, so a refused name leaves no unfinished
  // part behind.
  if (!ReferenceName(run, src.assignName, &name)) return false;

  auto* index = static_cast<FmtSymShape*>(indexPage);
  int32_t capacity = src.capacity;
  // The source's capacity is kept unless it cannot hold the pages of the shape now used. With a
  // source count of 3 and capacity of 4, and a shape with count 6 and capacity 8, the part gets 8;
  // had the shape's count been 4, it would stay 4.
  if (src.count < index->capacity && src.capacity < index->count) {
    capacity = index->capacity;
    if (!NoteRaisedCapacity(run, index->name)) return false;
    index = static_cast<FmtSymShape*>(DAM_GetPage(run.dam, indexNo));
  }
  SymPlace* part = DDM_SymPlaceCreate(run.ctx, DAM_GetPage(run.dam, infoNo), index, capacity);
  if (!part) return false;
  // From here on the number stands for the part, and its page is fetched again where it is needed.
  const DAMPageNo partNo = DAM_GetPageNo(run.dam, part);
  std::memset(part->assignName, 0, sizeof part->assignName);
  std::memcpy(part->assignName, name.data(), std::min(name.size(), sizeof part->assignName - 1));
  // Placement and origin have to be stored before PlaceCorners reads them.
  part->placement = MergeCombineWord(word, run.optionWord);
  const FmtXY at = MergePlace(run, src.originX, src.originY);
  part->originX = at.x;
  part->originY = at.y;
  index = static_cast<FmtSymShape*>(DAM_GetPage(run.dam, indexNo));
  PlaceCorners(run, part, index->shapeKey);

  index = static_cast<FmtSymShape*>(DAM_GetPage(run.dam, indexNo));
  const int32_t pages = DDM_ShapeIndexCount(index);
  for (int32_t i = 0; i < pages; ++i) {
    index = static_cast<FmtSymShape*>(DAM_GetPage(run.dam, indexNo));
    void* page = DAM_GetPage(run.dam, ShapeIndexPages(index)[i]);
    // Via pages of the shape, and pages that cannot be fetched, are not entered in the part's page
    // list.
    if (!page || DAM_GetPageCode(page) == kPageCodeShapeVia) continue;
    part = DDM_SymAddPageNo(run.ctx, static_cast<SymPlace*>(DAM_GetPage(run.dam, partNo)), page);
    if (!part) return false;
  }
  // A result of 0 means the part could not be entered, and the merge stops.
  if (DDM_PCBInf_AddSymPage(run.ctx, DAM_GetPage(run.dam, partNo)) == 0) return false;
  // Only a part that is fully built and entered becomes the current one for the pages that follow.
  run.current = partNo;
  run.currentIsSource = false;
  return MergeAddPagePair(run, kMergeParts, h->pageNo, partNo);
}

// Builds a new symbol record from the merged part's name, origin and placement; only the part name
// and the side come from the source record.
bool DDM_TPWMarge_SymData(MergeRun& run, const DataPH*, const void* data) {
  if (run.mode == kMergeAsPart || (run.sourcePartFlags & kSymPlaceDeleted)) return true;
  SymPlace* part = CurrentPart(run);
  if (!part) return false;
  if (part->flags & kSymPlaceDeleted) return true;
  void* info = DAM_GetPage(run.dam, part->shapeInfoPage);
  auto* index = static_cast<FmtSymShape*>(DAM_GetPage(run.dam, part->shapeIndexPage));
  DataPH* shape = index ? dAM_GetPage(run.dam, index->shapePage) : nullptr;
  if (!info || !index || !shape) return false;
  // The shape is remembered by page number and fetched again below, after the symbol's page has
  // been allocated.
  const DAMPageNo shapeNo = shape->pageNo;
  SymbolRec src;
  std::memcpy(&src, data, sizeof src);
  std::memcpy(static_cast<ShapeInfo*>(info)->name, src.partName, sizeof src.partName);

  DataPH* sym = PDP_AllocNewDataArea_Sym();
  if (!sym) return false;
  part = CurrentPart(run);
  if (!part) return false;
  // One byte longer than the field, so the name is terminated even if it fills the field
  // completely.
  char assign[sizeof part->assignName + 1] = {};
  std::memcpy(assign, part->assignName, sizeof part->assignName);
  PDP_MakeQnSymbolData(run.ctx, sym, dAM_GetPage(run.dam, shapeNo), src.partName, assign, part->originX,
                       part->originY, part->placement, src.side);
  int32_t element = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &element, 1);
  auto* rec = PdpRecords<SymbolRec>(sym);
  // The same element number goes into the symbol record, the part and the note to the sink, so
  // that all three name one element.
  rec->elementNo = element;
  part = CurrentPart(run);
  if (!part) return false;
  part->partRecordPage = sym->pageNo;
  // DDM_TPWMarge_PinFig creates its page under this number, which is why the symbol data has to be
  // transferred first.
  part->symbolNo = static_cast<int16_t>(sym->key[3].value);
  part->elementNo = element;
  // Replaces the corners PlaceCorners worked out with the body of the new symbol record; the
  // extent is left alone.
  std::memcpy(part->corners, rec->body, sizeof part->corners);
  EditNote n;
  n.code = kPageCodeSymbol;
  n.elementNo = element;
  // The payload is the page from its header on, so the size counts the header as well as the
  // record.
  n.bytes = static_cast<int32_t>(kDataPHBytes + sizeof(SymbolRec));
  n.payload = sym;
  run.sink->Added(n);
  return true;
}

// Copies all h->max slots, but places, numbers and reports only the h->cnt used ones.
bool DDM_TPWMarge_SymPin(MergeRun& run, const DataPH* h, const void* data) {
  if (run.mode == kMergeAsPart || (run.sourcePartFlags & kSymPlaceDeleted)) return true;
  if (!CurrentPart(run)) return false;
  const uint32_t bytes = uint32_t(h->max) * kSymPinBytes + 20;
  char* page = static_cast<char*>(DAM_CreatePage(run.dam, kDamRoot, kPageCodeSymPin, bytes));
  if (!page) return false;
  DataPH* head = DAM_GetPageHeader(page);
  head->max = h->max;
  const SymPlace* part = CurrentPart(run);
  if (!part) return false;
  int32_t element = 0;
  // Asks for one run of numbers for the whole page: with three pins and a first number of 500 they
  // get 500, 501 and 502.
  TZMC_ReqElementNo(TZMC_GetClient(), &element, h->cnt);
  for (int32_t i = 0; i < h->max; ++i) {
    SymPin pin;
    std::memcpy(&pin, static_cast<const char*>(data) + kSigPageFirstRecord + size_t(i) * kSymPinBytes, sizeof pin);
    if (i < h->cnt) {
      for (int32_t k = 0; k < kSymPinNetSlots; ++k) {  // packed: each slot by value
        const DAMPageNo net = pin.netPages[k];
        // The pin knows its net by page, so the number is passed as 0. In the other modes, or when
        // the net was not transferred, the slot ends up with an empty page number.
        const int32_t e = run.mode == kMergeAsIs ? DDM_TPWMarge_FindNet(run, 0, net) : -1;
        const MergeNetEntry* entry = MergeNetAt(run, e);
        pin.netPages[k] = entry && !IsPagenoEmpty(net) ? DAMPageNo{entry->newPage} : MakeDAMPageNo(0, 0);
      }
      // Taken from the part's combined placement, so a mirror added by the merge options counts
      // too; a stale bit from the source is cleared.
      pin.status = (part->placement & kPlaceMirrorX) ? pin.status | kPinMirrored : pin.status & ~kPinMirrored;
      const FmtXY p = PlacedInPart(run, part, pin.x, pin.y);
      pin.x = p.x;
      pin.y = p.y;
      // The source's physical net is not carried over.
      pin.physNet = -1;
      pin.elementNo = element++;
      ++head->cnt;
    }
    // Slots past the used count are copied unchanged.
    std::memcpy(page + kSigPageFirstRecord + size_t(i) * kSymPinBytes, &pin, sizeof pin);
  }
  // The end mark follows the last slot of the capacity, not the last used pin.
  const int16_t end[2] = {4, -1};
  std::memcpy(page + kSigPageFirstRecord + size_t(h->max) * kSymPinBytes, end, sizeof end);
  auto* pins = reinterpret_cast<const SymPin*>(page + kSigPageFirstRecord);
  // The pins are reported only after the page is completely written, since each note points
  // straight into it.
  for (int32_t i = 0; i < head->cnt; ++i) {
    EditNote n;
    n.code = kPageCodeSymPin;
    n.elementNo = pins[i].elementNo;
    n.bytes = kSymPinBytes;
    n.payload = &pins[i];
    run.sink->Added(n);
  }
  return DDM_SymAddPageNo(run.ctx, CurrentPart(run), page) != nullptr;
}

bool DDM_TPWMarge_PinFig(MergeRun& run, const DataPH* h, const void* data) {
  if (run.sourcePartFlags & kSymPlaceDeleted) return true;
  // Must come before the check for a current part, because merging as one part never sets one.
  if (run.mode == kMergeAsPart) return DDM_TPWMarge_PartPinFigs(run, h, data);
  const SymPlace* part = CurrentPart(run);
  if (!part) return false;
  if (part->flags & kSymPlaceDeleted) return true;
  DataPH* page = PDP_AllocNewDataArea_Pin(part->symbolNo, h->max);
  if (!page) return false;
  // Makes sure the records fit behind the header of the page actually obtained; the 64-bit product
  // cannot wrap.
  if (uint64_t(h->cnt) * kPinRecBytes > page->pageSize - uint64_t{kDataPHBytes}) return false;
  page->max = h->max;
  part = CurrentPart(run);
  if (!part) return false;
  int32_t element = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &element, h->cnt);
  char* out = PdpRecords<char>(page);
  for (int32_t i = 0; i < h->cnt; ++i) {
    char* rec = out + size_t(i) * kPinRecBytes;
    // The record is copied whole and then patched, so fields not touched below keep their source
    // values.
    std::memcpy(rec, static_cast<const char*>(data) + size_t(i) * kPinRecBytes, kPinRecBytes);
    const FmtXY p = PlacedInPart(run, part, Field<int32_t>(rec, kPinRecX), Field<int32_t>(rec, kPinRecY));
    std::memcpy(rec + kPinRecX, &p.x, 4);
    std::memcpy(rec + kPinRecY, &p.y, 4);
    const uint32_t status = Field<uint32_t>(rec, kPinRecStatus) | kPinFigMergeMark;
    std::memcpy(rec + kPinRecStatus, &status, 4);
    // Four 0xFF bytes make the net number -1. Merging as figures clears the logical net the same
    // way.
    std::memset(rec + kPinRecPhysNet, 0xFF, 4);
    if (run.mode == kMergeAsFigures) std::memset(rec + kPinRecLogNet, 0xFF, 4);
    const int32_t number = element++;
    std::memcpy(rec + offsetof(QNFigRec, elementNo), &number, 4);
    ++page->cnt;
  }
  // The part's list is given the page's data, not its header as returned by the allocation.
  return DDM_SymAddPageNo(run.ctx, CurrentPart(run), DAM_GetPageData(page)) != nullptr;
}
