// The part-file print.
//
// NOTES ON THE DESIGN
// (1) The record lives for the run. It is set to its defaults only while it
//     has no printer, so the printer and the three switches carry over from
//     one print to the next; the date is stamped afresh at each opening.
// (2) A PDF printer writes the part's name with ".pdf" beside the design, so
//     each part prints to a file of its own.
// (3) The frame is drawn with the hollow brush, which leaves the part inside
//     it as it was drawn.
#include "editor/info/chi_print_model.h"

#include <cstdio>
#include <cstring>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "editor/info/chi_preview_draw.h"
#include "editor/info/chi_print_dialog.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

void Box(plat::Hwnd owner, int text, unsigned icon) {
  plat::MessageBox(owner, EDT_LoadString(text), EDT_LoadString(EDS_PRINT_CAPTION), plat::MB_OK | icon);
}

// A design context of the work store, closed at the end of the scope.
struct Design {
  // Stays null when there is no work store; ChiPrint_Open then goes on with an empty board name.
  DDMContext* ctx = nullptr;
  Design() {
    if (WPSHandle store = ENGENV_WorkStore()) ctx = DDM_Open(store);
  }
  ~Design() {
    if (ctx) DDM_Close(ctx);
  }
};

std::string Number(const char* format, int value) {
  // Sixteen bytes hold the longest int, eleven characters with its sign, and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Utf8(const std::string& stored) { return plat::FromSjis(stored); }

// The font of the page's texts at a height (0: the device's own).
plat::GdiObject PageFont(int height) {
  plat::LogFont lf;
  lf.height = height;
  lf.weight = 400;
  lf.face = "ＭＳ ゴシック";
  return plat::CreateFontIndirect(lf);
}

}  // namespace

ChiPrintRecord& ChiPrint_Record() {
  static ChiPrintRecord record;
  return record;
}

// Also clears the switches, the folder and the name, so a caller has to set the last two
// afterwards.
void ChiPrint_ResetRecord() {
  ChiPrintRecord& r = ChiPrint_Record();
  r.dc.reset();
  r = ChiPrintRecord{};
}

// tm counts years from 1900 and months from 0, hence the two additions: tm_mon 2 becomes " 3".
void ChiPrint_Stamp(ChiPrintRecord* r, const std::tm& t) {
  r->year = Number("%4d", t.tm_year + 1900);
  r->month = Number("%2d", t.tm_mon + 1);
  r->day = Number("%2d", t.tm_mday);
  r->hour = Number("%2d", t.tm_hour);
  r->minute = Number("%2d", t.tm_min);
  r->second = Number("%2d", t.tm_sec);
}

std::string ChiPrint_DateText(const ChiPrintRecord& r) {
  char text[128];
  std::snprintf(text, sizeof text, EDT_LoadString(EDS_CHPR_DATE_FORMAT), r.year.c_str(), r.month.c_str(),
                r.day.c_str());
  return text;
}

std::string ChiPrint_PdfPath(const std::string& partName) {
  std::string folder;
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  if (const EnvPathFile* p = env ? ENV_GetPCBpathfile(env) : nullptr) {
    // The stored file name may fill its field without a terminator, so its length is bounded by
    // the field. It is then cut at the first '.' and stripped of trailing blanks, so that a blank
    // name and "no name" both count as unnamed and leave the folder empty.
    std::string file(p->file, strnlen(p->file, sizeof p->file));
    file.resize(std::min(file.find('.'), file.size()));
    while (!file.empty() && file.back() == ' ') file.pop_back();
    if (!file.empty() && file != "no name") folder = std::string(p->folder, strnlen(p->folder, sizeof p->folder));
  }
  if (folder.empty()) folder = plat::WindowsPath(plat::ProgramFolder());
  // The separator is added only where it is missing, since the folder comes from two sources.
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  // A name that would leave the folder (a separator or "..") prints as "print".
  const bool plain = !partName.empty() && plat::SjisIsPlainFileName(partName);
  return plat::NativePath(folder + (plain ? partName : std::string("print")) + ".pdf");
}

