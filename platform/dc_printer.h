// A printer's device context: a document of pages drawn through Qt's print
// support, to a printer of the system or to a PDF file.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/dc_painter.h"

namespace plat {

class PrinterDc : public PainterDc {
 public:
  // A PDF file of pages of the given paper size (millimetres) at 'dpi'.
  PrinterDc(const std::string& pdfPath, int paperWidthMm, int paperHeightMm, int dpi);
  // The same on a printer of the system, by its name.
  struct SystemPrinter {
    std::string name;
  };
  PrinterDc(const SystemPrinter& printer, int paperWidthMm, int paperHeightMm, int dpi);
  ~PrinterDc() override;

  // Points a PDF printer at another file while no document is open; a
  // printer of the system keeps printing where it prints.
  void SetPdfPath(const std::string& pdfPath);
  // Opens the document; false when the file or printer cannot be opened.
  bool StartDoc();
  bool StartPage() override;
  bool EndPage() override;
  // Ends the document; AbortDoc drops it (a file is removed).
  bool EndDoc() override;
  bool AbortDoc() override;
  // Called after each page is drawn, as a spooler calls a document's abort
  // procedure: it may let pending events through; false asks to stop.
  void SetAbortProc(std::function<bool()> proc);
  // The printable area in device pixels.
  int PrintableWidth() const;
  int PrintableHeight() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
