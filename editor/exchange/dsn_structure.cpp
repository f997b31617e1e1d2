// The head and structure section of the routing-tool design file.
//
// NOTES ON THE DESIGN
// (1) Unset rule values (grids, width, direction, clearances) are listed in
//     the summary and the export goes on with them as they are.
// (2) The fills' taken marks are cleared before and after every pass and
//     when the body ends, whatever its result.
#include "editor/exchange/dsn_structure.h"

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/level_table.h"
#include "core/tables/rule_table.h"
#include "editor/exchange/dsn_layers.h"
#include "editor/exchange/dsn_outline.h"
#include "editor/exchange/dsn_planes.h"
#include "editor/exchange/dsn_vias.h"
#include "editor/shell/engine_env.h"

namespace {

// Writes the opening "(PCB" and the structure section by appending text to the design file, so the
// order of the calls is the order of the file. DsnStructureWrite runs the head, one or two
// boundaries and the body in turn, and hands back the first non-zero result. The body works on its
// own design context, which it lends to the writers for vias, layers and planes, while the layer
// table goes to a second file.
std::string Mm8(const OutlinePoint& p) { return DsnFmt("%8.3lf %8.3lf\r\n", p.x / kUnitsPerMm, p.y / kUnitsPerMm); }
double Mm(int32_t v) { return v / kUnitsPerMm; }

}  // namespace

namespace {

std::string DsnPcbId() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  const char* stored = env ? ENV_GetPCBfilename(env) : nullptr;
  // The design's name is a word of the file: a board without one takes the
  // design file's name ("SPECTRA"), which readers would otherwise take the
  // next expression for, and blanks and parentheses (never CP932 trail
  // bytes) become underscores.
  std::string name = stored && *stored ? stored : "SPECTRA";
  // Each character is replaced by one underscore, so "main board (2)" becomes "main_board__2_". A
  // byte-wise walk works on CP932 text because trail bytes start at 0x40, above all five
  // characters tested.
  for (char& c : name)
    if (c == ' ' || c == '\t' || c == '(' || c == ')' || c == '"') c = '_';
  return name;
}

}  // namespace

int DsnPcbHeaderWrite(DsnFile* dsn, int variant) {
  if (!DsnPut(dsn, "(PCB " + DsnPcbId() + "\r\n")) return kDsnWriteFailed;
  return DsnPut(dsn, variant == 0 ? " (resolution MM 10000)\r\n" : " (resolution MM 1000)\r\n") ? 0 : kDsnWriteFailed;
}

// Takes over the list: it is released on the single way out, after a failed write too, so the
// caller must not use it again. A null or empty list still yields an opened and closed path, just
// without points.
int DsnBoundaryPathWrite(DsnFile* dsn, OutlinePointList* points, int kind) {
  int r = 0;
  const int32_t n = points ? points->count : 0;
  const std::string indent = "               ";
  if (!DsnPut(dsn, "  (boundary\r\n") ||
      !DsnPut(dsn, kind == kDsnWiringOutline ? "  (path signal  0 " : "  (path pcb  0 "))
    r = kDsnWriteFailed;
  for (int32_t i = 0; !r && i < n; ++i)
    if (!DsnPut(dsn, (i ? indent : "") + Mm8(OutlinePoints(points)[i]))) r = kDsnWriteFailed;
  // The first point is repeated to close the ring: A, B, C goes out as A, B, C, A.
  if (!r && n > 0 && !DsnPut(dsn, indent + Mm8(OutlinePoints(points)[0]))) r = kDsnWriteFailed;
  if (!r && !DsnPut(dsn, "))\r\n")) r = kDsnWriteFailed;
  MemFree(nullptr, points, "DsnBoundaryPathWrite");
  return r;
}

