// The via list of the routing-tool export.
#include "editor/exchange/dsn_vias.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/db/figures/via_kind.h"
#include "core/tables/defvia_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_table.h"

namespace {

// Works out which vias the design file offers and writes them as one "(via ...)" list.
// DsnViaListWrite gathers the relay numbers and checks their lands before it writes anything, then
// puts the defined vias' names first and the relays after them. DsnViaListWriteBoardSim writes
// while it walks the table, taking rows the design uses. Both walk the rows through ForEachSetRow
// and judge them with Lands, the first needing a land on all output levels, the second on just
// one.
constexpr int32_t kDefViaNames = 128;

// Number 1 is plain "VIA" and 2 is "VIA2". The wiring section builds the same names for the
// router's export, so both must change together.
std::string ViaName(int32_t n) { return n == 1 ? std::string("VIA") : DsnFmt("VIA%d", n); }

// The rows considered: 1 up to below the use count, set.
template <typename Fn>
void ForEachSetRow(void* vias, Fn fn) {
  // With a use count of 4 the rows are 1, 2 and 3. fn cannot stop the walk, so the callers'
  // lambdas keep a flag and return at once after a failure.
  const int32_t rows = TVT_Get_ViaTbl_UseNum(vias);
  for (int32_t k = 1; k < rows; ++k)
    if (const QNViaTblRec* r = TVT_Get_QNViaTblRec(vias, k); r && TVT_Get_SetMode(r) != 0) fn(*r);
}

// Whether the via has a land on every (all) or on any (!all) chosen Signal
// or Power level that has a layer.
bool Lands(const ViaLayerRec* layers, const QNViaTblRec& r, const DsnLevelList& list, bool all) {
  for (int16_t kind : {kDsnSignal, kDsnPower})
    for (const DsnLevelEntry& e : list.entries) {
      if (e.kind != kind || !e.chosen() || DsnLayerNo(e.level, list) == 0) continue;
      const bool land = TVT_Get_AptNo_Level(layers, &r, e.level) > 0;
      if (all && !land) return false;
      if (!all && land) return true;
    }
  // With no level to test, a via passes when all lands are needed and fails when one is enough.
  return all;
}

int RelayViaMissing(int32_t n) {
  DsnErrorLine(DsnFmt(DsnSjis("中継ＶＩＡ %d が未設定です\r\n").c_str(), n));
  return kDsnRelayViaNoLand;
}

}  // namespace

bool DsnDummyVia(const QNViaTblRec& row) {
  const uint16_t mode = TVT_Get_SetMode(&row);
  return mode >= kViaSetDummyBase && mode < kViaSetDummyBase + 256;
}

int DsnViaNameList(DDMContext* ctx, plat::Hwnd owner, DsnFile* dsn, int write, int16_t* count) {
  *count = 0;
  void* defVias = DDM_Open_DefViaTable(ctx);
  std::vector<std::string> names;
  for (int32_t n = 1; defVias && n <= kDefViaNames; ++n) {
    const int32_t db = TDV_GetDBcno(TDV_Get_DefViaTblRec(defVias, n));
    if (db == 0) continue;
    const std::string name = ViaName(db);
    // Two defined vias with number 3 would both be called VIA3 and could not be told apart in the
    // file.
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      plat::MessageBox(owner, "定義ＶＩＡ表のＤＢ番号が重複しています\n処理を中断します", "",
                       plat::MB_OK | plat::MB_ICONERROR);
      return kDsnWriteFailed;
    }
    names.push_back(name);
  }
  if (names.empty()) {
    plat::MessageBeep(plat::MB_ICONERROR);
    plat::MessageBox(owner, "定義ＶＩＡ表にＤＢ変換番号の設定がありません\n処理を中断します", "",
                     plat::MB_OK | plat::MB_ICONERROR);
    return kDsnWriteFailed;
  }
  *count = int16_t(names.size());
  if (write)
    for (const std::string& name : names)
      if (!DsnPut(dsn, "  " + name)) return kDsnWriteFailed;
  return 0;
}

