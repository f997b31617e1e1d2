// The Gerber summaries (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The formats are the summaries' own texts, written here in UTF-8 and
//     turned into CP932 before they are filled: record texts (paths, names,
//     codes) go in as the CP932 bytes they are.
// (2) The English aperture table comes after the Japanese one and relies on
//     its order; it sums the counts of a D-code's later rows into the first
//     and clears theirs.
// (3) Mirroring both axes is a half turn: arcs keep their direction, so the
//     arc line says G03 for it, as the arc writer writes.
#include "editor/plot/gb_summary.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "editor/nets/netin_file.h"
#include "editor/plot/gb_run.h"
#include "editor/plot/out_files.h"
#include "editor/plot/out_run_state.h"
#include "editor/shell/editor_strings.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

// The output file as the user finds it on this machine, in CP932.
std::string ShownOutput(const OutRunState& run) { return plat::ToSjis(plat::DisplayPath(run.gbFilePath)); }

class Summary {
 public:
  Summary(OutRunState& run, const std::string& path, OutDisposition how, int openCaption) : run_(run) {
    h_ = OutCreateFile(nullptr, path.c_str(), OutAccess::kWrite, how);
    if (h_ == kOutNoFile) ErrMsgFormat(nullptr, errno, EDT_LoadString(openCaption));
  }
  ~Summary() {
    if (h_ != kOutNoFile) OutCloseSummary(nullptr, h_, 0);
  }
  bool Open() const { return h_ != kOutNoFile; }
  bool Put(const std::string& text) {
    if (h_ == kOutNoFile) return false;
    if (OutWriteSummary(nullptr, h_, text.c_str(), 0)) return true;
    h_ = kOutNoFile;  // closed by the failed write
    return false;
  }
  // Closes: 1, or 0 with the close bit set.
  int Close() {
    const OutHandle h = h_;
    h_ = kOutNoFile;
    if (OutCloseSummary(nullptr, h, 0)) return 1;
    run_.gbError |= kGbErrClose;
    return 0;
  }

 private:
  OutRunState& run_;
  OutHandle h_;
};

const char* Eol(const OutRunState& run) { return run.outEol; }

std::string Stamp() {
  char t[20];
  TimeStampString(t, sizeof t);
  return t;
}

std::string Separator(const OutRunState& run) {
  return OutFormat("%s%s%s%s%s", Eol(run), ">-------------------------------------",
                   "--------------------------------------", Eol(run), Eol(run));
}

const char* LevelName(const GbLevelTbl* t, int level) {
  if (!t || level < 0 || level > t->count) return "";
  return t->rows[level].name;
}


// A fixed UTF-8 text as CP932.
std::string Sj(const char* utf8) { return plat::ToSjis(utf8); }

const char* OnOff(int v) { return v ? "ＯＮ" : "ＯＦＦ"; }

// Both axes mirrored is a half turn: arcs keep their direction.
bool ArcsTurn(int16_t mirror) { return mirror == 1 || mirror == 2; }

std::string Mm(int32_t v) { return OutFormat("%7.3lf", v / kUnitsPerMm); }

// The size columns shared by both aperture tables.
std::string SizeColumns(const GbApertureRow& a, bool x274) {
  const auto col = [x274](int32_t v, bool outY) -> std::string {
    if (v == 0) return std::string(x274 || outY ? 8 : 7, ' ');
    if (x274) return OutFormat(" %7.3lf", v / kUnitsPerMm);
    return OutFormat(outY ? "% 7.3lf" : "%7.3lf", v / kUnitsPerMm);
  };
  std::string s = x274 ? OutFormat(" %7.3lf", a.outX / kUnitsPerMm) : Mm(a.outX);
  s += col(a.outY, true);
  s += col(a.inX, false);
  s += col(a.inY, false);
  return s;
}

// The EOB parts of the set as a summary shows them.
std::string EobMarks(const GbOutSet* s, const char* star, const char* dollar) {
  std::string t;
  if (s->eobStar) t += star;
  if (s->eobDollar) t += dollar;
  if (s->eobOther) t += std::string(s->eobOtherText, strnlen(s->eobOtherText, sizeof s->eobOtherText));
  if (s->eobCR) t += "[CR]";
  if (s->eobLF) t += "[LF]";
  return t;
}