int DsnBoundaryWrite(plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list, int kind) {
  OutlinePointList* points = nullptr;
  const int r = DsnOutlineTrace(owner, &points, list, kind);
  if (r == 0) return DsnBoundaryPathWrite(dsn, points, kind);
  const std::string line =
      DsnSjis(kind == kDsnWiringOutline ? "配線外形層に閉図形未発見\r\n" : "基板外形層に閉図形未発見\r\n");
  // The line goes to both summaries. DsnPut leaves the run's error flag alone, unlike
  // DsnErrorLine; the returned code is what ends DsnStructureWrite.
  DsnPut(DsnRun().errorList, line);
  return DsnPut(tmp, line) ? r : kDsnWriteFailed;
}

namespace {

// The routing rule and clearances of the first chosen Signal level, with the
// summary's lines for those not set. Variant 0 only.
struct RuleValues {
  // These starting values count as unset in ReadRule, so a level without a rule record is reported
  // like one with empty fields.
  RuleHaisen haisen{-1, -1, -1, 0};
  int32_t wireWire = -1, wireArea = -1, viaPad = -1;
};

RuleValues ReadRule(DDMContext* ctx, int16_t level) {
  RuleValues v;
  // The record comes back as a heap copy owned here, so its values are taken over before it is
  // freed.
  if (RuleHaisen* h = TRL_GetHaisenRule(ctx, level)) {
    v.haisen = *h;
    MemFree(nullptr, h, "DsnStructureBodyWrite");
  }
  v.wireWire = TRL_GetClearance(ctx, level, TRL_MakeClearanceCode(kRuleClearance, 32, 32));
  v.wireArea = TRL_GetClearance(ctx, level, TRL_MakeClearanceCode(kRuleClearance, 48, 32));
  v.viaPad = TRL_GetClearance(ctx, level, TRL_MakeClearanceCode(kRuleClearance, 18, 17));
  // A grid, width or clearance below 1 counts as unset, so 0 and -1 are treated alike, while a
  // direction is unset only at 0.
  const struct {
    bool unset;
    const char* line;
  } checks[] = {
      {v.haisen.viaGrid < 1, "ＶＩＡ格子 が未設定です\r\n"},
      {v.haisen.wireGrid < 1, "配線格子 が未設定です\r\n"},
      {v.haisen.width < 1, "配線幅 が未設定です\r\n"},
      {v.haisen.direction == 0, "配線方向 が未設定です\r\n"},
      {v.wireWire < 1, "クリアランス  wire-wire が未設定です\r\n"},
      {v.wireArea < 1, "クリアランス  wire_area が未設定です\r\n"},
      {v.viaPad < 1, "クリアランス  via_smd, via_pin が未設定です\r\n"},
  };
  for (const auto& c : checks)
    if (c.unset) DsnErrorLine(DsnSjis(c.line));
  return v;
}

int WriteRule(DsnFile* dsn, const RuleValues& v) {
  const std::string lines[] = {
      DsnFmt("(grid via %.4lf)\r\n", Mm(v.haisen.viaGrid)),
      DsnFmt("(grid wire %.4lf)\r\n", Mm(v.haisen.wireGrid)),
      "(rule\r\n",
      DsnFmt(" (width %.4lf)\r\n", Mm(v.haisen.width)),
      DsnFmt(" (clear %.4lf)\r\n", Mm(v.wireWire)),
      DsnFmt(" (clear %.4lf(type wire_area))\r\n", Mm(v.wireArea)),
      DsnFmt(" (clear %.4lf(type via_smd via_pin))\r\n", Mm(v.viaPad)),
      ")\r\n",
  };
  for (const std::string& l : lines)
    if (!DsnPut(dsn, l)) return kDsnWriteFailed;
  return 0;
}

const char* const kTableRule = "========================================================\r\n";

int Body(DDMContext* ctx, plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list, int variant) {
  int16_t signal = 0;
  // The first chosen Signal level in list order supplies the one rule for the whole design: with
  // levels 3 and 5 chosen in that order, level 3's. With none chosen, level 0 is asked.
  for (const DsnLevelEntry& e : list.entries)
    if (e.kind == kDsnSignal && e.chosen()) {
      signal = e.level;
      break;
    }
  RuleValues rule;
  // Read before the vias, so missing values are already listed if the via list ends the body
  // early.
  if (variant == 0) rule = ReadRule(ctx, signal);
  const int vias = variant == 0 ? DsnViaListWrite(ctx, owner, dsn, tmp, list)
                                : DsnViaListWriteBoardSim(ctx, owner, dsn, tmp, list);
  // Code 6 keeps its own value because DsnResultReport has a message for it; other codes, such as
  // 1 for a repeated number, become 3.
  if (vias) return vias == kDsnRelayViaNoLand ? vias : kDsnWriteFailed;
  if (variant == 0 && WriteRule(dsn, rule)) return kDsnWriteFailed;

  if (!DsnPut(tmp, DsnSjis("\r\n===================レイヤーの定義 ======================\r\n")))
    return DsnSummaryWriteFailed(owner);
  DataPH* levels = TLV_Of(ctx);
  DsnPut(tmp, DsnFmt(DsnSjis("層数 : %hd \r\n").c_str(), int16_t(levels ? TLV_Get_Layer_UseNum(levels) : 0)));
  DsnPut(tmp, DsnSjis("                SPECCTRA       ZU-VOREV      方向\r\n"));

  DsnPlaneMarksClear();
  // Only a failed write stops the body here, whereas any non-zero result of the keepout and plane
  // writers does.
  if (DsnLayersWrite(ctx, owner, dsn, tmp, list, variant) == kDsnWriteFailed) return kDsnWriteFailed;
  DsnPlaneMarksClear();
  if (DsnKeepoutsWrite(owner, dsn, tmp, list, 0, kDsnSignal)) return kDsnWriteFailed;
  DsnPlaneMarksClear();
  if (DsnKeepoutsWrite(owner, dsn, tmp, list, 1, kDsnWiringKeepout)) return kDsnWriteFailed;
  DsnPlaneMarksClear();
  if (DsnKeepoutsWrite(owner, dsn, tmp, list, 1, kDsnViaKeepout)) return kDsnWriteFailed;
  if (DsnPlanesWrite(ctx, owner, dsn, tmp, list, kDsnPower)) return kDsnWriteFailed;

  if (!DsnPut(tmp, kTableRule) || !DsnPut(tmp, list.dbConv == 1 ? DsnSjis("DB変換 : ON\r\n") : DsnSjis("DB変換 : OFF\r\n")) ||
      !DsnPut(tmp, kTableRule))
    return DsnSummaryWriteFailed(owner);
  return 0;
}

}  // namespace

int DsnStructureBodyWrite(plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list, int variant) {
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  if (!ctx) return kDsnWriteFailed;
  // Body returns from many places; keeping it separate lets each of them pass the close and the
  // mark clearing below.
  const int r = Body(ctx, owner, dsn, tmp, list, variant);
  DDM_Close(ctx);
  DsnPlaneMarksClear();
  return r;
}

int DsnStructureWrite(plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list, int variant) {
  OutlineModeSet(variant == 0 ? 1 : 0);
  FigLineUsedClear();
  if (DsnPcbHeaderWrite(dsn, variant)) return kDsnWriteFailed;
  if (!DsnPut(dsn, " (structure\r\n")) return kDsnWriteFailed;
  // The board outline is traced first, so when both outlines are missing the result is 16, not 15.
  if (const int r = DsnBoundaryWrite(owner, dsn, tmp, list, kDsnBoardOutline)) return r;
  if (variant == 0)
    if (const int r = DsnBoundaryWrite(owner, dsn, tmp, list, kDsnWiringOutline)) return r;
  const int r = DsnStructureBodyWrite(owner, dsn, tmp, list, variant);
  if (r) return r;
  return DsnPut(dsn, ")\r\n") ? 0 : kDsnWriteFailed;
}