int DsnViaListWrite(DDMContext* ctx, plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list) {
  void* vias = DDM_Open_ViaTable(ctx);
  const ViaLayerRec* layers = vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr;
  std::vector<int32_t> relays;  // first seen first
  int missing = 0;
  if (vias) ForEachSetRow(vias, [&](const QNViaTblRec& r) {
      const int32_t relay = ViaRec_GetField4(&r);
      if (relay == 0 || missing) return;
      // Tested before the duplicate check, so a further row with a known relay number needs its
      // lands too, not just the first one.
      if (!Lands(layers, r, list, true)) {
        missing = RelayViaMissing(relay);
        return;
      }
      if (std::find(relays.begin(), relays.end(), relay) == relays.end()) relays.push_back(relay);
    });
  if (missing) return missing;
  const bool defined = DDM_GetDefViaUse(ctx) != 0;
  if (!defined && relays.empty()) return RelayViaMissing(0);

  if (!DsnPut(dsn, "(via")) return kDsnWriteFailed;
  if (defined) {
    int16_t count = 0;
    const int r = DsnViaNameList(ctx, owner, dsn, 1, &count);
    if (r) return RelayViaMissing(0);
    void* defVias = DDM_Open_DefViaTable(ctx);
    for (int32_t relay : relays)
      for (int32_t n = 1; n <= kDefViaNames; ++n) {
        // Relay and defined vias share one set of names, so a common number would list the same
        // name twice.
        if (TDV_GetDBcno(TDV_Get_DefViaTblRec(defVias, n)) != relay) continue;
        plat::MessageBeep(plat::MB_ICONWARNING);
        plat::MessageBox(owner, "中継VIA番号が重複しています（定義VIAと通常VIAで）", "警告",
                         plat::MB_OK | plat::MB_ICONWARNING);
        DsnPut(tmp, DsnFmt(DsnSjis("\n中継VIA番号が重複しています DB番号 %d\r\n").c_str(), relay));
        return kDsnOpenFailed;
      }
  }
  // Rows with relay numbers 3, 2, 3 come out as "  VIA3  VIA2".
  for (int32_t relay : relays)
    if (!DsnPut(dsn, "  " + ViaName(relay))) return kDsnWriteFailed;
  return DsnPut(dsn, ")\r\n") ? 0 : kDsnWriteFailed;
}

int DsnViaListWriteBoardSim(DDMContext* ctx, plat::Hwnd, DsnFile* dsn, DsnFile*, const DsnLevelList& list) {
  void* vias = DDM_Open_ViaTable(ctx);
  if (!vias) return 0;
  const ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(vias);
  int listed = 0, failed = 0;
  std::vector<int32_t> seen;  // a via number is one name, however many rows carry it
  ForEachSetRow(vias, [&](const QNViaTblRec& r) {
    const int32_t no = ViaRec_GetNo(&r);
    if (failed || DsnDummyVia(r) || std::find(seen.begin(), seen.end(), no) != seen.end()) return;
    if (!DDM_SameViaNoUseCheck_Pin(ctx, no) && !DDM_SameViaNoUseCheck_Via(ctx, no) &&
        !DDM_SameViaNoUseCheck_QVVia(ctx, no))
      return;
    if (!Lands(layers, r, list, false)) return;
    // Only listed numbers are remembered, so a row without a land does not shut out a later row
    // with the same number.
    seen.push_back(no);
    // The list is opened by its first via, so a design with none gets no "(via" at all and needs
    // no closing.
    if (!listed++ && !DsnPut(dsn, "(via")) failed = 1;
    // Number 1 is VIA1 here, not ViaName's "VIA", which matches the form the wiring section uses
    // for the board simulator.
    if (!failed && !DsnPut(dsn, DsnFmt("  VIA%d", no))) failed = 1;
  });
  if (failed) return kDsnWriteFailed;
  return listed && !DsnPut(dsn, ")\r\n") ? kDsnWriteFailed : 0;
}
