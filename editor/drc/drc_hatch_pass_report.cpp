// The hatching section of the ".drc" report: its numbered lines, their
// texts and their marker figures (see drc_hatch_pass.h).
#include <cstring>
#include <string>

#include "core/base/geometry/distance.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/drc_param.h"
#include "core/db/store/design_context.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_file.h"
#include "editor/drc/drc_hatch_pass.h"
#include "editor/drc/drc_report.h"
#include "editor/drc/drc_report_internal.h"
#include "editor/figure/fig_paint.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

using drc_report::Format;
using drc_report::Sj;

namespace {

constexpr uint32_t kMarkerStatus = 0x80000;

// How the section's record lines ended.
enum class Ended { kAll, kMaxReached, kNoErrorLevel, kNoErrorLine, kWriteFailed };

struct Phrase {
  int16_t kind;
  const char* a;
  const char* b;
};
// The kinds this pass records; a hatch line reads as such on both sides.
constexpr Phrase kPhrases[] = {
    {kDrcElemVia, "VIAと", "VIAが"},
    {kDrcElemLine, "図形ラインと", "図形ラインが"},
    {kDrcElemFill, "塗込みと", "塗込みが"},
    {kDrcElemPartLine, "[%s]のラインと", "[%s]のラインと"},
    {kDrcElemPartFill, "[%s]の塗り込みと", "[%s]の塗り込みと"},
    {kDrcElemHatching, "ハッチングラインと", "ハッチングラインが"},
    {kDrcElemSignalLine, "信号ラインと", "信号ラインが"},
};

std::string ObjectText(int16_t kind, bool first, const std::string& part, const std::string& pin) {
  if (kind == kDrcElemPin) {
    return pin.empty() ? Format(Sj("[%s]のピンと").c_str(), part.c_str())
                       : Format(Sj("[%s]の[%s]ﾋﾟﾝと").c_str(), part.c_str(), pin.c_str());
  }
  for (const Phrase& p : kPhrases) {
    if (p.kind != kind) continue;
    const std::string& text = Sj(first ? p.a : p.b);
    return text.find("%s") != std::string::npos ? Format(text.c_str(), part.c_str()) : text;
  }
  return {};
}

double Mm(int32_t units) { return units / 100000.0; }

std::string LevelName(int32_t level) {
  if (level < 1) return {};
  DataPH* levels = TLV_Get_TlvClass();
  const char* name = levels ? TLV_Get_LevelName(levels, static_cast<int16_t>(level)) : nullptr;
  return name ? std::string(name, strnlen(name, sizeof(LevelRec::name))) : std::string();
}

std::string ResultText(const DrcPairRec& p) {
  const std::string lv = LevelName(p.level);
  const char* l = lv.c_str();
  const std::string label = DrcReport_PairLabel(DrcPair_CheckNo(p));
  const int32_t rule = DrcPair_Rule(p);
  switch (p.errorClass) {
    case kDrcContact:
      if (p.distance >= 0)
        return Format(Sj("%sで接触%6.5fmm(<%6.5fmmルール%d%s)").c_str(), l, Mm(p.distance), Mm(p.clearance), rule,
                      label.c_str());
      return Format(Sj("%sで接続不良%6.5fmm(<%6.5fmm 接続許容値%s)").c_str(), l, Mm(p.distance), Mm(p.tolerance),
                    label.c_str());
    case kDrcHoleContact:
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
    case kDrcMisconnect:
      return Format(Sj("%sで誤接続 ﾈｯﾄ %5d - %5d").c_str(), l, static_cast<int>(p.netA), static_cast<int>(p.netB));
    default:
      return Format(Sj("未定義エラー（%5d)").c_str(), static_cast<int>(p.errorClass));
  }
}

const char* TypeTag(const DrcPairRec& p) {
  if (p.errorClass == kDrcContact && p.distance < 0) return ";F";
  if (p.errorClass == kDrcCrossing) return ";C";
  if (p.errorClass == kDrcTBranchA || p.errorClass == kDrcTBranchB) return ";T";
  return "";
}

QNFigRec Marker(const DRCParam* param, int32_t line, const DrcMarkShape& m) {
  QNFigRec r{};
  r.status = kMarkerStatus;
  r.tableNo = param->errorLine;
  r.phNet = line;  // leads a picked marker back to its report line
  r.lgNet = -1;
  r.pinNo = -1;
  r.u.ends = {m.x1, m.y1, m.x2, m.y2};
  if (m.flags & kDrclaFlagArc) {
    r.kind = kFigKindArcCcw;
    r.p.centre = {m.g1, m.g2};
    r.length = m.g3;
  } else {
    r.kind = kFigKindLine;
    r.p.d = {m.x2 - m.x1, m.y2 - m.y1};
    r.length = Distance_Pnt_to_Pnt(m.x1, m.y1, m.x2, m.y2);
  }
  return r;
}

bool Insert(int16_t level, QNFigRec rec) {
  DataPH* page = nullptr;
  const QNFigRec* slot = PDL_InsertNewData(level, &rec, &page);
  if (!slot) return false;
  PdlPaintLine(page, slot, level, 1);
  return true;
}

// The level that receives the markers of a record: the common level with
// the common-level option, else the error level of the record's level.
int16_t ErrorLevel(const DRCParam* param, int32_t level) {
  return (param->flags & kDrcCommonLevel) ? param->commonErrorLevel : DrcReport_EntryErrorLevel(param, level);
}

struct Section {
  DDMContext* ctx;
  const DRCParam* param;
  DrcHandle file;
  int32_t written = 0;
  int32_t markers = 0;

