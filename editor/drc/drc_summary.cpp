// The settings summary of the design rule check's report.
//
// Formats are written here in UTF-8 and turned into CP932 before the values
// go in, so widths such as "%-32s" count the bytes of the CP932 level names.
// A level whose rule is not a row of the rule table (rule 0 included) has no
// clearance rule: it gets the area table, whose look-ups then find nothing.
#include "editor/drc/drc_summary.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "core/db/pages/drc_param.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_status.h"
#include "core/tables/check_clearance.h"
#include "core/tables/level_table.h"
#include "core/tables/rule_table.h"
#include "editor/drc/drc_check_fills.h"
#include "editor/drc/drc_file.h"
#include "editor/drc/drc_run_parts.h"
#include "platform/sjis.h"

namespace {

// Ten characters wide, as is a number cell from " %8.4lf " (a space, eight places, a space), so
// the columns stay aligned where a clearance is absent.
constexpr const char* kDash = " -------- ";
// Negative like a missing clearance, so both print as dashes; this one marks cells that a table
// leaves out itself.
constexpr int32_t kNoPair = -0x7fffffff;  // a fixed dash cell in a row

// The report shows the clearance the fill check uses.
int32_t (*g_sameNetFill)(DDMContext*) = &DrcChk_SameNetFillClearance;

// Data types of the levels the summary lists.
enum : uint32_t { kTypeWiring = 2, kTypeResist = 3, kTypeSilk = 5, kTypeArea = 8, kTypeParts = 10, kTypeWiring2 = 15 };

// Appends text to the report and remembers a failure: once a write fails, ok_ stays false and
// later calls write nothing. A run of Put and Row calls therefore needs no check after each one;
// the last result, or ok(), answers for them all.
class Writer {
 public:
  Writer(plat::Hwnd view, DrcHandle file) : view_(view), file_(file) {}

  // Formats (UTF-8 format, CP932 arguments) and appends; false when the
  // write failed now or before.
  bool Put(const char* format, ...) {
    if (!ok_) return false;
    const std::string sjis = plat::ToSjis(format);
    // vsnprintf cuts the text at 1023 bytes plus the terminator, so a longer text loses its end
    // without making Put fail.
    char buf[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, sjis.c_str(), args);
    va_end(args);
    ok_ = DrcFile_Write(view_, file_, buf) != 0;
    return ok_;
  }
  // A row: its label, one cell per value (kNoPair: the dash cell), "\n".
  bool Row(const char* label, std::initializer_list<int32_t> values) {
    std::string line = plat::ToSjis(label);
    char cell[32];
    // One cell buffer serves the whole row because += copies its text before the next value
    // overwrites it.
    for (int32_t v : values) line += v == kNoPair ? kDash : DrcReport_ClearanceCell(v, cell);
    line += "\n";
    if (!ok_) return false;
    ok_ = DrcFile_Write(view_, file_, line.c_str()) != 0;
    return ok_;
  }
  bool ok() const { return ok_; }

