// The merge of another design's parts, shapes and figure data: the state of
// one merge call, the lists it keeps in the merge record, and what the page
// routines of the frame, the nets, the shapes and the parts share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/base/records/sig_point.h"
#include "core/db/files/tpw_format.h"
#include "core/exchange/tpw_merge.h"

// ---- The merge record's lists and counters -------------------------------
// Each list is a heap block {i32 count, entries}; the editor's command frees
// them at each pick and at its end (MergeInfoFree).
enum MergeListSlot : int {
  kMergeGenVias = 0,  // 552-byte via-table rows numbered 1024 and up
  kMergeNets = 2,     // MergeNetEntry
  kMergeShapeKeys = 3,
  kMergeShapes = 4,  // {old shape index page, new}
  kMergeShapeInfos = 5,
  kMergeParts = 6,
  kMergeSigTapers = 7,
  kMergeFigTapers = 8,
  kMergeListSlots = 9,
};

#pragma pack(push, 1)
struct MergeNetEntry {
  int32_t oldNet;
  DAMPageNo oldPage;
  int32_t newNet;
  DAMPageNo newPage;
};
struct MergePagePair {
  DAMPageNo oldPage;
  DAMPageNo newPage;
};
struct MergeKeyPair {
  int32_t oldKey;
  int32_t newKey;
};
// One shape page of the other design a merge as one part takes over.
struct MergeShapePageEntry {
  int32_t oldKey;
  int32_t pageCode;
  int16_t level;
  int32_t count;
  uint32_t offset;  // file offset of the page's directory group
};
#pragma pack(pop)
static_assert(sizeof(MergeNetEntry) == 16);
static_assert(sizeof(MergeShapePageEntry) == 18);

inline constexpr int kMergeLevelSlots = 1001;
// What a merge as one part counts of the new shape, kept in the record's
// work area.
struct MergeAsPartCounts {
  int32_t vias;
  int32_t lines[kMergeLevelSlots];
  int32_t texts[kMergeLevelSlots];
  int32_t planes[kMergeLevelSlots];
};
static_assert(sizeof(MergeAsPartCounts) == kMergeWorkBytes);

inline void*& MergeList(TpwMergeInfo* info, int slot) { return info->buffers[slot]; }
inline int32_t& MergeNextNetNo(TpwMergeInfo* info) { return info->scale; }
inline int32_t& MergeNextNameNo(TpwMergeInfo* info) { return info->unitCount; }
inline int32_t& MergeNewShapeKey(TpwMergeInfo* info) { return info->pass; }
inline int32_t& MergePassesEnabled(TpwMergeInfo* info) { return info->step; }
inline void*& MergeAsPartShapes(TpwMergeInfo* info) { return info->moreBuffers[0]; }
inline void*& MergeAsPartShapePages(TpwMergeInfo* info) { return info->moreBuffers[1]; }
inline void*& MergeRaisedCapacity(TpwMergeInfo* info) { return info->bulletinBuffer; }
// The pages of the new shape of a merge as one part: {kind, level, page}.
inline void*& MergeShapePageCache(TpwMergeInfo* info) { return info->lastBuffer; }
inline MergeAsPartCounts* MergeCounts(TpwMergeInfo* info) {
  return reinterpret_cast<MergeAsPartCounts*>(info->work);
}
inline char* MergeShapeName(TpwMergeInfo* info) { return info->text; }

// ---- One merge call -------------------------------------------------------
struct MergeRun {
  plat::Hwnd owner = nullptr;
  DDMContext* ctx = nullptr;
  EditSink* sink = &EditSink_Members();  // told of what the merge stores
  DAMHandle* dam = nullptr;
  TpwMergeInfo* info = nullptr;
  const char* caption = "";
  int32_t pickX = 0, pickY = 0;
  PlaceFlags optionWord = 0;
  int32_t addAssign = 0;
  char assignText[4] = {};
  int mode = kMergeAsIs;
  int pass = 0;
  struct MergeSource* source = nullptr;
  struct MergeRehearsal* rehearsal = nullptr;