// The code lines of a section: control (RS-274D only), aperture, stop,
// flash, open and close, each its text or its OFF text.
struct CodeLabel {
  const char* label;
  const char* off;
};
std::string CodeLines(const OutRunState& run, const GbOutSet* s, const CodeLabel (&labels)[6]) {
  // The control code as the file gets it (its modes follow the settings).
  const std::string control = GbControlCodeModes(s);
  const char* const values[] = {control.c_str(), s->apertureCode,  s->stopCode,
                                s->flashCode,    s->lineOpenCode, s->lineCloseCode};
  std::string t;
  for (int i = s->fileFormat == 0 ? 0 : 1; i < 6; ++i)
    t += OutFormat("%s: %s%s", Sj(labels[i].label).c_str(), values[i][0] ? values[i] : Sj(labels[i].off).c_str(),
                   Eol(run));
  return t;
}

const GbApertureRow* RowOf(const GbApertureTbl* t, int32_t row) {
  static const GbApertureRow kNone{};
  if (!t || row < 0 || row > t->count) return &kNone;
  return &t->rows[row];
}

}  // namespace

std::string GbEnglishSummaryPath(const OutRunState& run) {
  std::string path = run.outSummaryPath;
  if (path.size() >= 3) path.replace(path.size() - 3, 3, "ges");
  return path;
}

int GbSummaryBegin(OutRunState& run, GbOutParam* p) {
  std::snprintf(run.outSummaryPath, sizeof run.outSummaryPath, "%s", p->summaryPath);
  Summary f(run, run.outSummaryPath, OutDisposition::kCreateAlways, EDS_OUT_GB_SUM_OPEN_CAP);
  if (!f.Open()) return 0;
  if (!f.Put(OutFormat("処理ファイル名 [%s]%s%s", p->boardName, Eol(run), Eol(run))) || !f.Put(Eol(run))) return 0;
  return f.Close();
}

int GbSummaryBeginEn(OutRunState& run, GbOutParam* p) {
  Summary f(run, GbEnglishSummaryPath(run), OutDisposition::kCreateAlways, EDS_GB_SUM2_OPEN_CAP);
  if (!f.Open()) return 0;
  const char* e = Eol(run);
  static const char* const kShapes[] = {
      "[SHAPE]%s",
      " Cir   --- Circle%s",
      " Rec   --- Rectangle%s",
      " Th45C --- Circle Thermal 45 digree%s",
      " Th90C --- Circle Thermal 90 digree%s",
      " Th45R --- Rectangle Thermal 45 digree%s",
      " Th90R --- Rectangle Thermal 90 digree%s",
      " RingC --- Circle Ring%s",
  };
  static const char* const kTypes[] = {"[TYPE]%s", " MOVE  --- for LINE%s", " FLASH --- for VIA%s",
                                       " BOTH  --- for LINE or VIA%s"};
  bool ok = f.Put(OutFormat("                    ZU-VOREV Gerber output summary file%s%s", e, e)) &&
            f.Put(OutFormat("ZU-VOREV File Name [%s]%s", p->boardName, e)) && f.Put(Separator(run));
  for (const char* line : kShapes) ok = ok && f.Put(OutFormat(line, e));
  ok = ok && f.Put(OutFormat(" RingR --- Rectangle Ring%s%s", e, e));
  for (const char* line : kTypes) ok = ok && f.Put(OutFormat(line, e));
  if (!ok || !f.Put(Separator(run))) return 0;
  return f.Close();
}

