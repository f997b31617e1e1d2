// The real-time clearance check (see the header): set-up, the line check, the
// via check and the published result.
//
// One check at a time: a process-wide mutex held for the whole call guards
// the last result, the notice flag, the largest clearances and the settings
// switch (realtime_clearance_max.cpp). The work set is kept between calls;
// every list is emptied at the start of a call, so nothing leaks from one
// check into the next.
#include "core/editops/realtime_check.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <new>

#include "core/base/check/check_strings.h"
#include "core/base/check/fill_geometry.h"
#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/figures/figure_check_lines.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/editops/probe_step_internal.h"
#include "core/editops/realtime_check_internal.h"
#include "core/editops/realtime_check_state.h"
#include "core/nets/net_rule.h"
#include "core/tables/check_clearance.h"
#include "core/tables/check_levels.h"
#include "core/tables/check_maxima.h"
#include "core/tables/system_table.h"

namespace {

// ViaCheck walks the via layer rows from 1 up to and including this one. Row 0 is left out because
// LineCheck treats index 0 as a level without a via layer.
constexpr int32_t kLastViaLayerRow = 127;

DrcCheckResult g_last{};
RtNoticePort g_notice = nullptr;

uint32_t DataType(const RtDrcWork& w, int16_t level) { return TLV_GetLevCode_DatType(w.levels, level); }
// A level takes part in the check when its mode is 0; any other value leaves it out.
bool Checked(const RtDrcWork& w, int16_t level) { return TLV_Get_DrcMode(w.levels, level) == 0; }

void ShowViaLayerBroken() {
  plat::MessageBox(nullptr, QNT_LoadString(kIdsDrcViaLayerBroken), QNT_LoadString(kIdsDrcFatalCaption),
                   plat::MB_OK | plat::MB_ICONERROR);
}

// Empties the candidate lists (once per check, and per level of a via).
void ClearCandidates(RtDrcWork& w) {
  w.pins.clear();
  w.pinLines.clear();
  w.pinFills.Clear();
  w.lines.clear();
  w.vias.clear();
  w.fillLists.clear();
  w.partsVisited = 0;
}

// Needs w.ctx set, since the reading's number is asked for it, and must run before RtNetRule and
// RtOpenIndex: the first fills a cache that may be emptied here, the second looks at w.reading.
void Reset(RtDrcWork& w) {
  ClearCandidates(w);
  w.maxLineWidth = w.maxPadWidth = w.maxHole = w.maxPinWidth = 0;
  w.noticeShown = false;
  w.res = DrcCheckResult{};
  w.padCache.clear();  // its misses raise the widest pad of this call
  // Points into padCache, so it has to go whenever that map is cleared.
  w.lastPad = nullptr;
  const uint64_t reading = ProbeStepReadingNo(w.ctx);
  // Number 0 means no open scope, so two calls in a row with 0 still drop everything, while 5
  // followed by 5 keeps the caches and 5 followed by 6 drops them.
  if (reading == 0 || reading != w.reading) {
    // Within one reading nobody writes the design (probe_step.h), so the
    // clearances and net rules looked up stay true from step to step; each
    // lookup opens a context and copies two tables.
    w.clearanceCache.clear();
    w.netRuleCache.clear();
    w.groups.clear();
    w.groupPages.clear();
    w.groupsLoaded = false;
    // The flag and the strings go together: LevelStrings appends to the list when it loads a
    // level, so strings left behind would appear twice.
    for (auto& [level, list] : w.levelStrings) list.loaded = false, list.strings.clear();
  }
  w.reading = reading;
}

// Top is the larger y here, so it grows upward and bottom shrinks. The point (100, 200) with
// margin 50 gives left 50, top 250, right 150, bottom 150. The sums are made in 64 bits and
// clamped, so an item near the coordinate limit does not wrap round.
LtrbRect Widen(const LtrbRect& r, int64_t m) {
  auto c = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return {c(r.left - m), c(r.top + m), c(r.right + m), c(r.bottom - m)};
}

// Result of one pass: a violation, a fault, or neither.
enum class Outcome { Clean, Violation, Fault };

// Gathers the candidates of all levels on the item's layer before any row is evaluated, so a fault
// while collecting fills or parts is returned even where a row would have found a violation.
Outcome LineCheck(RtDrcWork& w, const DDMLRec& entry, int16_t level) {
  const int16_t layer = TLV_Get_Layer(w.levels, level);
  if (layer == 0) return Outcome::Clean;  // the caller turns this into 2
  const int32_t own = TLV_GetViaLayerIdx(w.levels, level);
  // RtMakePad takes the aperture at idx2 when there is one, else that at idx1. With own index 3
  // and partner 5, a Routing2 level passes (5, 3) and prefers its own pad; another level passes
  // (3, 5) and prefers the partner's. Without a partner these become (3, 3) and (3, 0).
  int32_t idx1 = 0, idx2 = 0, partner = 0;
  if (DataType(w, level) == kLevDataTypeRouting2) {
    if (own == 0) {
      ShowViaLayerBroken();
      return Outcome::Fault;
    }
    idx2 = own;
    idx1 = drcGetSignalViaLevNo(1, layer, level, w.levelCount, w.levelRows, &partner) ? partner : idx2;
  } else {
    if (own == 0) {
      ShowViaLayerBroken();
      return Outcome::Fault;
    }
    idx1 = own;
    idx2 = drcGetSignalViaLevNo(0, layer, level, w.levelCount, w.levelRows, &partner) ? partner : 0;
  }
  DRCLA item{};
  drcPdlDataSet(w.ctx, &item, &entry.fig);
  item.level = entry.level;
  item.rule = w.itemRule;
  w.level = level;
  // Set before the collecting calls, which compare their candidates with this area.
  w.area = drcPrimLtrb(item, w.margin);
  for (int16_t k = 1; k <= w.levelCount; ++k) {
    if (!Checked(w, k) || TLV_Get_Layer(w.levels, k) != layer || !RtIsCopperType(DataType(w, k))) continue;
    if (!RtCollectFills(w, k)) return Outcome::Fault;
  }
  if (!RtCollectParts(w, idx1, idx2, layer)) return Outcome::Fault;
  RtCollectVias(w, idx1, idx2, layer);
  for (int16_t k = 1; k <= w.levelCount; ++k) {
    if (!Checked(w, k) || TLV_Get_Layer(w.levels, k) != layer || !RtIsCopperType(DataType(w, k))) continue;
    if (!RtCollectLines(w, k)) return Outcome::Fault;
  }
  // The first row to report a violation ends the check, so the order of these rows decides which
  // violation is published when there are several.
  if (!w.pins.empty() && RtEvalLineRow(w, RtRow::L1, item)) return Outcome::Violation;
  if (!w.pinLines.empty() && RtEvalLineRow(w, RtRow::L2, item)) return Outcome::Violation;
  if (!w.pinFills.entries.empty() && RtEvalLineRow(w, RtRow::L3, item)) return Outcome::Violation;
  // RtCollectFills adds a store for each level even when it found no fill, so the entries have to
  // be looked at, not the number of stores.
  bool anyFill = false;
  for (const RtFillStore& f : w.fillLists) anyFill = anyFill || !f.entries.empty();
  if (anyFill && RtEvalLineRow(w, RtRow::L4, item)) return Outcome::Violation;
  if (!w.lines.empty() && RtEvalLineRow(w, RtRow::L5, item)) return Outcome::Violation;
  if (!w.vias.empty() && RtEvalLineRow(w, RtRow::L6, item)) return Outcome::Violation;
  return Outcome::Clean;
}

// Tests the via once per via layer row with the pad it has there, against each checked level of
// that row. Unlike LineCheck it evaluates each kind as soon as it is collected, so a violation
// spares the later collecting.
Outcome ViaCheck(RtDrcWork& w, const DDMLRec& entry) {
  const QNFigRec& v = entry.fig;
  for (int32_t row = 1; row <= kLastViaLayerRow; ++row) {
    const ViaLayerRec& vl = w.viaLayers[row];
    if (!RtIsCopperType(DataType(w, vl.level))) continue;
    DrcPadRec item;
    if (!RtMakePad(w, v.tableNo, row, 0, vl.layer, false, &item) || item.holeX == 0) continue;
    item.status = v.status, item.kind = v.kind, item.x = v.p.pos.x, item.y = v.p.pos.y;
    // RtMakePad has already put the pad's class (thermal, clear, hole only) in padType; the via
    // bit is added to it.
    item.padType = static_cast<int16_t>(kDrcPadVia | item.padType);
    item.net = v.phNet;
    item.logicalNet = w.itemNet;
    item.source = entry.source;
    item.rule = w.itemRule;
    w.area = Widen(LtrbRect{item.x, item.y, item.x, item.y}, w.margin);
    for (int16_t k = 1; k <= w.levelCount; ++k) {
      if (!Checked(w, k) || TLV_GetViaLayerIdx(w.levels, k) != row) continue;
      w.level = k;
      // Candidates of the previous level would otherwise be measured against this level's pad. The
      // kept level strings and caches are not touched.
      ClearCandidates(w);
      if (!RtCollectLines(w, k)) return Outcome::Fault;
      if (!w.lines.empty() && RtEvalViaRow(w, RtRow::V1, item)) return Outcome::Violation;
      if (!RtCollectFills(w, k)) return Outcome::Fault;
      // The last store is the one just added for level k.
      if (!w.fillLists.back().entries.empty() && RtEvalViaRow(w, RtRow::V2, item)) return Outcome::Violation;
      if (!RtCollectParts(w, row, 0, vl.layer)) return Outcome::Fault;
      if (!w.pins.empty() && RtEvalViaRow(w, RtRow::V3, item)) return Outcome::Violation;
      if (!w.pinLines.empty() && RtEvalViaRow(w, RtRow::V4, item)) return Outcome::Violation;
      if (!w.pinFills.entries.empty() && RtEvalViaRow(w, RtRow::V5, item)) return Outcome::Violation;
      RtCollectVias(w, row, 0, TLV_Get_Layer(w.levels, k));
      if (!w.vias.empty() && RtEvalViaRow(w, RtRow::V6, item)) return Outcome::Violation;
    }
  }
  return Outcome::Clean;
}

int Run(RtDrcWork& w, plat::Hwnd owner, const DRCParam* param, const DDMLHead* item, int16_t level, int32_t net,
        DDMContext* ctx) {
  // Nothing to check counts as clean, and the work set and the last result stay as they were.
  if (!ctx || !param || !item || item->count < 1) return 0;
  w.ctx = ctx;
  w.owner = owner;
  w.levels = DDM_Open_LevelTable(ctx);
  w.viaTable = DDM_Open_ViaTable(ctx);
  if (!w.levels || !w.viaTable) return 1;
  w.levelRows = reinterpret_cast<const LevelRec*>(static_cast<const char*>(DAM_GetPageData(w.levels)) +
                                                  kLevelRowsOffset);
  w.levelCount = drcLevelsInUse(w.levels);
  w.viaLayers = TVT_Get_TvtViaLayerTbl(w.viaTable);
  w.env = ENV_Of(ctx);
  Reset(w);
  w.offsetFills = SYS_GetFigPlaneMethod_Offset(ctx) != 0;
  w.options = param->flags;
  std::copy(param->tolerance, param->tolerance + kDrcTolerances, w.tol);
  w.slin = (param->flags & kDrcNetRulesFirst) != 0;
  w.itemNet = net;
  w.itemRule = RtNetRule(w, net);
  RtOpenIndex(w);

  w.maxHole = drcMaxHollSize(ctx);
  w.maxPadWidth = drcMaxPadApertureWidth(ctx);
  w.maxLineWidth = drcMaxLineApertureWidth(ctx);
  // Collectors drop what misses the area grown by this, so a margin too small would hide
  // violations. With widths 600, 800 and 200 and a largest clearance of 150 it is 800 + 150 = 950.
  w.margin = std::max({w.maxHole, w.maxPadWidth, w.maxLineWidth}) +
             drcMaxSearchClearanceBy(
                 ctx,
                 [](void* user, int16_t k, int32_t a, int32_t b) {
                   return RtClearance(*static_cast<RtDrcWork*>(user), false, k, a, b);
                 },
                 &w);

  const DDMLRec& entry = DDML_Records(item)[0];
  Outcome out;
  // A via is checked on its own rows, so the level argument is not used for it.
  if (entry.fig.kind == kFigKindVia) {
    out = ViaCheck(w, entry);
  } else {
    if (TLV_Get_Layer(w.levels, level) == 0) return 2;
    out = LineCheck(w, entry, level);
  }
  // A fault returns 1 like a violation, but leaves the pending flag and the last result alone.
  if (out == Outcome::Fault) return 1;
  if (out == Outcome::Clean) return 0;
  if (w.env) w.env->rtCheckErrorPending = 1;
  g_last = w.res;
  return 1;
}

RtDrcWork& Work() {
  static RtDrcWork w;
  return w;
}

}  // namespace

