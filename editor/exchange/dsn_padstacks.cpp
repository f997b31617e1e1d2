// The padstack section of the routing-tool export.
//
// NOTES ON THE DESIGN
// (1) Every write to the design file is checked, those of the single
//     padstacks too: a failed shape line ends the section with 3.
// (2) The defined-via padstacks stopping (repeated or missing DB-conversion
//     numbers, a missing flash) makes the section's result 3, but the relay
//     vias are still written so the file stays whole.
#include "editor/exchange/dsn_padstacks.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/via_kind.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_table.h"
#include "editor/exchange/dsn_vias.h"
#include "editor/shell/engine_env.h"
#include "platform/sjis.h"

namespace {

// The defined-via table is walked from 1 up to and including this number.
constexpr int32_t kDefVias = 128;

std::string Mm(int32_t v) { return DsnFmt("%8.3lf", v / kUnitsPerMm); }

// Table rows count from 1. A level that is not found gives 0, which the caller's range test turns
// into defined-via level 0.
int32_t ViaLayerOfLevel(DDMContext* ctx, int16_t level) {
  DataPH* t = TLV_Of(ctx);
  if (!t) return 0;
  const LevelRec* rows = LevTbl_GetRowArray(t);
  for (int32_t i = 1; i <= TLV_Get_Level_UseNum(t); ++i)
    if (rows[i].number == level) return rows[i].viaLayerIdx;
  return 0;
}

struct Shape {
  int32_t x = 0, y = 0;
  uint16_t code = 0;
};
// A missing table or row gives size 0 and code 0, which Round counts as a circle.
Shape ApertureShape(DDMContext* ctx, int32_t apt) {
  DataPH* sizes = TSZ_Of(ctx);
  const TszTblRec* r = sizes ? TSZ_Get_TszTblRec(sizes, apt) : nullptr;
  if (!r) return {};
  const FmtXY w = TSZ_Get_OutWidthXY(r);
  // A height of 0 stands for equal sides: 60 x 0 is returned as 60 x 60.
  return {w.x, w.y == 0 ? w.x : w.y, TSZ_Get_ShpCode(r)};
}
// Codes 0, 2, 4 and 6 are written as circles; the others are written as rectangles.
bool Round(uint16_t code) { return code <= 6 && code % 2 == 0; }

// Holds what one run of the section shares. The lists are references, so they must outlive it, and
// nextPadstackNo must not change between the library images and this section, because defined-via
// numbers are counted from it.
struct Section {
  plat::Hwnd owner;
  DsnFile* dsn;
  DsnFile* tmp;
  const DsnPadLists& lists;
  const DsnLevelList& list;
  DDMContext* ctx;
  void* vias;
  const ViaLayerRec* layers;
  int summary = 0;  // 3 once a summary write failed

  const QNViaTblRec* Row(int32_t viaNo) const { return vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr; }
  // A via without a row gives 0, which callers treat as no pad on that level.
  int32_t Aperture(int32_t viaNo, int16_t level) const {
    const QNViaTblRec* r = Row(viaNo);
    return r ? TVT_Get_AptNo_Level(layers, r, level) : 0;
  }
  bool Put(const std::string& s) const { return DsnPut(dsn, s) != 0; }
  // A failed summary write is only remembered: the design file goes on, and the failure is
  // reported at the end if nothing worse happened.
  void Summary(const std::string& s) {
    if (!DsnPut(tmp, s)) summary = kDsnWriteFailed;
  }
  // Whether an earlier chosen entry than index i has the layer.
  bool LayerSeen(size_t i, int16_t layer) const {
    // Several chosen levels can map to one layer. Callers use this to give the layer one shape,
    // from the first of those levels.
    for (size_t k = 0; k < i; ++k)
      if (list.entries[k].chosen() && DsnLayerNo(list.entries[k].level, list) == layer) return true;
    return false;
  }

