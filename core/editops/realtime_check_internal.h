// The work set of one real-time check and the steps its files share.
#pragma once
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/base/check/drc_pad_fill.h"
#include "core/base/check/drc_records.h"
#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/line_list.h"
#include "core/db/planes/plane_check_fill.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/nets/net_group.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "platform/msgbox.h"

struct EnvironTable;
struct DRCParam;
class RtDesignIndex;

// Tolerance slots of the check parameters.
enum RtTol : int {
  kTolViaVia, kTolViaLine, kTolViaFill, kTolViaPin, kTolLineLine,
  kTolLineFill, kTolLinePin, kTolFillFill, kTolFillPin, kTolPinPin,
};
// Object kinds of the result record.
enum : int16_t { kObjFill = 3, kObjPinLine = 4, kObjPin = 5, kObjPinFill = 6, kObjLine = 8, kObjVia = 9 };
// Clearance kinds.
enum : int32_t {
  kClrPin = 17, kClrVia = 18, kClrHole = 19, kClrLine = 32, kClrFill = 48, kClrText = 64,
  kClrViaHoleToPin = 80, kClrHoleToHole = 144,
};

// The offset step of the fills, replaceable by the tests.
using RtOffsetFn = DataPH* (*)(DDMContext* ctx, plat::Hwnd owner, DataPH* plane, int inward);
void RtSetOffsetFn(RtOffsetFn fn);  // null: the plane outline offset
// With 'on', every string of another net on the level is converted, as the
// literal collection does; off (the default) passes over strings whose trace
// rectangle misses the search area. The tests compare the two.
void RtSetLiteralCollection(bool on);

struct RtFillStore {
  std::vector<DrcFillRec> entries;
  std::vector<std::vector<DRCLA>> edges;  // owns each entry's edges
  int16_t level = 0;
  void Clear() {
    entries.clear();
    edges.clear();
  }
};

// A net group of the design's net list and its data pages (string and via
// pages), gathered once per call.
struct RtGroup {
  const NetGrpData* grp;
  uint32_t firstPage, pageCount;  // into RtDrcWork::groupPages
};
struct RtGroupPage {
  void* page;
  uint32_t code;
};
// A live string of a level, of any net, with its trace rectangle and
// whether any of its points carries a taper.
struct RtLevelString {
  const NetGrpData* grp;
  const void* s;
  MinMaxRect rect;
  bool tapers;
};
// A via row's pad at one pair of via layers and a layer, and the half-box of
// its first via layer's aperture, found once per call.
struct RtPadInfo {
  bool collected;
  DrcPadRec pad;
  int32_t outX, outY;
};

struct RtDrcWork {
  DDMContext* ctx = nullptr;
  plat::Hwnd owner = nullptr;
  DataPH* levels = nullptr;
  const LevelRec* levelRows = nullptr;
  int32_t levelCount = 0;
  void* viaTable = nullptr;
  const ViaLayerRec* viaLayers = nullptr;
  EnvironTable* env = nullptr;

  std::vector<DrcPadRec> pins;
  std::vector<DRCLA> pinLines;
  RtFillStore pinFills;
  std::vector<DRCLA> lines;
  std::vector<DrcPadRec> vias;
  std::vector<RtFillStore> fillLists;  // one per level collected
  int32_t partsVisited = 0;

  LtrbRect area{};
  LtrbRect area2{};
  int16_t level = 0;

  uint32_t options = 0;
  int32_t tol[10]{};
  int32_t maxLineWidth = 0, maxPadWidth = 0, maxHole = 0, maxPinWidth = 0;
  int32_t margin = 0;
  bool offsetFills = false;
  bool noticeShown = false;
  bool slin = false;

  int32_t itemNet = -1;
  int32_t itemRule = 0;
  DrcCheckResult res{};

  // The groups, the levels' strings, the clearances and the net rules are
  // gathered once per call, or once per reading of a routing step
  // (probe_step.h): 'reading' names it.
  std::vector<RtGroup> groups;
  std::vector<RtGroupPage> groupPages;
  bool groupsLoaded = false;
  // A level's strings with whether they are gathered for the current call
  // or reading; dropping them keeps the storage, so a call outside a routing
  // step does not hand its pages back to the system and fault them in again.
  struct LevelStringList {
    bool loaded = false;
    std::vector<RtLevelString> strings;
  };
  std::unordered_map<int16_t, LevelStringList> levelStrings;
  uint64_t reading = 0;
  std::unordered_map<uint64_t, RtPadInfo> padCache;
  uint64_t lastPadKey = 0;
  const RtPadInfo* lastPad = nullptr;  // into padCache, whose nodes stay put
  std::unordered_map<uint64_t, int32_t> clearanceCache;
  std::unordered_map<int32_t, int32_t> netRuleCache;
  // Outside a routing step: the index of the strings and vias, brought up
  // to date for this call (realtime_check_index.h); null: walk the pages.
  const RtDesignIndex* index = nullptr;
};