// The key holds byRule in bit 63, where from bit 16, and the low bytes of a and b below: where 2,
// a 5, b 7 without byRule gives 0x20507.
int32_t RtClearance(RtDrcWork& w, bool byRule, int32_t where, int32_t a, int32_t b) {
  const uint64_t key = (uint64_t{byRule} << 63) | (uint64_t(uint32_t(where)) << 16) | (uint64_t(a & 0xFF) << 8) |
                       uint64_t(b & 0xFF);
  auto it = w.clearanceCache.find(key);
  if (it != w.clearanceCache.end()) return it->second;
  // Stays -1 if the lookup sets nothing, and is cached too, so a missing clearance is not looked
  // up again while the cache stands.
  int32_t v = -1;
  if (byRule) {
    drcClearanceGetRule(where, a, b, &v);
  } else {
    drcClearanceGet(static_cast<int16_t>(where), a, b, &v);
  }
  w.clearanceCache.emplace(key, v);
  return v;
}

int32_t RtNetRule(RtDrcWork& w, int32_t net) {
  // No net means rule 0, without a lookup.
  if (net == -1) return 0;
  auto it = w.netRuleCache.find(net);
  if (it != w.netRuleCache.end()) return it->second;
  const int32_t r = sLN_NetData_Ret_DrcRuleNo(w.ctx, 0, net);
  w.netRuleCache.emplace(net, r);
  return r;
}