  // One shape of a via, defined-via or relay-via padstack: 0, 1 after the
  // warning of an irregular shape (nothing written), 3 a failed write.
  int ShapeWrite(int16_t layer, int32_t apt) const {
    const Shape s = ApertureShape(ctx, apt);
    // The result 1 is not a write failure. Callers stop only on kDsnWriteFailed, so an irregular
    // shape is left out and the padstack goes on with its other layers.
    if (s.code >= kTszShapeIrregular) {
      plat::MessageBeep(plat::MB_ICONWARNING);
      DsnErrorLine(DsnSjis(" ---Warnning----形状 NG \r\n"));
      plat::MessageBox(owner, " ---Warnning----形状 NG \r\n", "警告", plat::MB_OK | plat::MB_ICONWARNING);
      return 1;
    }
    if (Round(s.code))
      return Put(DsnFmt("   (shape (circle L%d", layer)) && Put(DsnFmt("   %8.3lf ))\r\n", s.x / kUnitsPerMm))
                 ? 0
                 : kDsnWriteFailed;
    // The rectangle is centred on the via, so half sizes are written: 3 mm by 1 mm gives -1.5 -0.5
    // 1.5 0.5. The minus signs are part of the format text, so the sizes must not be negative.
    const double hx = s.x / 2.0 / kUnitsPerMm, hy = s.y / 2.0 / kUnitsPerMm;
    return Put(DsnFmt("   (shape (rect L%d", layer)) &&
                   Put(DsnFmt("   -%4lf  -%4lf  %4lf  %4lf))\r\n", hx, hy, hx, hy))
               ? 0
               : kDsnWriteFailed;
  }
  // A via's padstack named by its number, one shape per layer: 0 or 3.
  int ViaPadstackWrite(int32_t v) const {
    // The heading is held back until a level with an aperture turns up, so a via without pads
    // leaves no empty padstack in the file.
    bool opened = false;
    for (size_t i = 0; i < list.entries.size(); ++i) {
      const DsnLevelEntry& e = list.entries[i];
      if (!e.chosen()) continue;
      const int16_t layer = DsnLayerNo(e.level, list);
      if (LayerSeen(i, layer)) continue;
      const int32_t apt = Aperture(v, e.level);
      if (apt <= 0) continue;
      if (!opened && !Put(DsnFmt(" (padstack %d\r\n", v))) return kDsnWriteFailed;
      opened = true;
      if (ShapeWrite(layer, apt) == kDsnWriteFailed) return kDsnWriteFailed;
    }
    return opened && !Put(" )\r\n") ? kDsnWriteFailed : 0;
  }

