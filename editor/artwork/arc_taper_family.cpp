// What the arc-taper commands share (see arc_taper_family.h).
#include "editor/artwork/arc_taper_family.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/db/figures/figure_line.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_element_edit.h"
#include "editor/figure/taper_arc_panels.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

// Looks up an arc-taper command by function number, copies its option values from the figure-line
// class page into one struct, and tests lines and vias against that copy. The copy does not follow
// later panel changes, so it has to be read again to see them. ArcTaperBoxCommand builds a
// two-step command from the caller's callbacks: the box at step 0 leads to the confirmation at
// step 1. The two message functions report to the user and change no settings.
constexpr int kSmdTaperPrompt = 176, kSmdPlaneTaperPrompt = 177;

using P = ArcTaperPartner;
using D = ArcTaperData;
// Rows are filled by position, so swapping the two int fields panel and partnerPrompt in the
// struct would still compile and mix up their values. Function numbers must stay unique, because
// the lookup takes the first match.
constexpr ArcTaperCommand kCommands[] = {
    {325, P::kVia, D::kFigure, false, kArcTaperPanelNo, kArcTaperPromptVia},
    {326, P::kVia, D::kFigure, true, kArcTaperErrPanelNo, 0},
    {327, P::kPin, D::kFigure, false, kArcTaperPanelNo, kArcTaperPromptPin},
    {328, P::kPin, D::kFigure, true, kArcTaperErrPanelNo, 0},
    {329, P::kDelete, D::kFigure, true, 0, 0},
    {263, P::kVia, D::kSignal, true, kArcTaperViaPanelNo, 0},
    {264, P::kPin, D::kSignal, true, kArcTaperViaPanelNo, 0},
    {357, P::kDelete, D::kSignal, true, 0, 0},
    // The surface-mount commands pick single or box on their panel.
    {295, P::kSmdLine, D::kSignal, false, kSmdTaperPanelNo, kSmdTaperPrompt},
    {296, P::kSmdPlane, D::kSignal, false, kSmdTaperPanelNo, kSmdPlaneTaperPrompt},
    {358, P::kSmdLine, D::kFigure, false, kSmdTaperPanelNo, kSmdTaperPrompt},
    {359, P::kSmdPlane, D::kFigure, false, kSmdTaperPanelNo, kSmdPlaneTaperPrompt},
};

// The format must hold exactly one string placeholder; the result is cut at 511 bytes.
std::string Format(const char* format, const char* a) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, a);
  return buf;
}

}  // namespace

// The pointer leads into the constant table, so it stays valid and must not be freed.
const ArcTaperCommand* ArcTaperCommandOf(int32_t funcNo) {
  for (const ArcTaperCommand& c : kCommands)
    if (c.funcNo == funcNo) return &c;
  return nullptr;
}

int32_t ArcTaperNumbering(const DataPH* cls) {
  int32_t v = 0;
  // Copying the bytes reads the word at its offset without assuming that the page address is
  // aligned for it.
  if (cls) std::memcpy(&v, static_cast<const char*>(DAM_GetPageData(cls)) + offsetof(PdlClass, taperValue20), sizeof v);
  return v;
}

ArcTaperSettings ArcTaperSettingsRead() {
  ArcTaperSettings s;
  const DataPH* cls = PDL_Get_PdlClass();
  // With the defaults both filters let everything pass, and error output is off.
  if (!cls) return s;
  s.numbering = ArcTaperNumbering(cls);
  s.mode = PdlGetArcTaperMode(cls);
  s.length = PdlGetArcTaperLength(cls);
  s.radius = PdlGetArcTaperR(cls);
  s.viaNo = PdlGetArcTaperViaNo(cls);
  s.lineNo = PdlGetArcTaperLineNo(cls);
  s.errorOut = PdlGetArcTaperErrOut(cls) != 0;
  s.errorLevel = PdlGetArcTaperErrLevel(cls);
  s.errorLineNo = PdlGetArcTaperErrLineNo(cls);
  return s;
}

bool ArcTaperLinePasses(const ArcTaperSettings& s, int32_t lineNo) { return s.lineNo == 0 || s.lineNo == lineNo; }