  // What the following pages belong to. Page numbers, never addresses: the
  // pages grow while the pass goes on.
  bool shapeIsNew = false;
  uint32_t sourcePartFlags = 0;
  DAMPageNo current = 0;        // pass 1: the shape index being filled; pass 2: the new part
  bool currentIsSource = false; // pass 2: the source part itself (deleted, or a merge as one part)
  FmtXY sourcePartPos{};
  PlaceFlags sourcePartWord = 0;
  int32_t currentNet = 0;
  bool bulletinWarned = false;  // the bulletin-board overflow message, once per merge

  // First-match indexes of the record's lists, kept with them.
  std::unordered_map<uint32_t, uint32_t> pages[kMergeListSlots];
  std::unordered_map<int32_t, int32_t> shapeKeys;
  std::unordered_map<int32_t, int32_t> netsByNumber;    // old net number -> entry
  std::unordered_map<uint32_t, int32_t> netsByPage;     // old net page -> entry
};

// ---- Lists ---------------------------------------------------------------
int32_t MergeListCount(const void* list);
inline char* MergeListEntries(void* list) { return static_cast<char*>(list) + sizeof(int32_t); }
// Appends one entry, growing the block; false when the heap refused.
bool MergeListAppend(const MergeRun& run, void*& list, const void* entry, size_t bytes);
// Builds the run's indexes from what the record's lists already hold.
void MergeIndexLists(MergeRun& run);
bool MergeAddPagePair(MergeRun& run, int slot, DAMPageNo oldPage, DAMPageNo newPage);
// The new page of the first entry with that old page, else the empty number.
DAMPageNo DDM_TPWMarge_GetNewPageNo(const MergeRun& run, int slot, DAMPageNo oldPage);
bool MergeAddShapeKey(MergeRun& run, int32_t oldKey, int32_t newKey);
// The new key of the first entry with that old key, or -1.
int32_t DDM_TPWMarge_GetNewShapeKey(const MergeRun& run, int32_t oldKey);
// The entry index of the net: by number when it is 1 or more, else by page; -1.
int32_t DDM_TPWMarge_FindNet(const MergeRun& run, int32_t oldNet, DAMPageNo oldPage);
MergeNetEntry* MergeNetAt(const MergeRun& run, int32_t index);
bool MergeAddNet(MergeRun& run, int32_t oldNet, DAMPageNo oldPage);
// Row n (1024 and up) of the kept generated via rows, or null.
const void* DDM_TPWMarge_GetGenViaRow(const void* rows, int32_t n);
bool DDM_TPWMarge_AddShapePageCount(MergeRun& run, int32_t oldKey, uint32_t pageCode, int16_t level, int32_t count,
                                    uint32_t offset);

// ---- Placement -------------------------------------------------------------
inline constexpr int32_t kMergeFullTurn = 360000;
inline constexpr int32_t kMergeTenthDegreeVersion = 3030001;
// The option word applied to a record's word: mirror x toggled by the
// option's bit 0, angles added in 24 bits and brought below a full turn,
// the record's low byte kept.
PlaceFlags MergeCombineWord(PlaceFlags record, PlaceFlags option);
// A word of a design older than 3030001 (angle in 0.1 degree) in 0.001 degree.
PlaceFlags MergeOldAngleWord(PlaceFlags word);
// A point of the other design placed at the pick point.
FmtXY MergePlace(const MergeRun& run, int32_t x, int32_t y);
// A point inside the current source part placed with the new part.
FmtXY MergePlaceInPart(const MergeRun& run, int32_t x, int32_t y, PlaceFlags newWord, FmtXY newPos);

// ---- Checks of a page of the other design --------------------------------
// True when every field and record the merge reads of the page lies in its
// data and holds what may be used (terminated names, levels in use, counts
// within the data). Pages of codes the merge does not read pass.
bool MergePageFits(const MergeRun& run, const DataPH* head, const void* data);
// "ファイルが壊れています." with the caption.
void MergeShowBroken(const MergeRun& run);