// Works on a copy of the printer choice and writes to the record only after the printer has been
// opened, so each failure leaves the earlier printer usable.
bool ChiPrint_GetPrinter(plat::Hwnd owner, bool defaultOnly, ChiPrintRecord* r) {
  plat::PrinterChoice choice = r->printer;
  if (defaultOnly ? !plat::DefaultPrinter(ChiPrint_PdfPath(r->name), &choice)
                  : !plat::PrinterSetupDialog(owner, &choice))
    return false;
  std::unique_ptr<plat::PrinterDc> dc = plat::OpenPrinter(choice);
  if (!dc) return false;
  // Replaces and thereby closes the context held before; no pointer to the old one may be used
  // after this.
  r->dc = std::move(dc);
  r->printer = choice;
  r->orientation = EDT_LoadString(choice.portrait ? EDS_PRINT_PORTRAIT : EDS_PRINT_LANDSCAPE);
  // The paper sizes of the choice are those of the upright sheet, so landscape swaps them: 210 x
  // 297 becomes 297 x 210.
  r->pageWidthMm = choice.portrait ? choice.paperWidthMm : choice.paperHeightMm;
  r->pageHeightMm = choice.portrait ? choice.paperHeightMm : choice.paperWidthMm;
  r->pageWidth = r->dc->PrintableWidth();
  r->pageHeight = r->dc->PrintableHeight();
  return true;
}

int ChiPrint_Open(plat::Hwnd owner, const std::string& folder, const std::string& name) {
  Design design;
  ChiPrintRecord& r = ChiPrint_Record();
  // Has to precede the setting of folder and name, which the reset would wipe.
  if (!r.dc) ChiPrint_ResetRecord();
  r.folder = folder;
  r.name = name;
  const std::tm now = plat::ClockLocalTime();
  // Obtains a printer only while the record has none. The name is already set at this point,
  // because the default printer's PDF path is made from it.
  if (!r.dc && !ChiPrint_GetPrinter(owner, true, &r)) {
    Box(owner, EDS_PRINT_NO_PRINTER, plat::MB_ICONERROR);
    return 0;
  }
  // The printer may be kept from an earlier part, so the path is renewed at each opening and
  // handed to the open context too; otherwise this part would go to the previous part's file.
  if (r.printer.printerName.empty()) {
    r.printer.pdfPath = ChiPrint_PdfPath(name);
    r.dc->SetPdfPath(r.printer.pdfPath);
  }
  EnvironTable* env = design.ctx ? DDM_Open_EnvironTable(design.ctx) : nullptr;
  const char* board = env ? ENV_GetPCBname(env) : nullptr;
  r.boardName = board ? board : "";
  ChiPrint_Stamp(&r, now);
  // The dialog calls ChiPrint_Run itself, so the page has been printed or dropped by the time this
  // returns.
  if (ChiPrintDlg_Run(owner, &r) == 0) {
    Box(owner, EDS_PRINT_DIALOG_FAILED, plat::MB_ICONERROR);
    return 0;
  }
  return 1;
}

// Runs document, page, part, frame and texts in that order. The result tells whether the part was
// drawn; a document dropped by the abort flag can therefore still return 1.
int ChiPrint_Run(plat::Hwnd owner, ChiPrintRecord* r, const std::string& comment, const volatile int* abort) {
  if (!r || !r->dc) return 0;
  Design design;
  plat::PrinterDc* dc = r->dc.get();
  if (!dc->StartDoc()) {
    Box(owner, EDS_PRINT_NOT_STARTED, plat::MB_ICONERROR);
    return 0;
  }
  // Read again from the context that is about to be drawn on, since both the scaling of the part
  // and the frame depend on these sizes.
  r->pageWidth = dc->PrintableWidth();
  r->pageHeight = dc->PrintableHeight();
  dc->StartPage();
  bool defViaFailed = false;
  const int drawn = ChiPrint_DrawPart(design.ctx, owner, dc, r->folder, r->name, r->pageWidth, r->pageHeight,
                                      ChiPrintLook{r->colour, r->pdfFill}, &defViaFailed);
  // Drawn even when the part could not be loaded; such a page carries the frame and texts alone.
  // An empty date text is how a switched-off date reaches the drawing.
  ChiPrint_Furniture(dc, r->pageWidth, r->pageHeight, Utf8(r->name), comment,
                     r->dateOff ? std::string() : ChiPrint_DateText(*r), defViaFailed);
  dc->EndPage();
  if (abort && *abort)
    dc->AbortDoc();
  else
    dc->EndDoc();
  return drawn;
}