int GbSummaryFileHead(OutRunState& run, const GbOutSet* s, const GbOutFile* file, const GbLevelTbl* levels) {
  Summary f(run, run.outSummaryPath, OutDisposition::kOpenAlways, EDS_OUT_GB_SUM_OPEN_CAP);
  if (!f.Open()) return 0;
  const char* e = Eol(run);
  const char* unitText = s->unit ? "ｲﾝﾁ" : "ﾐﾘ";
  const double unitDiv = s->unit ? 2540000.0 : kUnitsPerMm;
  std::string t = Separator(run);
  t += OutFormat("出力ファイル名 [%s]%s", ShownOutput(run).c_str(), e);
  t += OutFormat("  ＧＢ名称%s", e);
  t += OutFormat("        　　 %s%s", file->gbName, e);
  t += OutFormat("  出力レベル%s", e);
  for (int i = 0; i < kGbFileLevels && file->levels[i] != 0; ++i)
    t += OutFormat("        %2d %s%s", file->levels[i], LevelName(levels, file->levels[i]), e);
  if (file->viaLevel != 0)
    t += OutFormat("  ＶＩＡ出力レベル＝ %d (%s)%s", file->viaLevel, LevelName(levels, file->viaLevel), e);
  else
    t += OutFormat("  ＶＩＡ出力ＯＦＦ%s", e);
  t += OutFormat("%s開始時刻　", e) + Stamp() + e;
  t += OutFormat("ファイル形式         : %s%s", Sj(s->fileFormat ? "拡張ＧＢ(RS274X)" : "通常ＧＢ(RS274D)").c_str(), e);
  t += OutFormat("文字コード           : %s%s", Sj(s->charCode ? "ＡＳＣＩＩ" : "ＥＢＣＤＩＣ").c_str(), e);
  t += OutFormat("座標モード           : %s%s", Sj(s->coordMode ? "相対座標(INC)" : "絶対座標(ABS)").c_str(), e);
  if (s->recordLen != 0)
    t += OutFormat("レコード長　　　　　 : %4d ﾊﾞｲﾄ%s", s->recordLen, e);
  else
    t += OutFormat("レコード長           : 無指定%s", e);
  t += OutFormat("ＸＹオミット         : %s%s", Sj(OnOff(s->xyOmit)).c_str(), e);
  t += OutFormat("単    位             : %s%s", Sj(s->unit ? "インチ" : "ミリ").c_str(), e);
  t += OutFormat("フォーマット         : 整数部 %d 桁  , 小数部 %d 桁%s", s->intDigits, s->decDigits, e);
  static const char* const kSuppress[] = {"ＯＦＦ", "ＬＥＡＤＩＮＧ", "ＴＲＡＩＬＩＮＧ"};
  t += OutFormat("ゼロサプレス         : %s%s", Sj(kSuppress[s->zeroSuppress == 0 ? 0 : s->zeroSuppress == 1 ? 1 : 2]).c_str(), e);
  static const char* const kMirror[] = {"ＯＦＦ", "Ｘ軸ミラー", "Ｙ軸ミラー"};
  t += OutFormat("ミラー               : %s%s", Sj(kMirror[s->mirror == 0 ? 0 : s->mirror == 1 ? 1 : 2]).c_str(), e);
  static const char* const kRotation[] = {"０゜", "９０゜", "１８０゜", "２７０゜"};
  t += OutFormat("ローテーション       : %s%s", Sj(kRotation[s->rotation >= 0 && s->rotation <= 2 ? s->rotation : 3]).c_str(), e);
  t += OutFormat("スケール             : %.3lf%s", s->scale / 100000.0, e);
  static const char* const kParity[] = {"ＯＦＦ", "偶数", "奇数"};
  t += OutFormat("パリティ             : %s%s", Sj(kParity[s->parity == 0 ? 0 : s->parity == 1 ? 1 : 2]).c_str(), e);
  t += OutFormat("ＶＩＡ重複チェック   : %s%s", Sj(OnOff(s->viaOverlapCheck)).c_str(), e);
  t += OutFormat("オフセット           : X=%.3lf , Y=%.3lf  (%s)%s", s->offsetX / unitDiv, s->offsetY / unitDiv,
                 Sj(unitText).c_str(), e);
  t += OutFormat("塗込アウトライン     : %s", Sj(OnOff(s->planeOutlineDcode)).c_str());
  if (s->planeOutlineDcode == -1) t += OutFormat("（個別Ｄコード）%s", e);
  else if (s->planeOutlineDcode == 0) t += e;
  else t += OutFormat("（ Dｺｰﾄﾞ = %d ）%s", s->planeOutlineDcode, e);
  t += OutFormat("自動Ｄコード         : %s", Sj(OnOff(s->autoDcode)).c_str());
  if (s->autoDcode == 0) t += e;
  else if (s->autoDcode == 1) t += OutFormat("（空きＤコード）%s", e);
  else t += OutFormat("（指定番号以降 Dｺｰﾄﾞ = %d ）%s", s->autoDcode, e);
  t += OutFormat("リピート             : X=%.3lf(%d個) , Y=%.3lf(%d個) (%s)", s->repeatPitchX / unitDiv, s->repeatCountX,
                 s->repeatPitchY / unitDiv, s->repeatCountY, Sj(unitText).c_str());
  if (s->repeatCountX == 0 && s->repeatCountY == 0) t += OutFormat("（単）%s", e);
  else t += OutFormat("（%d面付）%s", (s->repeatCountX + 1) * (s->repeatCountY + 1), e);
  t += Sj("ＥＯＢ               : ") + EobMarks(s, Sj("＊").c_str(), Sj("＄").c_str()) + e;
  t += OutFormat("円弧補間             : %s、G75(360°ﾓｰﾄﾞ) %s", Sj(ArcsTurn(s->mirror) ? "G02(時計廻り)" : "G03(反時計廻り)").c_str(), e);
  static constexpr CodeLabel kCodes[] = {
      {"制御コード           ", "ＯＦＦ"},       {"アパチャーコード     ", "ＯＦＦ（Ｄコードも出力されません）"},
      {"ストップコード       ", "ＯＦＦ"},       {"フラッシュコード     ", "ＯＦＦ（座標も出力されません）"},
      {"オープンコード       ", "ＯＦＦ"},       {"クローズコード       ", "ＯＦＦ"},
  };
  t += CodeLines(run, s, kCodes);
  t += OutFormat("ヘッダー             : ＯＦＦ%s%s", e, e);
  if (!f.Put(t)) return 0;
  if (s->charCode == 0 && s->fileFormat == 1) {
    f.Put(OutFormat("EBCDICコードで拡張GBは出力できません。%s%s", e, e));
    f.Close();
    return 0;
  }
  return f.Close();
}