// What the rehearsal of the passes learns before anything changes: the pages
// the translations will hold, and the state that follows the page order.
struct MergeRehearsal {
  std::unordered_set<uint32_t> shapeIndexes;  // the other design's shape index pages
  std::unordered_set<uint32_t> shapeInfos;    // its part types that will be taken over
  std::unordered_set<int32_t> shapeKeys;      // shape heads seen
  std::unordered_set<std::string> names;      // prefixed reference names taken so far
  bool haveIndex = false;
  bool indexIsNew = false;
  bool havePart = false;
};
// The failures the passes would meet, met first: a page of the first walk
// (pass 1's order) or of the second (pass 2's order). False after the
// message the pass would have shown ("ファイルが壊れています." where the
// pass fails silently: only a broken file gets there).
bool MergeRehearseShapes(MergeRun& run, MergeRehearsal& r, const DataPH* head, const void* data);
bool MergeRehearseParts(MergeRun& run, MergeRehearsal& r, const DataPH* head, const void* data);
// The reference name a prefixed part takes ("A-" and "U 1" give "A-U1").
std::string MergePrefixedName(const MergeRun& run, const char* name);
bool MergeUsesPrefix(const MergeRun& run, const char* name);

// ---- Page routines (true: handled or skipped; false: the page failed) ----
bool DDM_TPWMarge_ViaTbl(MergeRun& run, const DataPH* head, const void* data);
bool DDM_TPWMarge_NetGrp(MergeRun& run, const DataPH* head, const void* data);
bool DDM_TPWMarge_ShapeIndex(MergeRun& run, const DataPH* head, const void* data);
bool DDM_TPWMarge_ShapeHead(MergeRun& run, const DataPH* head, const void* data);
// Vias, lines, texts and planes of a shape, with the directory entry they came in.
bool DDM_TPWMarge_ShapePage(MergeRun& run, const TPWDirEntry& entry, const DataPH* head, const void* data);
bool DDM_TPWMarge_ShapeInfo(MergeRun& run, const DataPH* head, const void* data);
bool DDM_TPWMarge_SymPlace(MergeRun& run, const DataPH* head, const void* data);
bool DDM_TPWMarge_SymData(MergeRun& run, const DataPH* head, const void* data);
bool DDM_TPWMarge_SymPin(MergeRun& run, const DataPH* head, const void* data);
bool DDM_TPWMarge_PinFig(MergeRun& run, const DataPH* head, const void* data);

// The part-information message ("部品情報データが見つかりません。…").
void MergeShowNoPartInfo(const MergeRun& run);
// Number of shape pages whose name, trailing blanks cut, is 'name' in any case.
int DDM_TPWMarge_ShapeNameCount(const char* name);

// ---- Figure and signal data (merge_figures.cpp, merge_signals.cpp) --------
// Each takes one page of the other design in passes 2, 3 and 5 and answers
// as the other page routines do.
bool DDM_TPWMarge_FigVia(MergeRun& run, const DataPH* head, const void* data);
bool DDM_TPWMarge_FigLine(MergeRun& run, const DataPH* head, const void* data);
bool DDM_TPWMarge_Text(MergeRun& run, const DataPH* head, const void* data);
bool DDM_TPWMarge_Plane(MergeRun& run, const DataPH* head, const void* data);
bool DDM_TPWMarge_FigTaper(MergeRun& run, const DataPH* head, const void* data);
bool DDM_TPWMarge_PinRef(MergeRun& run, const DataPH* head, const void* data);
bool DDM_TPWMarge_SigTaper(MergeRun& run, const DataPH* head, const void* data);
bool DDM_TPWMarge_SigVia(MergeRun& run, const DataPH* head, const void* data);
bool DDM_TPWMarge_SigString(MergeRun& run, const DataPH* head, const void* data);
bool DDM_TPWMarge_Rats(MergeRun& run, const DataPH* head, const void* data);