  // A defined via's padstack: numbered (a = base + defined-via number) for
  // pins, else named. 0; 1 a flash is missing and keepGoing is off; 3 a
  // failed write.
  int DefViaPadstackWrite(int32_t a, bool numbered, const std::string& name, bool keepGoing) const {
    void* defVias = DDM_Open_DefViaTable(ctx);
    if (!defVias) return 0;
    // With a base of 200, padstack 203 is defined via 3. By name, a is the defined-via number
    // itself.
    const int32_t d = numbered ? a - lists.nextPadstackNo : a;
    const DefViaTblRec* row = TDV_Get_DefViaTblRec(defVias, d);
    bool opened = false;
    int result = 0;
    for (size_t i = 0; i < list.entries.size(); ++i) {
      const DsnLevelEntry& e = list.entries[i];
      if (!e.chosen() || (e.kind != kDsnSignal && e.kind != kDsnPower)) continue;
      // Negative levels take their flash from column 3 of the defined via, the others from column
      // 1.
      const bool negative = TLV_GetPosiNega(TLV_Of(ctx), e.level) != 0;
      const int32_t vl = ViaLayerOfLevel(ctx, e.level);
      // The via layer is checked against the table's bounds before it is used as an index; outside
      // them defined-via level 0 is asked for.
      const int dvl = layers && vl >= 1 && vl < kViaLayerRows ? layers[vl].defViaLevel : 0;
      const int32_t apt = TDV_GetAptNo(row, dvl, negative ? 3 : 1);
      // A missing flash ends the walk over the levels after a message. With keepGoing the result
      // stays 0; without it the error line is written and 1 returned.
      if (apt == 0) {
        const std::string lev = plat::FromSjis(TDV_Get_DefViaLevName(defVias, dvl));
        const char* kind = negative ? "ｻｰﾏﾙﾌﾗｯｼｭ" : "結線ﾌﾗｯｼｭ";
        const std::string text = "定義VIA番号[ A" + std::to_string(d) + " ]の\"" + lev + "\"に" + kind + "の設定がありません";
        plat::MessageBox(owner, text, "表を確認", plat::MB_OK);
        if (keepGoing) break;
        DsnErrorLine(plat::ToSjis(text + "\r\n"));
        result = 1;
        break;
      }
      const Shape s = ApertureShape(ctx, apt);
      // A flash of zero width also ends the walk after its message, but the result stays 0
      // whatever keepGoing says.
      if (s.x == 0) {
        plat::MessageBox(owner, "基準サイズ表[ " + std::to_string(apt) + " ]にﾌﾗｯｼｭｻｲｽﾞの設定がありません", "表を確認",
                         plat::MB_OK);
        break;
      }
      if (!opened && !Put(numbered ? DsnFmt(" (padstack %d\r\n", a) : " (padstack " + name + "\r\n"))
        return kDsnWriteFailed;
      opened = true;
      const int16_t layer = DsnLayerNo(e.level, list);
      if (LayerSeen(i, layer)) continue;
      if (ShapeWrite(layer, apt) == kDsnWriteFailed) return kDsnWriteFailed;
    }
    // The closing bracket is written even after a walk that ended early, so the brackets in the
    // file stay balanced.
    if (opened && !Put(" )\r\n")) return kDsnWriteFailed;
    return result;
  }

  // The defined vias by name ("VIA", "VIA%d"): 0 or 3.
  int DefViaPadstacks() const {
    // The names are checked before any padstack is written; a non-zero result ends the defined
    // vias here with 3.
    int16_t count = 0;
    if (DsnViaNameList(ctx, owner, dsn, 0, &count)) return kDsnWriteFailed;
    void* defVias = DDM_Open_DefViaTable(ctx);
    for (int32_t n = 1; n <= kDefVias; ++n) {
      // A conversion number of 0 means the defined via is not exported. Number 1 is named plain
      // "VIA" and 5 becomes "VIA5", the same naming RelayVias uses.
      const int32_t db = TDV_GetDBcno(TDV_Get_DefViaTblRec(defVias, n));
      if (db == 0) continue;
      const int r = DefViaPadstackWrite(n, false, db == 1 ? std::string("VIA") : DsnFmt("VIA%d", db), false);
      // A missing flash is turned into 3 after the message, so the caller sees one failure code
      // for the whole section.
      if (r == 1) {
        plat::MessageBeep(plat::MB_ICONERROR);
        plat::MessageBox(owner, "定義ＶＩＡ表の設定にエラーがあります。\n処理を中断します", "",
                         plat::MB_OK | plat::MB_ICONERROR);
        return kDsnWriteFailed;
      }
      if (r) return r;
    }
    return 0;
  }