int GbSummaryFileHeadEn(OutRunState& run, const GbOutSet* s, const GbOutFile* file, const GbLevelTbl* levels) {
  Summary f(run, GbEnglishSummaryPath(run), OutDisposition::kOpenAlways, EDS_GB_SUM2_OPEN_CAP);
  if (!f.Open()) return 0;
  const char* e = Eol(run);
  const char* unitText = s->unit ? "inch" : "mm.";
  const double unitDiv = s->unit ? 2540000.0 : kUnitsPerMm;
  std::string t = OutFormat("Gerber File Name [%s]%s%s", ShownOutput(run).c_str(), e, e);
  if (file->gbName[0]) t += OutFormat("  Gerber Title  : %s%s", file->gbName, e);
  t += OutFormat("  Output Level  (Level name)%s", e);
  for (int i = 0; i < kGbFileLevels && file->levels[i] != 0; ++i)
    t += OutFormat("          : %2d  (%s)%s", file->levels[i], LevelName(levels, file->levels[i]), e);
  if (file->viaLevel != 0)
    t += OutFormat("%s  VIA Output Level (Level name) : %d (%s)%s", e, file->viaLevel, LevelName(levels, file->viaLevel), e);
  else
    t += OutFormat("%s  VIA Output Level : OFF%s", e, e);
  t += OutFormat("%sStart Time           : ", e) + Stamp() + e;
  t += OutFormat("Data type            : %s%s", s->fileFormat ? "RS-274X" : "RS-274D", e);
  t += OutFormat("Character code       : %s%s", s->charCode ? "ASCII" : "EBCDIC", e);
  t += OutFormat("Coordinate data      : %s%s", s->coordMode ? "INC" : "ABS", e);
  if (s->recordLen != 0) t += OutFormat("Record length        : %4d byte%s", s->recordLen, e);
  else t += OutFormat("Record length        : variable length%s", e);
  t += OutFormat("XY Omit              : %s%s", s->xyOmit ? "ON" : "OFF", e);
  t += OutFormat("Mode(unit)           : %s%s", s->unit ? "inch" : "milimeter", e);
  t += OutFormat("Format digits        : integer %d , fractional %d%s", s->intDigits, s->decDigits, e);
  t += OutFormat("Zero suppress        : %s%s", s->zeroSuppress == 0 ? "OFF" : s->zeroSuppress == 1 ? "LEADING" : "TRAILING", e);
  t += OutFormat("Mirror               : %s%s", s->mirror == 0 ? "OFF" : s->mirror == 1 ? "X-axis" : "Y-axis", e);
  static const char* const kRotation[] = {"0", "90", "180", "270"};
  t += OutFormat("Rotation             : %s%s", kRotation[s->rotation >= 0 && s->rotation <= 2 ? s->rotation : 3], e);
  t += OutFormat("Scale                : %.3lf%s", s->scale / 100000.0, e);
  t += OutFormat("Parity check         : %s%s", s->parity == 0 ? "OFF" : s->parity == 1 ? "even" : "odd", e);
  t += OutFormat("VIA duplicate check  : %s%s", s->viaOverlapCheck ? "ON" : "OFF", e);
  t += OutFormat("Offset               : X=%.3lf , Y=%.3lf  (%s)%s", s->offsetX / unitDiv, s->offsetY / unitDiv, unitText, e);
  t += OutFormat("Copper outline only  : %s", s->planeOutlineDcode ? "ON" : "OFF");
  if (s->planeOutlineDcode == -1) t += OutFormat("（ D-code = Copper ）%s", e);
  else if (s->planeOutlineDcode == 0) t += e;
  else t += OutFormat("（ D-code = %d ）%s", s->planeOutlineDcode, e);
  t += OutFormat("Auto D-code          : %s", s->autoDcode ? "ON" : "OFF");
  if (s->autoDcode == 0) t += e;
  else if (s->autoDcode == 1) t += OutFormat("（use new D-code）%s", e);
  else t += OutFormat("（Start D-code = %d ）%s", s->autoDcode, e);
  if (s->repeatCountX == 0 && s->repeatCountY == 0)
    t += OutFormat("Repeat               : OFF%s", e);
  else
    t += OutFormat("Repeat               : X=%.3lf(x%d) , Y=%.3lf(x%d) (%s)", s->repeatPitchX / unitDiv, s->repeatCountX,
                   s->repeatPitchY / unitDiv, s->repeatCountY, unitText) +
         OutFormat("(total %d)%s", (s->repeatCountX + 1) * (s->repeatCountY + 1), e);
  t += "EOB code             : " + EobMarks(s, "*", "$") + e;
  t += OutFormat("ARC code             : %s、G75(360degree) %s", ArcsTurn(s->mirror) ? "G02(CW)" : "G03(CCW)", e);
  static constexpr CodeLabel kCodes[] = {
      {"Control code         ", "OFF"}, {"Aperture select code ", "OFF（D-code doesn't output!）"},
      {"STOP code            ", "OFF"}, {"FLASH Code           ", "OFF（FLASH data doesn't output!）"},
      {"MOVE Code(open)      ", "OFF"}, {"MOVE Code(close)     ", "OFF"},
  };
  t += CodeLines(run, s, kCodes);
  t += e;
  if (!f.Put(t)) return 0;
  return f.Close();
}