void RtShowNotice(RtDrcWork& w) {
  // Reset clears the flag, so one check shows the notice at most once however many clearances are
  // missing.
  if (w.noticeShown) return;
  const char* caption = QNT_LoadString(kIdsDrcRealTimeCaption);
  const char* text = QNT_LoadString(kIdsDrcNoClearance);
  if (g_notice) {
    g_notice(w.owner, caption, text);
  } else {
    plat::MessageBox(w.owner, text, caption, plat::MB_OK | plat::MB_ICONWARNING);
  }
  w.noticeShown = true;
}

int RealTimeDRC(plat::Hwnd owner, const DRCParam* param, const DDMLHead* item, int16_t level, int32_t net,
                DDMContext* ctx) {
  std::lock_guard<std::recursive_mutex> hold(RtCheckMutex());
  try {
    return Run(Work(), owner, param, item, level, net, ctx);
  } catch (const std::bad_alloc&) {
    return 1;
  }
}

// Gives the address of the one shared record, which the next published violation overwrites; a
// caller that needs it longer must copy it.
const DrcCheckResult* DDM_RT_GetErr() { return &g_last; }

// Null brings the plain message box back. The lock keeps the port from changing during a running
// check.
void DDM_drcCheck_SetNoticePort(RtNoticePort port) {
  std::lock_guard<std::recursive_mutex> hold(RtCheckMutex());
  g_notice = port;
}
