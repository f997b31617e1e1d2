// The largest clearances over the rules in use and the switch for clearances
// from the signal-line settings table: process-wide, kept until rebuilt.
#include <algorithm>
#include <array>

#include "core/base/check/check_strings.h"
#include "core/base/res/string_table.h"
#include "core/db/pages/drc_param.h"
#include "core/editops/realtime_check.h"
#include "core/editops/realtime_check_state.h"
#include "core/nets/net_walk_internal.h"
#include "core/tables/check_clearance.h"
#include "core/tables/check_levels.h"
#include "core/tables/level_table.h"

namespace {

// Reduces the clearance rules in use to one largest value for each listed pair of codes. A rebuild
// first refreshes the switch from the settings table and goes on only when it is on; it then
// collects rule numbers from the levels and net groups and folds their clearances into g_max. The
// getters read these two globals under the same lock.
constexpr int kMaxEntries = 51;
constexpr int32_t kLastRule = 128;

struct PairEntry {
  int index;
  int32_t a, b;
};
// Slots 0, 5, 11 and 18 to 50 have no row here, so they stay at -1 after a rebuild.
constexpr PairEntry kPairs[] = {
    {1, 18, 18},  {2, 18, 17},  {3, 18, 19},  {4, 18, 64},  {6, 32, 18},  {7, 32, 32},  {8, 32, 17},  {9, 32, 19},
    {10, 32, 64}, {12, 48, 18}, {13, 48, 32}, {14, 48, 48}, {15, 48, 17}, {16, 48, 19}, {17, 48, 64},
};

std::array<int32_t, kMaxEntries> MinusOnes() {
  std::array<int32_t, kMaxEntries> a;
  a.fill(-1);
  return a;
}

std::array<int32_t, kMaxEntries> g_max = MinusOnes();
int g_slin = 0;

}  // namespace

std::recursive_mutex& RtCheckMutex() {
  static std::recursive_mutex m;
  return m;
}

int DDM_drcCheck_SetSLIN_use(DDMContext* ctx) {
  // The lock has to be recursive: the rebuild calls this while already holding it, and a plain
  // mutex would block there.
  std::lock_guard<std::recursive_mutex> hold(RtCheckMutex());
  const DRCParam* p = ctx ? DDM_Open_DRCParam(ctx) : nullptr;
  g_slin = p && (p->flags & kDrcNetRulesFirst) ? 1 : 0;
  return g_slin;
}

int DDM_drcCheck_GetSLIN_use() {
  std::lock_guard<std::recursive_mutex> hold(RtCheckMutex());
  return g_slin;
}

int32_t DDM_drcCheck_GetClearanceMax(int i) {
  std::lock_guard<std::recursive_mutex> hold(RtCheckMutex());
  return i >= 0 && i < kMaxEntries ? g_max[static_cast<size_t>(i)] : -1;
}

int DDM_drcCheck_SetClearanceMax(DDMContext* ctx) {
  std::lock_guard<std::recursive_mutex> hold(RtCheckMutex());
  if (!DDM_drcCheck_SetSLIN_use(ctx)) return 0;
  bool used[kLastRule + 1] = {};
  auto mark = [&](int32_t rule) {
    // Numbers such as 0 or 129 are dropped; the array ends at 128.
    if (rule >= 1 && rule <= kLastRule) used[rule] = true;
  };
  if (DataPH* t = DDM_Open_LevelTable(ctx)) {
    const int32_t levels = drcLevelsInUse(t);
    for (int32_t k = 1; k <= levels; ++k)
      if (TLV_Get_DrcMode(t, static_cast<int16_t>(k)) == 0) mark(TLV_Get_DrcRule(t, static_cast<int16_t>(k)));
  }
  const int32_t groups = NetListCount(ctx);
  for (int32_t g = 0; g < groups; ++g)
    if (const NetGrpData* grp = NetListGroup(ctx, g)) mark(grp->ruleNo);
  if (std::none_of(used + 1, used + kLastRule + 1, [](bool b) { return b; })) {
    plat::MessageBox(nullptr, QNT_LoadString(kIdsDrcNoRuleNumbers), QNT_LoadString(kIdsDrcNoRuleNumbersCaption),
                     plat::MB_OK);
    // Like the return of 0 above, this leaves the maxima of an earlier rebuild in place, since
    // g_max is reset only below.
    return -1;
  }
  g_max = MinusOnes();
  for (int32_t rule = 1; rule <= kLastRule; ++rule) {
    if (!used[rule]) continue;
    for (const PairEntry& p : kPairs) {
      // With two used rules giving 100 and 150 for a pair, the slot ends at 150; a -1 never lowers
      // it.
      int32_t v = -1;
      drcClearanceGetRule(rule, p.a, p.b, &v);
      g_max[static_cast<size_t>(p.index)] = std::max(g_max[static_cast<size_t>(p.index)], v);
    }
  }
  return 1;
}
