// Choosing a printer: the system's (CUPS) printers, and a PDF file when the
// system has none or the user picks it. A test hook stands in for the
// system's printers and dialogs.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/dc_printer.h"
#include "platform/msgbox.h"

namespace plat {

struct PrinterChoice {
  std::string printerName;   // a system printer; empty: the PDF file
  std::string pdfPath;       // native path of the PDF file
  std::string paperName;     // "A4", ...
  int paperWidthMm = 210;
  int paperHeightMm = 297;
  bool portrait = true;
  int dpi = 300;
};

// The default printer: the system's default, else the PDF file at
// 'defaultPdf'. False when neither can be had.
bool DefaultPrinter(const std::string& defaultPdf, PrinterChoice* out);
// The printer set-up dialog over *choice: true when confirmed (choice
// updated), false when cancelled (choice unchanged).
bool PrinterSetupDialog(Hwnd owner, PrinterChoice* choice);
// The device context of the choice, not yet started.
std::unique_ptr<PrinterDc> OpenPrinter(const PrinterChoice& choice);

// Test hooks: 'defaultPrinter' answers DefaultPrinter (false: no printer)
// over a choice of the PDF file at 'defaultPdf',
// 'setup' the set-up dialog. Empty members: the system's.
struct PrinterHooks {
  std::function<bool(PrinterChoice*)> defaultPrinter;
  std::function<bool(PrinterChoice*)> setup;
};
void SetPrinterHooks(PrinterHooks hooks);

}  // namespace plat