  bool Write(const std::string& text) const { return DrcFile_Write(nullptr, file, text.c_str()) != 0; }

  Ended Records(int32_t count, const DrcErrArray& errors) {
    for (int32_t i = 0; i < count && i < errors.Count(); ++i) {
      const DrcErrRec& rec = errors.recs[static_cast<size_t>(i)];
      const int16_t level = ErrorLevel(param, rec.pair.level);
      if (level < 1) return Ended::kNoErrorLevel;
      if (param->errorLine < 1) return Ended::kNoErrorLine;
      ++written;
      if (Insert(level, Marker(param, written, rec.markA))) ++markers;
      if (Insert(level, Marker(param, written, rec.markB))) ++markers;
      if (!Write(Format("%5d %s\n", written, DrcHatch_PairText(ctx, rec).c_str()))) return Ended::kWriteFailed;
      if (markers >= param->errorMax) {
        if (!Write(plat::ToSjis(EDT_LoadString(EDS_DRC_REPORT_MAX_REACHED)) + "\n")) return Ended::kWriteFailed;
        return Ended::kMaxReached;
      }
    }
    return Ended::kAll;
  }
};

}  // namespace

std::string DrcHatch_PairText(DDMContext* ctx, const DrcErrRec& rec) {
  const DrcPairRec& p = rec.pair;
  std::string partA = drc_report::PartName(ctx, p.attrA);
  std::string partB = drc_report::PartName(ctx, p.attrB);
  if (partA.empty()) partA = "()";
  if (partB.empty()) partB = "()";
  const std::string pinA = drc_report::IsPinKind(p.kindA) ? drc_report::PinName(p.source_a) : std::string();
  const std::string pinB = drc_report::IsPinKind(p.kindB) ? drc_report::PinName(p.source_b) : std::string();
  const DrcMarkShape& a = rec.markA;
  return ObjectText(p.kindA, true, partA, pinA) + ObjectText(p.kindB, false, partB, pinB) + ResultText(p) + ";" +
         TypeTag(p) + Format("%d,%d,%d,%d", a.x1, a.y2, a.x2, a.y1);
}

int DrcHatch_WriteReport(const DRCParam* param, int32_t count, const DrcErrArray& errors, int32_t* written) {
  int32_t sink = 0;
  if (!written) written = &sink;
  *written = 0;
  if (!param) return 0;
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  // The markers of the last run go first (none are cleared with the common
  // level, whose level other checks share).
  if (!(param->flags & kDrcCommonLevel)) DrcReport_ClearErrorLevels(param);
  Section s{ctx, param, nullptr};
  const char* path = param->outputs[kDrcOutErrors].path;
  DrcFile_OpenAlways(nullptr, &s.file, path);
  Ended ended = Ended::kWriteFailed;
  if (s.file && s.Write(Sj("\n@h----------------　ハッチングＤＲＣエラー（開始）　------------------------------------------\n")))
    ended = s.Records(count, errors);
  *written = s.written;
  const bool closed =
      s.file &&
      s.Write(Format(Sj("------------------　ハッチングＤＲＣエラー（終了）　合計 %5ld(%5ld) 件  ---------------------------\n").c_str(),
                     static_cast<long>(s.written), static_cast<long>(s.markers))) &&
      s.Write("\n") && s.Write("@he" + std::string(77, '*') + "\n");
  DrcFile_Close(nullptr, s.file);
  if (ctx) DDM_Close(ctx);
  if (ended == Ended::kMaxReached)
    SHELL_Port().MessageBox(nullptr, EDT_LoadString(EDS_DRC_HATCH_MAX_REACHED), EDT_LoadString(EDS_DRC_HATCH_MAX_CAPTION),
                            plat::MB_OK);
  return closed ? s.written : 0;
}