  // The pin's own via inside a line-drawn or plane-drawn pad's padstack,
  // on the via layers the pad itself does not cover.
  int PadViaPads(int32_t viaCode, int32_t firstLevel, int32_t lastLevel, bool earlierCheck) const {
    // A pin whose via has no row simply adds nothing; that is not a failure, and the padstack is
    // still closed.
    const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaCode) : nullptr;
    if (!row || !layers) return 0;
    // An index outside the table gives layer 0 instead of reading past it.
    const auto layerOfRow = [&](int32_t k) { return k >= 0 && k < kViaLayerRows ? layers[k].layer : int16_t(0); };
    DataPH* lt = TLV_Of(ctx);
    for (int32_t k = 1; k < kViaLayerRows; ++k) {
      const ViaLayerRec& vl = layers[k];
      // The layers of the pad's first and last level already have the pad's own shape, so the
      // via's pad is not added there.
      if (vl.layer == layerOfRow(firstLevel) || vl.layer == layerOfRow(lastLevel)) continue;
      if (vl.level <= 0 || DsnLayerNo(vl.level, list) == 0) continue;
      // With dbConv on, the layer number comes from the level list; otherwise the via-layer row's
      // own number is written.
      const int16_t layer = list.dbConv ? DsnLayerNo(vl.level, list) : vl.layer;
      if (!list.dbConv && earlierCheck) {
        bool seen = false;
        for (int32_t j = 0; j < k && !seen; ++j)
          seen = layers[j].layer == vl.layer && size_t(j) < list.entries.size() && list.entries[size_t(j)].chosen();
        if (seen) continue;
      }
      const int32_t apt = TVT_Get_AptNo(row, k);
      if (apt < 1) continue;
      const uint32_t type = lt ? TLV_GetLevCode_DatType(lt, vl.level) : 0;
      // Levels of these data types get no via pad, even when the via has an aperture there.
      if (type == 3 || type == 5 || type == 14) continue;
      const Shape s = ApertureShape(ctx, apt);
      bool ok;
      if (Round(s.code)) {
        ok = Put(DsnFmt("   (shape (circle L%d   %8.3lf ))\r\n", layer, s.x / kUnitsPerMm));
      } else {
        const double hx = s.x / 2.0 / kUnitsPerMm, hy = s.y / 2.0 / kUnitsPerMm;
        ok = Put(DsnFmt("   (shape (rect L%d", layer)) &&
             Put(DsnFmt("   -%4.3lf  -%4.3lf  %4.3lf  %4.3lf))\r\n", hx, hy, hx, hy));
      }
      if (!ok) return kDsnWriteFailed;
    }
    return 0;
  }

  // Writes the line-drawn pads, each padstack and level pair once however many pins share it. A
  // number seen for the first time closes the open padstack and starts a new one.
  int CompositePads(int variant) const {
    const std::vector<DsnPadRect>& r = lists.rects;
    std::set<std::pair<int32_t, int32_t>> met;
    std::set<int32_t> numbers;
    size_t openAt = 0;
    bool open = false;
    // The via's pads must come before the closing bracket, as they belong to the same padstack.
    // The levels are taken from its first record and from the one before end.
    const auto complete = [&](size_t end) {  // end: one past the padstack's last record
      return PadViaPads(r[openAt].viaCode, r[openAt].level, r[end - 1].level, true) == 0 && Put(")\r\n");
    };
    for (size_t i = 0; i < r.size(); ++i) {
      if (!r[i].first || !met.insert({r[i].padstack, r[i].level}).second) continue;
      if (numbers.insert(r[i].padstack).second) {
        if (open && !complete(i)) return kDsnWriteFailed;
        if (!Put(DsnFmt("(padstack %d\r\n", r[i].padstack))) return kDsnWriteFailed;
        open = true, openAt = i;
      }
      const int16_t layer = DsnLayerNo(int16_t(r[i].level), list);
      std::string s;
      // The router gets the four corners as a polygon of width 0; the board simulator gets a
      // rectangle from corners 0 and 2, the diagonal.
      if (variant == 0) {
        s = DsnFmt("  (shape ( polygon L%d", layer) + " 0 ";
        for (size_t k = i; k < i + 4 && k < r.size(); ++k) s += Mm(r[k].x) + "  " + Mm(r[k].y) + "  ";
      } else {
        s = DsnFmt("  (shape ( rect L%d", layer);
        for (size_t k : {i, i + 2})
          if (k < r.size()) s += Mm(r[k].x) + "  " + Mm(r[k].y) + "  ";
      }
      if (!Put(s + "))\r\n")) return kDsnWriteFailed;
    }
    // No later heading closes the last padstack, so it is completed here. An empty list writes
    // nothing.
    return open && !complete(r.size()) ? kDsnWriteFailed : 0;
  }