int GbSumApertures(OutRunState& run, const GbApertureTbl* tbl, GbDcodeUse* use, int16_t fileFormat) {
  Summary f(run, run.outSummaryPath, OutDisposition::kOpenAlways, EDS_OUT_GB_SUM_OPEN_CAP);
  if (!f.Open()) return 0;
  const char* e = Eol(run);
  const bool x274 = fileFormat == 1;
  GbDcodeUse_Sort(use);
  std::string t;
  for (const GbDcodeUseRow& r : use->rows) {
    if (RowOf(tbl, r.aptRow)->outX != 0) continue;
    run.gbWarn |= 0x400;
    t += OutFormat("サイズ０のアパチャーを出力しました。%s", e);
    break;
  }
  t += x274 ? OutFormat("Dｺｰﾄﾞ  外径X   外径Y   内径X   内径Y  ｽﾘｯﾄ幅   形状    個数   使途   種別  自動 ﾎｰﾙ種別%s", e)
            : OutFormat("Dｺｰﾄﾞ  外径X   外径Y  内径X  内径Y    形状   個数   使途   種別  自動 ﾎｰﾙ種別%s", e);
  static const char* const kShapes[] = {"     円  ",  "     角  ",  "   円中抜",  "   角中抜", " 円ｻｰﾏﾙ90",
                                        " 角ｻｰﾏﾙ90", " 円ｻｰﾏﾙ45", " 角ｻｰﾏﾙ45", "    異形 "};
  static const char* const kUse[] = {"  MOVE", " ﾌﾗｯｼｭ", "  共用"};
  static const char* const kClass[] = {"  設定無", "   ﾗﾝﾄﾞ ", "   ｻｰﾏﾙ ", "   ｸﾘｱ  "};
  static const char* const kHoles[] = {" 空白", " ｽﾙｰ", " ﾉﾝｽﾙｰ", " ﾀﾞﾐｰ", " ﾃｽﾄ", " 他", " ﾎｰﾙ無し"};
  for (size_t i = 0; i < use->rows.size(); ++i) {
    GbDcodeUseRow& r = use->rows[i];
    if (r.count == 0 || r.mark) continue;
    long count = r.count;
    int holes = r.holeKinds;
    for (size_t j = i + 1; j < use->rows.size(); ++j) {
      GbDcodeUseRow& later = use->rows[j];
      if (later.dcode != r.dcode) continue;
      count += later.count;
      holes |= later.holeKinds;
      later.mark = 1;
    }
    const GbApertureRow& a = *RowOf(tbl, r.aptRow);
    std::string line = OutFormat(x274 ? " %3d" : " %3d ", std::abs(static_cast<int>(r.dcode)));
    line += SizeColumns(a, x274);
    if (x274) line += a.slit ? OutFormat(" %7.3lf", a.slit / kUnitsPerMm) : std::string(8, ' ');
    if (a.shape >= 0 && a.shape <= 8) line += Sj(kShapes[a.shape]);
    line += OutFormat("%6ld ", count);
    line += Sj(kUse[(a.flags & 3) > 2 ? 2 : (a.flags & 3)]);
    const uint32_t cls = (a.flags >> 2) & 7;
    if (cls <= 3) line += Sj(kClass[cls]);
    line += r.dcode < 0 ? Sj("  ＊ ") : std::string(5, ' ');
    bool first = true;
    for (int b = 0; b < 7; ++b) {
      if (!(holes & (1 << b))) continue;
      if (!first) line += ",";
      line += Sj(kHoles[b]);
      first = false;
    }
    t += line + e;
  }
  t += OutFormat("%s終了時刻  %s%s%s", e, Stamp().c_str(), e, e);
  if (!f.Put(t)) return 0;
  return f.Close();
}

