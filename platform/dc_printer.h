// A printer's device context: a document of pages drawn through Qt's print
// support, to a printer of the system or to a PDF file.
#pragma once
#include <memory>
#include <string>

#include "platform/dc_painter.h"

namespace plat {

class PrinterDc : public PainterDc {
 public:
  // A PDF file of pages of the given paper size (millimetres) at 'dpi'.
  PrinterDc(const std::string& pdfPath, int paperWidthMm, int paperHeightMm, int dpi);
  ~PrinterDc() override;

  // Opens the document; false when the file or printer cannot be opened.
  bool StartDoc();
  bool StartPage() override;
  bool EndPage() override;
  // Ends the document; AbortDoc drops it (a file is removed).
  bool EndDoc() override;
  bool AbortDoc() override;
  // The printable area in device pixels.
  int PrintableWidth() const;
  int PrintableHeight() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