  // Writes the plane-drawn pads with the same bookkeeping as the line-drawn ones, but in one form
  // for both exports and with the form taken from the record's kind.
  int FigurePads() const {
    const std::vector<DsnPadPoint>& p = lists.polys;
    std::set<std::pair<int32_t, int32_t>> met;
    std::set<int32_t> numbers;
    size_t openAt = 0;
    bool open = false;
    const auto complete = [&](size_t end) {
      return PadViaPads(p[openAt].viaCode, p[openAt].level, p[end - 1].level, false) == 0 && Put(")\r\n");
    };
    for (size_t i = 0; i < p.size(); ++i) {
      if (!p[i].first || !met.insert({p[i].padstack, p[i].level}).second) continue;
      if (numbers.insert(p[i].padstack).second) {
        if (open && !complete(i)) return kDsnWriteFailed;
        if (!Put(DsnFmt("(padstack %d\r\n", p[i].padstack))) return kDsnWriteFailed;
        open = true, openAt = i;
      }
      const int16_t layer = DsnLayerNo(int16_t(p[i].level), list);
      std::string s;
      if (p[i].kind == kDsnPadRect) {
        s = DsnFmt("  (shape ( rect L%d", layer);
        // Points 0 and 2 of the five are the minimum and maximum corner.
        for (size_t k : {i, i + 2})
          if (k < p.size()) s += Mm(p[k].x) + "  " + Mm(p[k].y) + "  \r\n";
      } else if (p[i].kind == kDsnPadCircle) {
        // The diameter is the x of the record after the centre. The centre itself is not written.
        s = DsnFmt("  (shape ( circle L%d", layer) + "  " + (i + 1 < p.size() ? Mm(p[i + 1].x) : Mm(0));
      } else {
        s = DsnFmt("  (shape ( polygon L%d", layer) + " 0 \r\n";
        // The polygon runs up to the next flagged point, which begins another level or another
        // pad.
        for (size_t k = i; k < p.size() && (k == i || !p[k].first); ++k) s += Mm(p[k].x) + " " + Mm(p[k].y) + "\r\n";
      }
      if (!Put(s + "))\r\n")) return kDsnWriteFailed;
    }
    return open && !complete(p.size()) ? kDsnWriteFailed : 0;
  }

  // Calls fn for each set row from 1 on; row 0 is not used. There is no way to leave early, so a
  // caller that wants to stop must make fn do nothing.
  template <typename Fn>
  void ForEachRow(Fn fn) const {
    const int32_t rows = vias ? TVT_Get_ViaTbl_UseNum(vias) : 0;
    for (int32_t k = 1; k < rows; ++k)
      if (const QNViaTblRec* r = TVT_Get_QNViaTblRec(vias, k); r && TVT_Get_SetMode(r) != 0) fn(*r);
  }
  // A positive aperture on every (all) or some (!all) chosen Signal or
  // Power level with a layer.
  bool Lands(int32_t v, bool all) const {
    for (const DsnLevelEntry& e : list.entries) {
      if (!e.chosen() || (e.kind != kDsnSignal && e.kind != kDsnPower) || DsnLayerNo(e.level, list) == 0) continue;
      const bool land = Aperture(v, e.level) > 0;
      if (all && !land) return false;
      if (!all && land) return true;
    }
    // When no level qualifies, the answer is true for all and false for some.
    return all;
  }

