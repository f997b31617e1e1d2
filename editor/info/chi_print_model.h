// Printing the previewed part on one page: the print record kept for the
// run, the printer, the page (the part centred and scaled, a frame with a
// title band, the part's name, the comment, the date) and the print run.
#pragma once
#include <ctime>
#include <memory>
#include <string>

#include "platform/dc_printer.h"
#include "platform/msgbox.h"
#include "platform/printer_choice.h"

struct ChiPrintRecord {
  std::unique_ptr<plat::PrinterDc> dc;  // null until a printer was obtained
  plat::PrinterChoice printer;
  std::string orientation;  // UTF-8: "縦方向" or "横方向"
  int pageWidthMm = 0, pageHeightMm = 0;
  int pageWidth = 0, pageHeight = 0;  // device pixels
  double scale = 1.0;
  int margins[4] = {5, 5, 5, 5};  // millimetres
  std::string boardName;           // stored form
  // "%4d" and "%2d" (blank-padded) of the local time of the opening.
  std::string year, month, day, hour, minute, second;
  // Switches, off at the start of the run and kept to its end.
  bool dateOff = false;
  bool pdfFill = false;
  bool colour = false;
  // The part file: its folder (stored form, ending in '\') and name.
  std::string folder, name;
};

// The one record of the run.
ChiPrintRecord& ChiPrint_Record();
// Tests: the record as at the start of the run (no printer).
void ChiPrint_ResetRecord();

// The date and time texts of t into the record.
void ChiPrint_Stamp(ChiPrintRecord* r, const std::tm& t);
// "印刷日　%s/%s/%s" of the record's year, month and day (UTF-8).
std::string ChiPrint_DateText(const ChiPrintRecord& r);
// Where a PDF of the part goes: the open design's folder (the program's
// while the design has no name) and the part's name with ".pdf"; native.
std::string ChiPrint_PdfPath(const std::string& partName);

// A printer for the record: the default one without a word (defaultOnly), or
// the one chosen in the set-up dialog. On success the record holds its device
// context, printer, paper, orientation and page sizes: true. False: no printer
// or cancelled, the record unchanged.
bool ChiPrint_GetPrinter(plat::Hwnd owner, bool defaultOnly, ChiPrintRecord* r);

// The print dialog's entry: keeps folder and name, obtains the default
// printer the first time, stamps the date and runs the dialog. 1 when the
// dialog ran; 0 after "プリンタの情報が取得できません．…" or
// "印刷が完了しませんでした．".
int ChiPrint_Open(plat::Hwnd owner, const std::string& folder, const std::string& name);

// Prints the record's part with the comment (UTF-8; empty for none) on one
// page of its printer. The abort flag, when set during the page, drops the
// document. 1 printed; 0 when the part could not be drawn or the document
// not started (after "印刷を開始できませんでした．").
int ChiPrint_Run(plat::Hwnd owner, ChiPrintRecord* r, const std::string& comment, const volatile int* abort);

// The page's frame and texts after the part, in device pixels of a page of
// w x h: the frame of 90 % x 93 % with its title band, the part's name (UTF-8)
// and the comment in it, the date text above it (none when empty) and, when
// a defined via could not be converted, the warning line at its foot.
void ChiPrint_Furniture(plat::Dc* dc, int w, int h, const std::string& partName, const std::string& comment,
                        const std::string& dateText, bool defViaFailed);