// ---- Lookups ------------------------------------------------------------------
// The clearance of (a, b) in the rule of a level (byRule false) or in rule
// 'where'; -1 when missing. Cached for the call.
int32_t RtClearance(RtDrcWork& w, bool byRule, int32_t where, int32_t a, int32_t b);
// The rule number of a net (0 for -1 or none), cached for the call.
int32_t RtNetRule(RtDrcWork& w, int32_t net);
bool RtIsCopperType(uint32_t dataType);
bool RtMeets(const LtrbRect& a, const MinMaxRect& b);

// ---- Collection ---------------------------------------------------------------
// Live signal records: deleted ones only while another designer holds them.
inline bool RtSigLive(uint32_t status) { return !(status & kSigStsDeleted) || (status & kSigStsHeld); }
bool RtHasTapers(const void* s);
// fn(string) for the string records of a string page the check reads:
// records 0 .. count-1 up to the first of another kind, in one pass.
template <typename Fn>
void RtForPageStrings(DDMContext* ctx, void* page, Fn fn) {
  const int32_t count = SigPageCount(ctx, page);
  ForEachSigVarRecord(page, [&](int32_t n, char* s) {
    if (n >= count || reinterpret_cast<const SigStringData*>(s)->kind != kSigKindString) return false;
    fn(reinterpret_cast<const SigStringData*>(s));
    return true;
  });
}
// fn(via) for the live vias of a via page, up to the first record of
// another kind.
template <typename Fn>
void RtForPageVias(const void* page, Fn fn) {
  const DataPH& h = *DAM_GetPageHeader(page);
  const int64_t bytes = int64_t{h.pageSize} - int64_t{kDataPHBytes};
  for (int32_t i = 0, count = std::max(h.cnt, 0); i < count; ++i) {
    const int64_t at = kSigPageFirstRecord + int64_t{kSigViaBytes} * i;
    if (at + kSigViaBytes > bytes) break;
    const auto* v = reinterpret_cast<const SigVia*>(static_cast<const char*>(page) + at);
    if (v->kind != kSigKindVia) break;
    if (RtSigLive(v->status)) fn(v);
  }
}
// Opens the index for the call when it may be used (outside a routing
// step, not collecting literally).
void RtOpenIndex(RtDrcWork& w);
// Pads: the pad of via row viaNo at the first (or, when its aperture is set,
// the second) via layer, hole sizes at 'layer'. False when it is not
// collected (no aperture and no hole, or a hole only with the drill check off).
bool RtMakePad(RtDrcWork& w, int32_t viaNo, int32_t idx1, int32_t idx2, int16_t layer, bool figureVia,
               DrcPadRec* out);
// A plane offset inward by half its plane-line width (a heap copy), or null.
DataPH* RtOffset(RtDrcWork& w, DataPH* plane);
// A fill page as polygon edges (offset first when fills are offset and its
// plane line has a width). False when the offset fails (nothing shown); ok
// false when the page gives no edges.
struct RtPolygon {
  DrcPolyHead head{};
  std::vector<DrcPolyEdge> edges;
  int32_t outerLast = -1;
  bool ok = false;
};
bool RtFillPolygon(RtDrcWork& w, DataPH* page, int16_t level, RtPolygon* out);
// The box saying a fill cannot be turned into check edges.
void RtShowGarbledFill();
// Pins, pin figure lines and pin fills of the parts meeting the search area at
// the via layers idx1 (and idx2) and the layer; false on a fault (box shown).
bool RtCollectParts(RtDrcWork& w, int32_t idx1, int32_t idx2, int16_t layer);
// Fills of the level appended as a new fill list; false on a fault (box shown).
bool RtCollectFills(RtDrcWork& w, int16_t level);
// Vias of all nets in the search area, then every figure via.
void RtCollectVias(RtDrcWork& w, int32_t idx1, int32_t idx2, int16_t layer);
// Figure lines of the level and the other nets' lines of the level in the area.
bool RtCollectLines(RtDrcWork& w, int16_t level);
// The net groups of the design with their pages (once per call, on the
// first walk of them).
void RtLoadGroups(RtDrcWork& w);

// ---- Evaluation ---------------------------------------------------------------
// The rows of the pair table: what the item is checked against.
enum class RtRow { L1, L2, L3, L4, L5, L6, V1, V2, V3, V4, V5, V6 };
// One row over its collected candidates (L4: every fill list): true on a
// violation, which the result record then holds.
bool RtEvalLineRow(RtDrcWork& w, RtRow row, const DRCLA& item);
bool RtEvalViaRow(RtDrcWork& w, RtRow row, const DrcPadRec& item);
// The missing-clearance notice, once per check.
void RtShowNotice(RtDrcWork& w);