  // Names relay vias by via number, unlike RelayVias, which names them by conversion number. The
  // numbers are gathered first so that each is written once.
  int RelayViasBoardSim() {
    std::vector<int32_t> relay;
    ForEachRow([&](const QNViaTblRec& r) {
      // One padstack a via number, however many rows carry it.
      const int32_t v = ViaRec_GetNo(&r);
      if (!DsnDummyVia(r) && std::find(relay.begin(), relay.end(), v) == relay.end()) relay.push_back(v);
    });
    if (relay.empty()) return 0;
    Summary(DsnSjis("========================================================\r\n中継ＶＩＡ\r\n"));
    for (const int32_t v : relay) {
      // A via that no pin, via or QV via uses is left out of the file and of the summary.
      if (!DDM_SameViaNoUseCheck_Pin(ctx, v) && !DDM_SameViaNoUseCheck_Via(ctx, v) &&
          !DDM_SameViaNoUseCheck_QVVia(ctx, v))
        continue;
      if (!Lands(v, false)) continue;
      if (!Put(DsnFmt(" (padstack VIA%d\r\n", v))) return kDsnWriteFailed;
      for (size_t i = 0; i < list.entries.size(); ++i) {
        const DsnLevelEntry& e = list.entries[i];
        const int16_t layer = DsnLayerNo(e.level, list);
        if (!e.chosen() || layer == 0 || LayerSeen(i, layer)) continue;
        const int32_t apt = Aperture(v, e.level);
        if (apt > 0 && ShapeWrite(layer, apt) == kDsnWriteFailed) return kDsnWriteFailed;
      }
      if (!Put(" )\r\n")) return kDsnWriteFailed;
      // The summary line follows the closing bracket, so it lists only padstacks that were written
      // whole.
      Summary(DsnFmt(DsnSjis("  ＶＩＡ番号[%d] ").c_str(), v));
      Summary("\r\n");
    }
    Summary("\r\n");
    return 0;
  }

  // The flash size the router sees: the largest pad over the Signal levels.
  int32_t FlashSize(int32_t v) const {
    // Only the width is compared. A via without a pad on the chosen Signal levels has size 0.
    int32_t size = 0;
    for (const DsnLevelEntry& e : list.entries) {
      if (!e.chosen() || e.kind != kDsnSignal || DsnLayerNo(e.level, list) == 0) continue;
      const int32_t apt = Aperture(v, e.level);
      if (apt > 0) size = std::max(size, ApertureShape(ctx, apt).x);
    }
    return size;
  }