 private:
  plat::Hwnd view_;
  DrcHandle file_;
  bool ok_ = true;
};

// The on or off word of a switch, in CP932.
std::string OnOff(uint32_t on, const char* yes, const char* no) { return plat::ToSjis(on ? yes : no); }

// A missing table or name gives an empty string. The bytes are already CP932, so callers pass them
// as %s arguments and not through ToSjis.
std::string LevelName(DataPH* levels, int16_t k) {
  const char* name = levels ? TLV_Get_LevelName(levels, k) : nullptr;
  // The length is bounded by the field size, so a name that fills its field without a terminator
  // is still read correctly.
  return name ? std::string(name, strnlen(name, sizeof(LevelRec::name))) : std::string();
}

// The kind of the rule numbered 'rule' in the rule table's edit copy; 0 when
// no row has that number.
int16_t RuleKind(DDMContext* ctx, int32_t rule) {
  // A rule number of 0 or less skips opening the table and gives kind 0, which Levels treats like
  // every kind but 1.
  void* copy = rule > 0 ? DDM_OpenRuleTable(ctx) : nullptr;
  if (!copy) return 0;
  const int32_t n = static_cast<const RuleCopyHead*>(copy)->useNum;
  // The rows lie directly behind the head in the same block, useNum of them, and are matched by
  // their number field rather than by position.
  const auto* rows = reinterpret_cast<const RuleRec*>(static_cast<const char*>(copy) + sizeof(RuleCopyHead));
  for (int32_t i = 0; i < n; ++i)
    if (rows[i].number == rule) return rows[i].kind;
  return 0;
}

// The tables pass the row's kind first and the column's second, as in Code(32, 18) for the line
// row under the VIA column.
int32_t Code(int32_t a, int32_t b) { return TRL_MakeClearanceCode(kRuleClearance, a, b); }

// Looks clearances up by level. The pairs among VIA, line and fill form a lower triangle: line
// against VIA appears once, as c(32, 18) in the line row, and its mirror cell in the VIA row is
// kNoPair. Values must follow the order of the heading, since Row places cells by position alone.
bool WiringTable(Writer& w, DDMContext* ctx, int16_t level) {
  auto c = [&](int32_t a, int32_t b) { return TRL_GetClearance(ctx, level, Code(a, b)); };
  w.Put("                  ＶＩＡ   ライン    塗　込    ピ　ン    ホール    文　字    \n");
  w.Row("        ＶＩＡ  ", {c(18, 18), kNoPair, kNoPair, c(18, 17), c(18, 19), c(18, 64)});
  w.Row("        ライン  ", {c(32, 18), c(32, 32), kNoPair, c(32, 17), c(32, 19), c(32, 64)});
  w.Row("        塗　込  ", {c(48, 18), c(48, 32), c(48, 48), c(48, 17), c(48, 19), c(48, 64)});
  w.Put("                  ピ　ン    ホール    文字\n");
  w.Row("        ピ　ン  ", {c(17, 17), kNoPair, c(17, 128)});
  // The last row's result covers the whole table, because an earlier failure makes this call
  // return false too.
  return w.Row("        ホール  ", {c(19, 17), c(19, 19), c(19, 128)});
}

// Takes the rule number rather than the level, and also serves levels whose rule has no row in the
// rule table.
bool AreaTable(Writer& w, DDMContext* ctx, int32_t rule) {
  auto c = [&](int32_t a, int32_t b) {
    // Stays -1 when the look-up stores nothing, and a negative value prints as the dash cell.
    int32_t v = -1;
    drcClearanceGetRule(ctx, rule, a, b, &v);
    return v;
  };
  char cell[32];
  w.Put("        部品高さ%s\n\n", DrcReport_ClearanceCell(c(97, 144), cell));
  w.Put("                   禁　止\n");
  w.Row("        ＶＩＡ  ", {c(18, 128)});
  w.Row("        ライン  ", {c(32, 128)});
  return w.Row("        塗　込  ", {c(48, 128)});
}

// The three silk columns form the same lower triangle; the five resist columns have no mirror cell
// and are filled in every row, so c(33, 113) is silk line against resist pin.
bool SilkResistTable(Writer& w, DDMContext* ctx, int16_t level) {
  auto c = [&](int32_t a, int32_t b) { return TRL_GetClearance(ctx, level, Code(a, b)); };
  w.Put("                  ｼﾙｸ文字　 ｼﾙｸﾗｲﾝ   ｼﾙｸ塗込 　ﾚｼﾞﾋﾟﾝ    ﾚｼﾞVIA    ﾚｼﾞﾎｰﾙ    ﾚｼﾞﾗｲﾝ    ﾚｼﾞ塗込 \n");
  w.Row("        ｼﾙｸ文字 ",
        {c(65, 65), kNoPair, kNoPair, c(65, 113), c(65, 114), c(65, 115), c(65, 116), c(65, 117)});
  w.Row("        ｼﾙｸﾗｲﾝ  ",
        {c(33, 65), c(33, 33), kNoPair, c(33, 113), c(33, 114), c(33, 115), c(33, 116), c(33, 117)});
  return w.Row("        ｼﾙｸ塗込 ",
               {c(51, 65), c(51, 33), c(51, 51), c(51, 113), c(51, 114), c(51, 115), c(51, 116), c(51, 117)});
}

// Looks clearances up straight from the group's rule number, with no level involved, and adds an
// outline column (80) to the wiring layout.
bool NetGroupTable(Writer& w, DDMContext* ctx, int32_t rule) {
  auto c = [&](int32_t a, int32_t b) { return TRL_GetClearanceFromRule(ctx, rule, Code(a, b)); };
  w.Put("                  ＶＩＡ    ライン    塗　込    ピ　ン    ホール    文　字    外　形    \n");
  w.Row("        ＶＩＡ  ", {c(18, 18), kNoPair, kNoPair, c(18, 17), c(18, 19), c(18, 64), c(18, 80)});
  w.Row("        ライン  ", {c(32, 18), c(32, 32), kNoPair, c(32, 17), c(32, 19), c(32, 64), c(32, 80)});
  w.Row("        塗　込  ", {c(48, 18), c(48, 32), c(48, 48), c(48, 17), c(48, 19), c(48, 64), c(48, 80)});
  w.Put("                  ピ　ン    ホール    \n");
  w.Row("        ピ　ン  ", {c(17, 17), kNoPair});
  return w.Row("        ホール  ", {c(19, 17), c(19, 19)});
}

// Steps 3 to 7: the switches, error levels, files and detail values.
void Settings(Writer& w, DDMContext* ctx, DataPH* levels, const DRCParam& p) {
  const uint32_t f = p.flags;
  w.Put("  [ＤＲＣ選択]\n");
  w.Put("    配線/部品チェック　 %s\n", OnOff(f & kDrcRoutingParts, "する", "しない").c_str());
  w.Put("    シルク/レジスト　   %s\n", OnOff(f & kDrcSilkResist, "する", "しない").c_str());
  w.Put("    禁止エリア　        %s\n", OnOff(f & kDrcProhibited, "する", "しない").c_str());
  w.Put("    ベタ導通チェック    %s\n", OnOff(f & kDrcSolidConduction, "する", "しない").c_str());

  w.Put("\n  [エラー出力層]\n");
  // Used by both branches below: with a common error level the net comparison reports that level,
  // otherwise its own. A level below 1 counts as not set.
  auto netCompareLine = [&](int16_t level) {
    if (level >= 1)
      w.Put("    ﾈｯﾄ比較                             %s(%4d)\n\n", LevelName(levels, level).c_str(), level);
    else
      w.Put("    ﾈｯﾄ比較                             設定なし\n\n");
  };
  if (f & kDrcCommonLevel) {
    const int16_t common = p.commonErrorLevel;
    if (common >= 1)
      w.Put("    全層共通                            %s(%4d)\n", LevelName(levels, common).c_str(), common);
    else
      w.Put("    全層共通                            設定なし\n");
    netCompareLine(common);
  } else {
    // The loop ends at the smaller of the two counts, so an entryCount of 12 with a capacity of 10
    // reads only entries 0 to 9.
    for (int32_t i = 0; i < p.entryCount && i < p.capacity; ++i) {
      const DrcLevelEntry& e = p.entries[i];
      const std::string name = LevelName(levels, static_cast<int16_t>(e.level));
      if (e.errorLevel >= 1)
        w.Put("    %-32s    %s(%4d)\n", name.c_str(), LevelName(levels, e.errorLevel).c_str(), e.errorLevel);
      else
        w.Put("    %-32s    設定なし\n", name.c_str());
    }
    netCompareLine(p.netCompareErrorLevel);
  }

  const DrcOutputSlot* out = p.outputs;
  w.Put("  [出力ファイル]\n");
  w.Put("    ＤＲＣエラーファイル名  %s\n", out[kDrcOutErrors].path);
  if (out[kDrcOutNet].on) w.Put("    ネットファイル名　　　  %s\n", out[kDrcOutNet].path);
  else w.Put("    ネットファイル名　　　  出力なし\n");
  if (out[kDrcOutIndex].on) w.Put("    インデックスファイル名  %s\n", out[kDrcOutIndex].path);
  else w.Put("    インデックスファイル名  出力なし\n");
  if (out[kDrcOutEmptyPins].on) w.Put("    アキピンファイル名      %s\n", out[kDrcOutEmptyPins].path);
  else w.Put("    アキピンファイル名      出力なし\n");
  if (out[kDrcOutLineLength].on) w.Put("    線長ファイル名　　　　  %s\n\n", out[kDrcOutLineLength].path);
  else w.Put("    線長ファイル名　　　　  出力なし\n\n");

  // One switch line: the word in set is printed when the flag bit is on, the word in clear when it
  // is off. Flags that turn something off carry the words the other way round, so with
  // kDrcNoHoleCheck set the line ends in しない. Each format must hold exactly one %s, since the word
  // is its only argument.
  struct Option {
    const char* format;
    uint32_t flag;
    const char* set;
    const char* clear;
  };
  static constexpr Option kOptions[] = {
      {"    クロスチェック%s\n", kDrcCross, "あり", "なし"},
      {"    Ｔ分岐チェック%s\n", kDrcTBranch, "あり", "なし"},
      {"    重複チェック%s\n", kDrcOverlapCheck, "あり", "なし"},
      {"    ネット比較%s\n", kDrcNetCompare, "あり", "なし"},
      {"    未配線ピンをエラーに%s\n", kDrcNoUnroutedPins, "しない", "する"},
      {"    ラッツ削除%s\n", kDrcDeleteRats, "する", "しない"},
      {"    浮きパターンチェック%s\n", kDrcFloating, "あり", "なし"},
      {"    断線チェック%s\n", kDrcBroken, "あり", "なし"},
      {"    定義VIA化%s\n", kDrcDefinedVias, "する", "しない"},
      {"    定義VIA補正%s\n", kDrcNoDefinedViaCorrection, "しない", "する"},
      {"    信号線設定表を参照%s\n", kDrcNetRulesFirst, "する", "しない"},
      {"    同ネットPIN/VIAをチェック%s\n", kDrcSameNetPinVia, "する", "しない"},
      {"    重複PINをネットに出力%s\n", kDrcNoDuplicatePins, "しない", "する"},
      {"    PIN/VIAのﾎｰﾙ有無ﾁｪｯｸを%s\n", kDrcNoHoleCheck, "しない", "する"},
      {"    同ネット塗り込みをチェック%s\n", kDrcSameNetFill, "する", "しない"},
  };
  w.Put("  [チェック内容]\n");
  for (const Option& o : kOptions) w.Put(o.format, OnOff(f & o.flag, o.set, o.clear).c_str());
  // Read through the replaceable source, and only when the same-net fill check is on; the division
  // turns internal units into millimetres.
  if (f & kDrcSameNetFill) w.Put("       ｸﾘｱﾗﾝｽ：%.4lf\n", g_sameNetFill(ctx) / kUnitsPerMm);

  w.Put("\n  [詳細設定内容]\n");
  w.Put("    エラー最大値      %d\n", p.errorMax);
  w.Put("    エラーライン番号  %d\n", p.errorLine);
  w.Put("    ﾈｯﾄﾘｽﾄ桁数        %d\n", p.netListDigits);
  w.Put("\n\n");
  // No line end here: each block written by Levels starts with its own, and the summary adds one
  // after the last.
  w.Put("  [実行レベルとクリアランス]");
}

// An area level's list of the levels its keep-out check covers.
void AreaTargets(Writer& w, DataPH* levels, const DRCParam& p, int32_t self, int16_t layer) {
  w.Put("\n    　<禁止エリアＤＲＣの対象レベル>");
  for (int32_t i = 0; i < p.entryCount && i < p.capacity; ++i) {
    if (i == self) continue;
    const auto k = static_cast<int16_t>(p.entries[i].level);
    // Mode 0 is the checked state; a level with any other value is left out, here and in Levels.
    if (TLV_Get_DrcMode(levels, k) != 0) continue;
    const int16_t its = TLV_Get_Layer(levels, k);
    // An area level on layer 0 covers the levels of every layer; one on layer 3 lists only levels
    // of layer 3.
    if (layer != 0 && its != layer) continue;
    const std::string name = LevelName(levels, k);
    // Only wiring and parts levels become targets; silk, resist and other area levels are passed
    // over.
    switch (TLV_GetLevCode_DatType(levels, k)) {
      case kTypeWiring: w.Put("\n    　レイヤー%3d  [配線層]  %s (%d) ", its, name.c_str(), k); break;
      case kTypeWiring2: w.Put("\n    　レイヤー%3d  [配線層２]  %s (%d) ", its, name.c_str(), k); break;
      case kTypeParts: w.Put("\n    　レイヤー%3d  [部品層]  %s (%d) ", its, name.c_str(), k); break;
      default: break;
    }
  }
  w.Put("\n");
}

// Step 8: the clearances of every checked level.
void Levels(Writer& w, DDMContext* ctx, DataPH* levels, const DRCParam& p) {
  const uint32_t f = p.flags;
  // Without a level table nothing is listed. The w.ok() test ends the loop after a failed write,
  // which spares the remaining look-ups.
  for (int32_t i = 0; levels && i < p.entryCount && i < p.capacity && w.ok(); ++i) {
    const auto k = static_cast<int16_t>(p.entries[i].level);
    if (TLV_Get_DrcMode(levels, k) != 0) continue;
    const int16_t layer = TLV_Get_Layer(levels, k);
    const int32_t rule = TLV_Get_DrcRule(levels, k);
    const std::string name = LevelName(levels, k);
    const uint32_t type = TLV_GetLevCode_DatType(levels, k);
    // A level is listed only when the check for its data type is switched on. A wiring level with
    // kDrcRoutingParts off matches none of the later branches either, so it gets no block.
    if ((type == kTypeWiring || type == kTypeWiring2) && (f & kDrcRoutingParts)) {
      w.Put(type == kTypeWiring ? "\n  #レイヤー%3d  [配線層]  %s (%d) \n" : "\n  #レイヤー%3d  [配線層２]  %s (%d) \n", layer,
            name.c_str(), k);
      w.Put("    　ルール番号　%d  \n", rule);
      // The kind decides the layout: 1 gets the full matrix, looked up by level, and anything else
      // the keep-out table, looked up by rule number.
      if (RuleKind(ctx, rule) == 1) WiringTable(w, ctx, k);
      else AreaTable(w, ctx, rule);
    } else if ((type == kTypeResist || type == kTypeSilk) && (f & kDrcSilkResist)) {
      w.Put(type == kTypeResist ? "\n  #レイヤー%3d  [レジスト]  %s (%d) \n" : "\n  #レイヤー%3d  [シルク]  %s (%d) \n", layer,
            name.c_str(), k);
      w.Put("    　ルール番号　%d  \n", rule);
      // Silk and resist levels get this table whatever the kind of their rule.
      SilkResistTable(w, ctx, k);
    } else if (type == kTypeArea && (f & kDrcProhibited)) {
      w.Put("\n  #レイヤー%3d  [エリア指定層]  %s (%d) \n", layer, name.c_str(), k);
      w.Put("    　ルール番号　%d \n", rule);
      AreaTable(w, ctx, rule);
      AreaTargets(w, levels, p, i, layer);
    }
  }
}

// Step 10: the net groups with a rule of their own.
void NetGroups(Writer& w, DDMContext* ctx) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  if (!root) return;
  for (int32_t i = 0; i < root->lists[1].count && w.ok(); ++i) {
    const DAMPageNo no = DDM_PCBInf_GetEntry(root, 1, i);
    DataPH* page = IsPagenoEmpty(no) ? nullptr : dAM_GetPage(ctx->dam, no);
    // The page code and size are tested before the cast, because a page shorter than its head plus
    // a NetGrpData would be read past its end.
    if (!page || dAM_GetPageCode(page) != kPageCodeNetGroup || page->pageSize < kDataPHBytes + sizeof(NetGrpData))
      continue;
    const auto& grp = *static_cast<const NetGrpData*>(DAM_GetPageData(page));
    // Rule 0 means the group has no rule of its own, so it gets no table.
    if (grp.ruleNo == 0) continue;
    const std::string name(grp.netName, strnlen(grp.netName, sizeof grp.netName));
    w.Put("\n    %s\n", name.c_str());
    w.Put("    　ルール番号　%d\n", grp.ruleNo);
    NetGroupTable(w, ctx, grp.ruleNo);
  }
}

}  // namespace