bool ArcTaperViaPasses(DDMContext* ctx, const ArcTaperSettings& s, int32_t viaNo) {
  // Tested before the numbering, so an unset filter needs no via row.
  if (s.viaNo == 0) return true;
  if (s.numbering != 1) return viaNo == s.viaNo;
  const QNViaTblRec* row = TVT_Get_QNViaTblRec(TVT_Of(ctx), viaNo);
  if (!row) return false;
  // With viaNo 3 and numbering 1, via 12 passes if its row defines number 3, while via 3 fails if
  // its row defines 7.
  const int32_t defined = TVT_Get_DefViaNo(row);
  return defined != 0 && defined == s.viaNo;
}

bool ArcTaperErrorLevelWarning(DDMContext* ctx, plat::Hwnd view) {
  const ArcTaperSettings s = ArcTaperSettingsRead();
  // The level is searched for lines only when error output is on.
  if (!s.errorOut || !PdlLevelHasLines(s.errorLevel)) return false;
  const char* name = TLV_Get_LevelName(TLV_Of(ctx), s.errorLevel);
  // The converted name is a temporary that lives until the end of this statement, long enough for
  // Format to copy it.
  const std::string text = Format(EDT_LoadString(EDS_ARC_TAPER_ERROR_LEVEL_HAS_LINES), plat::FromSjis(name ? name : "").c_str());
  SHELL_Port().MessageBeep(plat::MB_ICONERROR);
  VIEW_MessageBox(view, text, EDT_LoadString(EDS_ARC_TAPER_WARNING_CAPTION), plat::MB_OK);
  return true;
}

void ArcTaperResultBox(plat::Hwnd view, int32_t made, int32_t errors) {
  char text[256];
  // The string resource must take two integers, the made count first and the errors second.
  std::snprintf(text, sizeof text, EDT_LoadString(EDS_ARC_TAPER_RESULT), made, errors);
  if (errors > 0) SHELL_Port().MessageBeep(plat::MB_ICONERROR);
  VIEW_MessageBox(view, text, EDT_LoadString(EDS_ARC_TAPER_RESULT_CAPTION), plat::MB_OK);
}

// The hooks capture the callbacks by value, because the returned command may outlive the argument,
// for instance when kept in a static.
StepCommand ArcTaperBoxCommand(const ArcTaperBoxSteps& steps) {
  const StepHook panel = [steps](StepCmd& c, const StepAns& a) {
    // A line answer is passed on before the panel callback can see it.
    if (a.kind == DIN_ANS_LINE) return StepNext::kPass;
    steps.panel(c);
    return StepNext::kStay;
  };
  StepCommand d;
  d.steps = {{.step = 0,
              .input =
                  [steps](StepCmd& c, const StepAns& a) {
                    // The hook itself only stays, so the callback has to push step 1 when the box
                    // holds something to confirm.
                    steps.box(c, a.req);
                    return StepNext::kStay;
                  },
              .finish = [](StepCmd&, const StepAns&) { return StepModesWereOn() ? StepNext::kStay : StepNext::kEnd; },
              .back =
                  [](StepCmd& c, const StepAns& a) {
                    return StepModesWereOn() ? StepNext::kStay : StepDropPointOrEnd(c, a);
                  },
              .panel = panel,
              .closable = 1},
             {.step = 1,
              .yes =
                  [steps](StepCmd& c, const StepAns&) {
                    // Yes and no share one callback, told apart by the flag. The hook does not
                    // close the confirmation, so that is left to the callback.
                    steps.confirm(c, true);
                    return StepNext::kStay;
                  },
              .no =
                  [steps](StepCmd& c, const StepAns&) {
                    steps.confirm(c, false);
                    return StepNext::kStay;
                  },
              .finish = StepStay,
              .back = StepStay,
              .terminate = StepStay,
              .panel = panel,
              .closable = 0}};
  d.start = [steps](StepCmd& c, int) { return steps.start(c); };
  d.finish = steps.leave;
  d.panel = true;
  d.modesFirst = false;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

// Corners (10,2) and (4,8) give 4, 2, 10, 8: the lower x and y first, then the upper ones.
MinMaxRect ArcTaperBoxOf(FmtXY a, FmtXY b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