  // Vias with the same conversion number form one group and share one padstack, in the order the
  // numbers first appear in the via table.
  int RelayVias(bool defUse) {
    struct Group {
      int32_t db;
      std::vector<int32_t> vias;
    };
    std::vector<Group> groups;
    ForEachRow([&](const QNViaTblRec& r) {
      const int32_t db = ViaRec_GetField4(&r);
      if (db == 0) return;
      auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.db == db; });
      if (g == groups.end()) g = groups.insert(groups.end(), Group{db, {}});
      g->vias.push_back(ViaRec_GetNo(&r));
    });
    if (groups.empty()) return 0;
    // Vias in a group should have one flash size, as only the first is drawn. Sizes 600, 600 and
    // 800 are reported with a line for each via, but the export goes on.
    for (const Group& g : groups) {
      if (g.vias.size() < 2) continue;
      const int32_t first = FlashSize(g.vias[0]);
      if (std::all_of(g.vias.begin(), g.vias.end(), [&](int32_t v) { return FlashSize(v) == first; })) continue;
      DsnErrorLine(DsnFmt(DsnSjis("ﾌﾗｯｼｭｻｲｽﾞの異なるVIAに同一DB変換番号[ %d]が使用されています\r\n").c_str(), g.db));
      for (const int32_t v : g.vias)
        DsnErrorLine(DsnFmt(DsnSjis("VIA番号[%d]  ﾌﾗｯｼｭｻｲｽﾞ=%8.3lf\r\n").c_str(), v, FlashSize(v) / kUnitsPerMm));
    }
    Summary(DsnSjis("========================================================\r\n中継ＶＩＡ\r\n"));
    for (const Group& g : groups) {
      std::string line = DsnFmt(DsnSjis("ＤＢ変換番号 [%d]  ＶＩＡ番号 ").c_str(), g.db);
      for (const int32_t v : g.vias) line += DsnFmt("[%d]", v);
      Summary(line + "\r\n");
    }
    Summary("\r\n");
    int written = 0;
    for (const Group& g : groups) {
      // A group is written only if each of its vias has a pad on every chosen Signal and Power
      // level with a layer. A group that fails this still stands in the summary above.
      if (!std::all_of(g.vias.begin(), g.vias.end(), [&](int32_t v) { return Lands(v, true); })) continue;
      // The first via stands for the group: its apertures give the shapes.
      const int32_t v = g.vias[0];
      if (!Put(g.db == 1 ? std::string(" (padstack VIA\r\n") : DsnFmt(" (padstack VIA%d\r\n", g.db)))
        return kDsnWriteFailed;
      for (const DsnLevelEntry& e : list.entries) {
        const int16_t layer = DsnLayerNo(e.level, list);
        if (!e.chosen() || layer == 0) continue;
        const int32_t apt = Aperture(v, e.level);
        if (apt > 0 && ShapeWrite(layer, apt) == kDsnWriteFailed) return kDsnWriteFailed;
      }
      if (!Put(" )\r\n")) return kDsnWriteFailed;
      ++written;
    }
    // The error line is for runs without defined vias, where no relay padstack at all came out.
    // With no conversion number in use the method has already returned without it.
    if (!defUse && written == 0) DsnErrorLine(DsnSjis("フラッシュの設定が無い為中継ＶＩＡを出力できませんでした\r\n"));
    return 0;
  }
};

}  // namespace

// Writes the section in a fixed order: pin vias, numbered defined vias, line-drawn pads,
// plane-drawn pads, then the relay vias of the variant. The pin padstacks must already be filled
// by the library section, or no pin via is written.
int DsnPadstackWrite(plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnPadLists& lists,
                     const DsnLevelList& list, int variant) {
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  if (!ctx) return kDsnWriteFailed;
  void* vias = DDM_Open_ViaTable(ctx);
  Section s{owner, dsn, tmp, lists, list, ctx, vias, vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr};
  const bool defUse = DDM_GetDefViaUse(ctx) != 0;
  // The steps run inside a lambda so that each early return still reaches the closing of the
  // context below.
  const int r = [&]() -> int {
    int failed = 0;
    s.ForEachRow([&](const QNViaTblRec& row) {
      const int32_t v = ViaRec_GetNo(&row);
      // After a failure the remaining rows are passed over, as the walk itself cannot be stopped.
      if (!failed && DsnPinPadstackUsable(lists, v) != 0) failed = s.ViaPadstackWrite(v);
    });
    if (failed) return failed;
    // Numbers above the base are defined vias. They are written with keepGoing on, so a missing
    // flash shortens that padstack but only a failed write ends the section.
    if (defUse)
      for (const DsnPinPadstack& p : lists.pinPadstacks)
        if (p.padstack > lists.nextPadstackNo && s.DefViaPadstackWrite(p.padstack, true, "", true) == kDsnWriteFailed)
          return kDsnWriteFailed;
    if (s.CompositePads(variant) || s.FigurePads()) return kDsnWriteFailed;
    if (variant == 1) return s.RelayViasBoardSim();
    // The defined vias' result is held until the relay vias are written, and a relay failure takes
    // precedence over it.
    const int defined = defUse ? s.DefViaPadstacks() : 0;
    const int relay = s.RelayVias(defUse);
    return relay ? relay : defined;
  }();
  DDM_Close(ctx);
  // A failed summary write counts only when the design file itself gave no error.
  return r ? r : s.summary;
}
