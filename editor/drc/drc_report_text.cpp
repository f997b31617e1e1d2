// The texts of the error section's conflict lines: the phrase of each
// object, the result phrase with its pair label, the type tag the result list
// counts by and the place it shows.
//
// Texts are built in CP932 straight away: names come from records as CP932
// bytes, and every literal is converted once.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/pages/drc_param.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/nets/sig_lin_nets.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_report.h"
#include "editor/drc/drc_report_internal.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"
#include "platform/sjis.h"

namespace drc_report {

// Formats on the stack first and turns to the heap when the text does not fit buf. The result is
// empty both for an empty text and for a formatting error, so a caller cannot tell the two apart.
std::string Format(const char* fmt, ...) {
  // Most texts fit the buffer: one formatting pass instead of a measuring
  // pass and a writing pass (a report holds up to 100,000 lines).
  char buf[512];
  va_list args;
  va_start(args, fmt);
  va_list again;
  // The first vsnprintf uses up args, so the second pass needs its own copy, taken before that
  // call.
  va_copy(again, args);
  const int n = std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  std::string out;
  // n leaves out the terminator: 511 bytes still fit the 512-byte buffer, while 512 go to the
  // second pass.
  if (n > 0 && static_cast<size_t>(n) < sizeof buf) {
    out.assign(buf, static_cast<size_t>(n));
  } else if (n > 0) {
    out.assign(static_cast<size_t>(n), '\0');
    // The size passed is one more than the string's length because vsnprintf also writes a
    // terminator; it falls on the string's own closing null.
    std::vsnprintf(out.data(), out.size() + 1, fmt, again);
  }
  va_end(again);
  return out;
}

// Keyed by the pointer, not by the text: pass literals or other storage that keeps its address and
// content for the whole run, since a reused buffer would get back its first conversion. The
// returned reference outlives the lock because map nodes stay put on later insertions and a
// finished entry is not changed again.
const std::string& Sj(const char* utf8) {
  static std::mutex lock;
  static std::map<const char*, std::string> made;
  std::lock_guard<std::mutex> hold(lock);
  auto [at, added] = made.try_emplace(utf8);
  // Filled while the lock is held, so another thread cannot find the new entry still empty.
  if (added) at->second = plat::ToSjis(utf8);
  return at->second;
}

namespace {

// For fixed-size name fields: strnlen stops at the field's end when the name fills it without a
// terminator. Only trailing 0x20 bytes go, which cannot cut a CP932 character, whose trail bytes
// start at 0x40. "AB  " gives "AB", and a field of blanks gives "".
std::string Trimmed(const char* bytes, size_t size) {
  std::string s(bytes, strnlen(bytes, size));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

std::string PartPageName(const void* partPage) {
  const void* data = partPage ? DAM_GetPageData(static_cast<const DataPH*>(partPage)) : nullptr;
  if (!data) return {};
  const auto& part = *static_cast<const SymbolRec*>(data);
  return Trimmed(part.assignName, sizeof part.assignName);
}

// Goes from the part index to a page number through the run's shape tables, then to the page in
// ctx's store. Page number 0, a null context, an unreadable page and a deleted part each give "",
// which the conflict text shows as "()".
std::string PartName(DDMContext* ctx, int32_t part) {
  const uint32_t pageNo = DrcShapes_PartPage(&DrcRun_State().shapes, part);
  if (pageNo == 0 || !ctx) return {};
  const void* data = DAM_GetPage(DDM_GetDamHandle(ctx), static_cast<DAMPageNo>(pageNo));
  if (!data) return {};
  const auto& rec = *static_cast<const SymbolRec*>(data);
  if (rec.head & kPdpDeleted) return {};
  return Trimmed(rec.assignName, sizeof rec.assignName);
}

// The name sits in u.via, while line and arc markers fill u.ends, so pass pin records.
// DrcReport_ConflictText tests IsPinKind before it hands a source over.
std::string PinName(const void* pinRecord) {
  if (!pinRecord) return {};
  const auto& pin = *static_cast<const QNFigRec*>(pinRecord);
  return Trimmed(pin.u.via.name, sizeof pin.u.via.name);
}

namespace {

struct HeldNames {
  DDMContext* ctx = nullptr;
  std::unordered_map<int32_t, std::string> names;
};
// Shared by NetNamesHeld and NetName without a lock, hence the rule of one holder on one thread. A
// null ctx means that no names are held.
HeldNames g_held;

std::string LookUpNetName(DDMContext* ctx, int32_t net) {
  // Zeroed so that the result is "" if the lookup writes nothing.
  char buf[256] = {};
  SigLin_GetNetNo2NetName(ctx, net, buf);
  return Trimmed(buf, sizeof buf);
}

}  // namespace

// Starts from an empty table, since the nets may have been renamed or regrouped since the last
// holder. A second holder made while one lives would drop the first one's names, and the end of
// either would stop the holding for both.
NetNamesHeld::NetNamesHeld(DDMContext* ctx) {
  g_held.ctx = ctx;
  g_held.names.clear();
}

NetNamesHeld::~NetNamesHeld() { g_held = HeldNames{}; }

std::string NetName(DDMContext* ctx, int32_t net) {
  // The null test comes first because the idle g_held also has a null ctx and would otherwise
  // match. A context other than the held one is looked up directly, so names of two designs do not
  // mix.
  if (!ctx || ctx != g_held.ctx) return LookUpNetName(ctx, net);
  const auto [at, added] = g_held.names.try_emplace(net);
  // Tests the insertion, not the text, so a net with an empty name is also looked up once.
  if (added) at->second = LookUpNetName(ctx, net);
  return at->second;
}

bool IsPinKind(int16_t kind) { return kind == kDrcElemPin || kind == kDrcElemResistPin; }

// Negative physical nets, which stand for no net, are kept away from DrcNet_Group.
int32_t ComparedNet(int32_t physNet) { return physNet < 0 ? -1 : DrcNet_Group(physNet); }

}  // namespace drc_report

namespace {

using drc_report::Format;
using drc_report::Sj;

struct ObjectPhrase {
  int16_t kind;
  const char* a;  // as object A
  const char* b;  // as object B
};

// Kinds 4, 5 and 6 name the part (and the pin) and read the same on both
// sides; kind 33 names the part only as object B.
constexpr ObjectPhrase kPhrases[] = {
    {kDrcElemVia, "VIAと", "VIAが"},
    {kDrcElemLine, "図形ラインと", "図形ラインが"},
    {kDrcElemFill, "塗込みと", "塗込みが"},
    {kDrcElemPartLine, "[%s]のラインと", "[%s]のラインと"},
    {kDrcElemPartFill, "[%s]の塗り込みと", "[%s]の塗り込みと"},
    {kDrcElemHatching, "塗込み外周と", "ハッチングラインが"},
    {kDrcElemSignalLine, "信号ラインと", "信号ラインが"},
    {kDrcElemNetVia, "信号VIAと", "信号VIAが"},
    {kDrcElemSilkText, "シルク文字と", "シルク文字が"},
    {kDrcElemSilkTextLine, "シルク文字と", "シルク文字が"},
    {kDrcElemResistPin, "レジストピンと", "レジストピンが"},
    {kDrcElemResistVia, "レジストＶｉａと", "レジストＶｉａが"},
    {kDrcElemResistLine, "レジストラインと", "レジストラインが"},
    {kDrcElemResistFill, "レジスト塗り込みと", "レジスト塗り込みが"},
    {kDrcElemSilkVia, "シルクＶｉａと", "シルクＶｉａが"},
    {kDrcElemSilkLine, "シルクラインと", "シルクラインが"},
    {kDrcElemSilkFill, "シルク塗り込みと", "シルク塗り込みが"},
    {kDrcElemPartResistLine, "部品レジストラインと", "部品レジストラインが"},
    {kDrcElemPartSilkLine, "部品シルクラインと", "部品シルクラインが"},
    {kDrcElemPartSilkText, "部品ｼﾙｸ文字と", "部品ｼﾙｸ文字が"},
    {kDrcElemPartResistFill, "部品ﾚｼﾞｽﾄ塗り込みと", "部品ﾚｼﾞｽﾄ塗り込みが"},
    {kDrcElemPartSilkFill, "部品ｼﾙｸ塗り込みと", "部品ｼﾙｸ塗り込みが"},
    {kDrcElemText, "文字と", "文字が"},
    {kDrcElemPartText, "部品内文字と", "部品内文字が"},
    {kDrcElemSameNetFill, "塗込みと", "同ネット塗込みが"},
    {kDrcElemKeepOut, "禁止エリアと", "禁止エリアが"},
    {kDrcElemHeightArea, "高さ制限エリアと", "高さ制限エリアが"},
    {kDrcElemPartOutline, "部品外形と", "部品[%s]外形が"},
};

// The two sides join into one sentence, "…と" for A and "…が" for B. Pins are handled ahead of the
// table because their wording depends on whether a pin name is known; a kind missing from the
// table gives "".
std::string ObjectText(int16_t kind, bool first, const std::string& part, const std::string& pin) {
  if (kind == kDrcElemPin) {
    return pin.empty() ? Format(Sj("[%s]のピンと").c_str(), part.c_str())
                       : Format(Sj("[%s]の[%s]ﾋﾟﾝと").c_str(), part.c_str(), pin.c_str());
  }
  for (const ObjectPhrase& p : kPhrases) {
    if (p.kind != kind) continue;
    const std::string& text = Sj(first ? p.a : p.b);
    // Phrases serve as printf formats only when they hold "%s", and then get the part name as
    // their single argument; a new phrase must hold no other conversion. The byte search cannot
    // hit half a character, as "%" lies below the CP932 trail bytes.
    return text.find("%s") != std::string::npos ? Format(text.c_str(), part.c_str()) : text;
  }
  return {};
}

// Indexed by check number. The empty entries hold the places of numbers without a label; removing
// one would shift the labels after it.
constexpr const char* kLabels[] = {
    "",                                  // 0
    "[ＶＩＡ－ＶＩＡ]",                  // 1
    "[ＶＩＡ－ピン]",                    // 2
    "[ＶＩＡ－ﾎｰﾙ(ﾋﾟﾝ､VIA)]",            // 3
    "[ＶＩＡ－文字　]",                  // 4
    "[ＶＩＡ－　　　]",                  // 5
    "[ライン－ＶＩＡ]",                  // 6
    "[ライン－ライン]",                  // 7
    "[ライン－ピン]",                    // 8
    "[ライン－ﾎｰﾙ(ﾋﾟﾝ､VIA)]",            // 9
    "[ライン－文字　]",                  // 10
    "[ライン－　　　]",                  // 11
    "[塗込み－ＶＩＡ]",                  // 12
    "[塗込み－ライン]",                  // 13
    "[塗込み－塗込み]",                  // 14
    "[塗込み－ピン]",                    // 15
    "[塗込み－ﾎｰﾙ(ﾋﾟﾝ､VIA)]",            // 16
    "[塗込み－文字　]",                  // 17
    "[塗込み－　　　]",                  // 18
    "[ピン－同ピン]",                    // 19
    "[ピン－文字　]",                    // 20
    "[ﾎｰﾙ(ﾋﾟﾝ､VIA)－同ピン]",            // 21
    "[ﾎｰﾙ(ﾋﾟﾝ､VIA)－ﾎｰﾙ(同ﾋﾟﾝ)]",       // 22
    "[ホール－文字　]",                  // 23
    "[ピン－他ピン]",                    // 24
    "[ﾎｰﾙ(ﾋﾟﾝ､VIA)－他ピン]",            // 25
    "",                                  // 26
    "[ﾎｰﾙ(ﾋﾟﾝ､VIA)－ﾎｰﾙ(他ﾋﾟﾝ､VIA)]",   // 27
    "",                                  // 28
    "",                                  // 29
    "[シルク文－レジＰＩＮ]",            // 30
    "[シルク文－レジＶＩＡ]",            // 31
    "[シルク文－レジホール]",            // 32
    "[シルク文－レジライン]",            // 33
    "[シルクラ－レジＰＩＮ]",            // 34
    "[シルクラ－レジＶＩＡ]",            // 35
    "[シルクラ－レジホール]",            // 36
    "[シルクラ－レジライン]",            // 37
    "[シルク塗－レジＰＩＮ]",            // 38
    "[シルク塗－レジＶＩＡ]",            // 39
    "[シルク塗－レジホール]",            // 40
    "[シルク塗－レジライン]",            // 41
    "[シルク文－レジ塗込み]",            // 42
    "[シルクラ－レジ塗込み]",            // 43
    "[シルク塗－レジ塗込み]",            // 44
    "[シルク文－シルクライ]",            // 45
    "", "", "", "", "",                  // 46-50
    "[禁止ＶＩＡ]",                      // 51
    "[禁止ライン]",                      // 52
    "[禁止塗込み]",                      // 53
    "[部品高さ]",                        // 54
    "[同ネット塗り込み]",                // 55
};

// At 50000 units for 0.5 mm, one unit is 0.00001 mm, the last of the five decimals the texts
// print.
double Mm(int32_t units) { return units / kUnitsPerMm; }

// The level's name, or for a level without one "ﾚﾍﾞﾙ<n>", so the phrase
// never reads "...がで接触".
std::string LevelName(DDMContext* ctx, int32_t level) {
  if (level < 1) return {};
  DataPH* levels = TLV_Of(ctx);
  // The length is bounded by the record's field, so a name that fills it needs no terminator. A
  // name of blanks alone trims to "" and falls back to the number, as in "ﾚﾍﾞﾙ7".
  const char* name = levels ? TLV_Get_LevelName(levels, static_cast<int16_t>(level)) : nullptr;
  std::string s = name ? std::string(name, strnlen(name, sizeof(LevelRec::name))) : std::string();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s.empty() ? Format(Sj("ﾚﾍﾞﾙ%d").c_str(), static_cast<int>(level)) : s;
}

bool IsArea(int16_t kind) { return kind == kDrcElemKeepOut || kind == kDrcElemHeightArea; }

// The area test comes before the error class, so a keep-out or height area gets the plain distance
// wording, without rule or label, whatever its class.
std::string ResultText(DDMContext* ctx, const DrcPairRec& p, const DRCParam* param, DrcTextPass pass) {
  const std::string lv = LevelName(ctx, p.level);
  const char* l = lv.c_str();
  const std::string label = DrcReport_PairLabel(DrcPair_CheckNo(p));
  const int32_t rule = DrcPair_Rule(p);
  const int32_t checkNo = DrcPair_CheckNo(p);
  if (IsArea(p.kindA) || IsArea(p.kindB))
    return Format(Sj("%sで接触%6.5fmm(<%6.5fmm)").c_str(), l, Mm(p.distance), Mm(p.clearance));
  switch (p.errorClass) {
    case kDrcContact:
      // The sign of the distance splits this class: 0 or more is a gap below the clearance, below
      // 0 a failed connection shown against the tolerance. A distance of 12000 with a clearance of
      // 15000 reads "0.12000mm(<0.15000mm". TypeTag and Count in drc_report.cpp split at the same
      // point, so change them together.
      if (p.distance >= 0)
        return Format(Sj("%sで接触%6.5fmm(<%6.5fmm ルール%d%s)").c_str(), l, Mm(p.distance), Mm(p.clearance), rule,
                      label.c_str());
      return Format(Sj("%sで接続不良%6.5fmm(<%6.5fmm 接続許容値%s)").c_str(), l, Mm(p.distance), Mm(p.tolerance),
                    label.c_str());
    case kDrcHoleContact:
      // At 0 or below there is no gap to show, so the text leaves out both the distance and the
      // clearance.
      if (p.distance > 0)
        return Format(Sj("%sで穴と接触%6.5fmm(<%6.5fmm ルール%d%s)").c_str(), l, Mm(p.distance), Mm(p.clearance),
                      rule, label.c_str());
      return Format(Sj("%sで穴と接触(ルール%d%s)").c_str(), l, rule, label.c_str());
    case kDrcCrossing:
      return Format(Sj("%sでクロス").c_str(), l);
    case kDrcTBranchA:
    case kDrcTBranchB:
      return Format(Sj("%sでＴ分岐").c_str(), l);
    case kDrcOverlap:
      return Format(Sj("%sで重複している").c_str(), l);
    case kDrcMisconnect: {
      if (pass == DrcTextPass::kHatching)
        return Format(Sj("%sで誤接続 ﾈｯﾄ %5d - %5d").c_str(), l, static_cast<int>(p.netA), static_cast<int>(p.netB));
      if (param && (param->flags & kDrcSilkResist)) return Format(Sj("%sで誤接続 ").c_str(), l);
      // The three formats take the same arguments, level and two net names, so one Format call
      // serves them all; keep that when changing one.
      const char* fmt = checkNo == 56   ? "%sで【断線エラー】 ﾈｯﾄ %s - %s"
                        : checkNo == 57 ? "%sで【誤接続エラー】 ﾈｯﾄ %s - %s"
                                        : "%sで誤接続 ﾈｯﾄ %s - %s";
      // A short names the two netlist nets: the copper's own net is one by now.
      const bool logical = checkNo == 56 || checkNo == 57 || DrcErr_IsShort(p);
      // Logical numbers go to NetName as they are, while physical ones are first mapped by
      // ComparedNet. For a short, the mapping could name one joined net on both sides and hide
      // which two nets met.
      const std::string a = drc_report::NetName(ctx, logical ? p.logicalNetA : drc_report::ComparedNet(p.netA));
      const std::string b = drc_report::NetName(ctx, logical ? p.logicalNetB : drc_report::ComparedNet(p.netB));
      return Format(Sj(fmt).c_str(), l, a.c_str(), b.c_str());
    }
    default:
      return Format(Sj("未定義エラー（%5d)").c_str(), static_cast<int>(p.errorClass));
  }
}

// ";F", ";C" or ";T" after the place's semicolon, so the result list can
// count the line.
const char* TypeTag(const DrcPairRec& p) {
  if (p.errorClass == kDrcContact && p.distance < 0) return ";F";
  if (p.errorClass == kDrcCrossing) return ";C";
  if (p.errorClass == kDrcTBranchA || p.errorClass == kDrcTBranchB) return ";T";
  return "";
}

// Left x, upper y, right x, lower y of the area to show.
std::string Place(const DrcErrRec& r) {
  const DrcMarkShape& a = r.markA;
  const DrcMarkShape& b = r.markB;
  const int32_t checkNo = DrcPair_CheckNo(r.pair);
  const bool fillA = r.pair.kindA == kDrcElemFill || r.pair.kindA == kDrcElemResistFill;
  // Marker A alone gives the place here, in the order x1, y2, x2, y1: ends (100,200) and (300,400)
  // give "100,400,300,200". Checks 56 and 57 take this way even with a fill on side A.
  if (checkNo == 56 || checkNo == 57 || !fillA) return Format("%d,%d,%d,%d", a.x1, a.y2, a.x2, a.y1);
  return Format("%d,%d,%d,%d", std::min(a.x1, b.x1), std::max(a.y2, b.y2), std::min(a.x2, b.x2),
                std::max(a.y1, b.y1));
}

}  // namespace

std::string DrcReport_PairLabel(int32_t checkNo) {
  // The table ends at 55, so checks 56 and 57 get "" here; ResultText words them itself.
  if (checkNo < 0 || checkNo >= static_cast<int32_t>(std::size(kLabels))) return {};
  return Sj(kLabels[checkNo]);
}

std::string DrcReport_ConflictText(DDMContext* ctx, const DrcErrRec& rec, const DRCParam* param, DrcTextPass pass) {
  const DrcPairRec& p = rec.pair;
  std::string partA = drc_report::PartName(ctx, p.attrA);
  std::string partB = drc_report::PartName(ctx, p.attrB);
  // The source of a part outline is its part page, not a figure record, so the name is read from
  // that page. Side B keeps the name found through attrB when there is one.
  if (p.kindB == kDrcElemPartOutline) {
    partA = drc_report::PartPageName(p.source_b);
    if (partB.empty()) partB = partA;
  }
  // Done after the outline step, which tests partB for being empty. A pin without a known part or
  // pin name then reads "[()]のピンと".
  if (partA.empty()) partA = "()";
  if (partB.empty()) partB = "()";
  const std::string pinA = drc_report::IsPinKind(p.kindA) ? drc_report::PinName(p.source_a) : std::string();
  const std::string pinB = drc_report::IsPinKind(p.kindB) ? drc_report::PinName(p.source_b) : std::string();
  const std::string objectA = pass == DrcTextPass::kHatching && p.kindA == kDrcElemHatching
                                  ? Sj("ハッチングラインと")
                                  : ObjectText(p.kindA, true, partA, pinA);
  // For example, a VIA crossing a figure line on level "L1", with marker A from (100,200) to
  // (300,400), gives "VIAと図形ラインがL1でクロス;;C100,400,300,200".
  return objectA + ObjectText(p.kindB, false, partB, pinB) + ResultText(ctx, p, param, pass) + ";" + TypeTag(p) +
         Place(rec);
}