int GbSumAperturesEn(OutRunState& run, const GbApertureTbl* tbl, GbDcodeUse* use, int16_t fileFormat) {
  Summary f(run, GbEnglishSummaryPath(run), OutDisposition::kOpenAlways, EDS_GB_SUM2_OPEN_CAP);
  if (!f.Open()) return 0;
  const char* e = Eol(run);
  const bool x274 = fileFormat == 1;
  std::string t = x274 ? OutFormat("Dcode  X(out)  Y(out)  X(in)  Y(in)  crosshair  SHAPE    QTY   TYPE%s", e)
                       : OutFormat("Dcode  X(out)  Y(out)  X(in)  Y(in)  SHAPE    QTY   TYPE%s", e);
  static const char* const kShapes[] = {"     Cir ", "     Rec ", "   RingC ", "   RingR ",
                                        "   TH90C ", "   TH90R ", "   TH45C ", "   TH45R "};
  static const char* const kUse[] = {"  MOVE", " FLASH", "  BOTH"};
  for (size_t i = 0; i < use->rows.size(); ++i) {
    GbDcodeUseRow& r = use->rows[i];
    if (r.count == 0) continue;
    long count = r.count;
    for (size_t j = i + 1; j < use->rows.size(); ++j) {
      if (use->rows[j].dcode != r.dcode) continue;
      count += use->rows[j].count;
      use->rows[j].count = 0;
    }
    const GbApertureRow& a = *RowOf(tbl, r.aptRow);
    std::string line = OutFormat(x274 ? " %3d" : " %3d ", std::abs(static_cast<int>(r.dcode)));
    line += SizeColumns(a, x274);
    if (x274) line += a.slit ? OutFormat("  %7.3lf", a.slit / kUnitsPerMm) : std::string(9, ' ');
    if (a.shape >= 0 && a.shape <= 7) line += kShapes[a.shape];
    line += OutFormat("%6ld ", count);
    line += kUse[(a.flags & 3) > 2 ? 2 : (a.flags & 3)];
    t += line + e;
  }
  t += OutFormat("%sEnd time             : %s%s", e, Stamp().c_str(), e) + Separator(run);
  if (!f.Put(t)) return 0;
  return f.Close();
}
