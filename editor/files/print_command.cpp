// The print command.
//
// NOTES ON THE DESIGN
// (1) The settings record lives for the whole run; it is set to its defaults
//     only while it has no printer, so printer, paper, range, scale, margins
//     and switches carry over from one print command to the next while the
//     header, date, time, view area, board extent, zoom and view mode are
//     taken afresh by each.
// (2) The page layout is worked out again right before each use (printing,
//     each preview paint), from the record as the dialog left it.
#include "editor/files/print_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/db/figures/figure_counts.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/display/print_contexts.h"
#include "editor/files/print_dialog.h"
#include "editor/shell/dialog_command.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_command.h"
#include "editor/shell/view_area.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

PrintDialogFn g_dialog = nullptr;

void Box(plat::Hwnd owner, int text, unsigned icon) {
  plat::MessageBox(owner, EDT_LoadString(text), EDT_LoadString(EDS_PRINT_CAPTION), plat::MB_OK | icon);
}

DDMContext* OpenDesign() {
  WPSHandle store = ENGENV_WorkStore();
  return store ? DDM_Open(store) : nullptr;
}

// The PDF beside the design printed: its folder and name (up to its first
// '.') with ".pdf"; in the program folder while the design has no name.
std::string DefaultPdf(EnvironTable* design) {
  const EnvPathFile* p = design ? ENV_GetPCBpathfile(design) : nullptr;
  std::string name = p ? std::string(p->file, strnlen(p->file, sizeof p->file)) : std::string();
  name.resize(std::min(name.find('.'), name.size()));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  if (name.empty() || name == "no name") return plat::ProgramFolder() + "print.pdf";
  return plat::NativePath(std::string(p->folder, strnlen(p->folder, sizeof p->folder)) + name + ".pdf");
}

// The chosen printer's paper into the setup.
void TakePrinter(PrintSettings* s) {
  PrintSetup& p = s->setup;
  p.printerDc = s->dc.get();
  p.paperWidth = s->printer.portrait ? s->printer.paperWidthMm : s->printer.paperHeightMm;
  p.paperHeight = s->printer.portrait ? s->printer.paperHeightMm : s->printer.paperWidthMm;
  p.printableWidth = s->dc ? s->dc->PrintableWidth() : 0;
  p.printableHeight = s->dc ? s->dc->PrintableHeight() : 0;
  s->orientation = EDT_LoadString(s->printer.portrait ? EDS_PRINT_PORTRAIT : EDS_PRINT_LANDSCAPE);
}

// One number into an 8-byte text field (cut to the field).
void Field(char (&out)[8], const char* format, int value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  std::snprintf(out, sizeof out, "%.7s", text);
}

void Stamp(PrintSetup* p, EnvironTable* env) {
  const std::tm t = plat::ClockLocalTime();
  const char* name = env ? ENV_GetPCBname(env) : nullptr;
  std::snprintf(p->headerText, sizeof p->headerText, "%s", name ? name : "");
  Field(p->year, "%4d", t.tm_year + 1900);
  Field(p->month, "%2d", t.tm_mon + 1);
  Field(p->day, "%2d", t.tm_mday);
  Field(p->hour, "%2d", t.tm_hour);
  Field(p->minute, "%2d", t.tm_min);
  Field(p->second, "%2d", t.tm_sec);
}

}  // namespace

void PRINT_SetDialog(PrintDialogFn fn) { g_dialog = fn; }

int PrintMain(plat::Hwnd owner) {
  PrintSettings& s = PRINT_Settings();
  if (!s.dc) PrintSettingsDefaults(&s);
  DDMContext* ctx = OpenDesign();
  FmtXY maxPt{}, minPt{};
  if (!ctx || FIG_AllDataCount(ctx, &maxPt, &minPt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) == 0) {
    Box(owner, EDS_PRINT_NO_DATA, plat::MB_ICONERROR);
    if (ctx) DDM_Close(ctx);
    return 0;
  }
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  s.boardExtent[0] = minPt.x, s.boardExtent[1] = maxPt.y, s.boardExtent[2] = maxPt.x, s.boardExtent[3] = minPt.y;
  if (const ViewWndState* v = VIEW_GetState()) {
    s.viewArea[0] = v->x1, s.viewArea[1] = v->y1, s.viewArea[2] = v->x2, s.viewArea[3] = v->y2;
  }
  s.screenZoom = env ? ENV_GetZoom(env) : 1.0;
  s.setup.viewMode = int16_t(ENV_GetViewMode(ctx));
  if (!s.dc) {
    plat::PrinterChoice choice;
    if (plat::DefaultPrinter(DefaultPdf(env), &choice)) s.dc = plat::OpenPrinter(choice);
    if (!s.dc) {
      Box(owner, EDS_PRINT_NO_PRINTER, plat::MB_ICONERROR);
      DDM_Close(ctx);
      return 0;
    }
    s.printer = choice;
  } else if (s.printer.printerName.empty()) {
    // The PDF file is named after the design open now, not the first one.
    s.printer.pdfPath = DefaultPdf(env);
    s.dc->SetPdfPath(s.printer.pdfPath);
  }
  TakePrinter(&s);
  Stamp(&s.setup, env);
  const int r = (g_dialog ? g_dialog : PrintDlg_Run)(owner, &s);
  if (r == 0) Box(owner, EDS_PRINT_DIALOG_FAILED, plat::MB_ICONERROR);
  DDM_Close(ctx);
  VIEW_Invalidate(nullptr, 1, 1);
  return r ? 1 : 0;
}

int PrintRunDocument(plat::Hwnd dialog, PrintSettings* s, const volatile int* abort) {
  if (!s->dc) return 0;
  TakePrinter(s);
  if (PrintPageLayout(s) > kPrintMaxPages) return 0;
  if (!s->dc->StartDoc()) {
    Box(dialog, EDS_PRINT_NOT_STARTED, plat::MB_ICONERROR);
    return 0;
  }
  DDMContext* ctx = OpenDesign();
  PrintPageLayout(s);
  const int r = DDM_Print(ctx, dialog, s->setup, abort);
  if (ctx) DDM_Close(ctx);
  return r;
}