// The failures of these pages that come before any change, met in the check
// walk: pages without records the mode would fail on, and strings on levels
// that cannot carry them (after the level message). False: the merge fails.
bool MergeRehearseData(const MergeRun& run, const DataPH* head, const void* data);
// Bytes of a page's data as the walk hands it over.
inline uint32_t MergeDataBytes(const DataPH* head) {
  return head->pageSize > kDataPHBytes ? head->pageSize - kDataPHBytes : 0;
}
// The level messages of a signal string: false after the message when the
// level is not a wiring level or is a negative layer.
bool MergeStringLevelOk(const MergeRun& run, int16_t level);
// Copies a string's used points placed for the merge: every point with
// coordinates is placed, arc centres swap their sense under an odd mirror,
// and linked taper pages go through the signal-taper list. 'clearUnlinked'
// drops the taper marks of line points without a link. False when a linked
// page has no new page.
bool MergePlaceStringPoints(const MergeRun& run, const void* string, int32_t used, SigPoint* out,
                            bool clearUnlinked);
// Stores a live string of the other design under the open design's net,
// its points placed (MergePlaceStringPoints). False when not stored.
bool MergeStoreString(const MergeRun& run, const uint8_t* rec, int32_t netNo, bool clearUnlinked);
// The three points of a signal taper placed for the merge.
void MergePlaceTaper(const MergeRun& run, struct SigTaper* taper);
// The via number a record of the new shape takes: below 1024 as it is, else
// its low 16 bits under the defined-via number of its generated row. False
// when no row was kept.
bool MergeShapeViaNumber(const MergeRun& run, int32_t source, int32_t* out);

// ---- Flattening for a merge as one part (merge_flatten.cpp) ----------------
// Pass 5: what the current source part's shape adds to the new shape's counts.
int DDM_TPWMarge_PartCountSym(MergeRun& run, int32_t oldShapeIndexPage);
// Pass 2: the current source part's shape copied into the new shape as it
// lies on the board. 0 when a page failed.
int DDM_TPWMarge_PartSymShape(MergeRun& run, DAMPageNo shapeIndex);
// The page of the new shape of a kind (1 vias, 2 lines, 3 texts, 4 planes)
// and level, made once with the counted capacity; null when not to be had.
DataPH* DDM_TPWMarge_PartGetShapePage(MergeRun& run, int kind, int16_t level, int32_t capacity);
// Writes one 60-byte or 200-byte record into a new-shape page (the kind's
// page of the level). False when the page is not there or has no room left.
bool MergeShapeWrite(MergeRun& run, int kind, int16_t level, const void* rec, size_t bytes);
// Pass 2 of a merge as one part: the pin figures of a source part become
// vias of the new shape.
bool DDM_TPWMarge_PartPinFigs(MergeRun& run, const DataPH* head, const void* data);

// ---- Defined vias after a merge (merge_defvia.cpp) -------------------------
// 1 when every marked pin figure and signal via has a via number of the open
// design, 0 after one message per failing defined via.
int DDM_TPWMarge_DefViaCheck(DDMContext* ctx, plat::Hwnd owner, TpwMergeInfo* info, uint32_t pinMark,
                             uint32_t viaMark, int32_t pickX, int32_t pickY);
// The pin page of the part a merge as one part placed, from its shape's vias;
// null when the shape has none or no page could be made.
DataPH* DDM_TPWMarge_PartSymPin(MergeRun& run, DataPH* part, DataPH* shape);

// The merge proper, behind DDM_TPWMarge_DataMarge.
int MergeFrame_DataMarge(plat::Hwnd owner, DDMContext* ctx, EditSink& sink, const EnvPathFile* other, int32_t x,
                         int32_t y, const TpwMergeOptions* options, TpwMergeInfo* info, const char* caption,
                         ProgressPort* progress, int mode);
// The signal-line merge, behind DDM_TPWLGLineMarge_DataMarge (merge_sigline.cpp):
// mode 0 stores, any other mode only matches the nets and collects the rows.
int MergeSignalLines(plat::Hwnd owner, DDMContext* ctx, EditSink& sink, const EnvPathFile* other, int32_t x,
                     int32_t y, const TpwMergeOptions* options, TpwMergeInfo* info, const char* caption,
                     ProgressPort* progress, int mode);