// buf must hold at least 32 bytes; it is returned so that the call can stand as an argument. Only
// negative values mean no clearance: 0 prints as 0.0000. From 1000 mm up the number outgrows its
// eight places and pushes the following columns to the right.
char* DrcReport_ClearanceCell(int32_t value, char* buf) {
  if (value < 0) std::strcpy(buf, kDash);
  else std::snprintf(buf, 32, " %8.4lf ", value / kUnitsPerMm);
  return buf;
}

// A null source restores the default. The pointer is shared by the whole program and outlives a
// run, so a caller that replaces it has to put it back.
void DrcReport_SetSameNetFillClearanceSource(int32_t (*source)(DDMContext* ctx)) {
  g_sameNetFill = source ? source : &DrcChk_SameNetFillClearance;
}

// Gives 0 with nothing written when state or param is null. A null ctx leaves out the level and
// net group sections.
int DrcReport_WriteSummary(DDMContext* ctx, plat::Hwnd view, DrcReportState* state, const DRCParam* param,
                           int32_t figureLineWarning) {
  if (!state || !param) return 0;
  Writer warning(view, state->file);
  if (figureLineWarning == 1) warning.Put("@H●図形線に破線が存在します。確認してください\n");
  if (figureLineWarning == 2) warning.Put("@H●円弧に異常なデータが存在します。ログを確認してください\n");

  Writer w(view, state->file);
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  w.Put("\n\n------------------　サマリー出力  ---------------\n");
  w.Put("\n");
  // Has to come before Levels, whose blocks follow the heading that Settings writes last.
  Settings(w, ctx, levels, *param);
  if (ctx) Levels(w, ctx, levels, *param);
  w.Put("\n");
  // Net group rules are printed only when the wiring check is on and the net rules are consulted,
  // so both flags must be set.
  if (ctx && (param->flags & kDrcRoutingParts) && (param->flags & kDrcNetRulesFirst)) NetGroups(w, ctx);
  w.Put("%s\n", std::string(79, '*').c_str());
  // The section functions share w by reference, so this result also covers the writes made inside
  // them.
  return w.ok() ? 1 : 0;
}