// Changes pen, brush, font, text colour and background mode of the context and puts each of them
// back before returning.
void ChiPrint_Furniture(plat::Dc* dc, int w, int h, const std::string& partName, const std::string& comment,
                        const std::string& dateText, bool defViaFailed) {
  const plat::GdiObject pen = plat::CreatePen(plat::PS_SOLID, 2, 0);
  const plat::GdiObject oldPen = dc->SelectObject(pen);
  const plat::GdiObject oldBrush = dc->SelectObject(plat::GetStockObject(plat::NULL_BRUSH));
  // On a page of 1000 x 1000 the frame is 900 x 930 with corners (50, 35) and (950, 965).
  const int fw = static_cast<int>(w * 0.9), fh = static_cast<int>(h * 0.93);
  const int x0 = (w - fw) / 2, y0 = (h - fh) / 2, x1 = x0 + fw, y1 = y0 + fh;
  dc->Rectangle(x0, y0, x1, y1);
  // The band is two rows of a sixteenth of the frame's height, and the upper row ends in four
  // boxes of a twelfth of its width. With a frame of 900 x 930, rows are 58 high and the dividers
  // stand at x1 - 75, - 150, - 225 and - 300.
  const int rh = fh / 16, cw = fw / 12;
  auto line = [dc](int ax, int ay, int bx, int by) {
    dc->MoveTo(ax, ay);
    dc->LineTo(bx, by);
  };
  line(x0, y0 + rh, x1, y0 + rh);
  for (int k = 1; k <= 4; ++k) line(x1 - k * cw, y0, x1 - k * cw, y0 + rh);
  line(x0, y0 + 2 * rh, x1, y0 + 2 * rh);

  const int oldMode = dc->SetBkMode(plat::TRANSPARENT);
  const plat::ColorRef oldText = dc->SetTextColor(0);
  const plat::GdiObject font = PageFont(0);
  const plat::GdiObject oldFont = dc->SelectObject(font);
  int average = 0, height = 0;
  dc->GetTextMetrics(&average, &height);
  // The context gives no ascent of its own: four fifths of the height.
  const int ascent = height * 4 / 5;
  dc->TextOut(x0 + 3 * ascent, y0 + rh / 2, partName);
  if (!comment.empty()) dc->TextOut(x0 + 3 * ascent, y0 + rh + rh / 2, comment);
  // Two thirds of the measured height in whole numbers, divided first: a height of 20 gives 6 * 2
  // = 12.
  const plat::GdiObject small = PageFont(height / 3 * 2);
  // The font returned here is not kept, because oldFont already holds the one to restore.
  dc->SelectObject(small);
  int smallHeight = 0;
  dc->GetTextMetrics(&average, &smallHeight);
  if (!dateText.empty()) {
    int tw = 0, th = 0;
    dc->GetTextExtentPoint32(dateText, &tw, &th);
    // Right-aligned with the frame and one pixel clear above it, hence the need to measure the
    // text first.
    dc->TextOut(x1 - tw, y0 - smallHeight - 1, dateText);
  }
  if (defViaFailed) {
    const std::string warning = EDT_LoadString(EDS_CHPR_DEFVIA_FAILED);
    int tw = 0, th = 0;
    dc->GetTextExtentPoint32(warning, &tw, &th);
    dc->TextOut(x0 + (fw - tw) / 2, y1 - 2 * smallHeight, warning);
  }
  // The original font goes back before the two others are deleted, as a GDI object must not be
  // deleted while selected; the pen below follows the same order.
  dc->SelectObject(oldFont);
  plat::DeleteObject(font);
  plat::DeleteObject(small);
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  plat::DeleteObject(pen);
}
