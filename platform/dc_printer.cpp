/*
 * Prints by running a QPainter on a QPrinter and lending it to the base context, which does the
 * drawing. StartDoc begins the painter and sets the open flag; StartPage, EndPage and EndDoc
 * return false without it. As the base holds back segments, they are flushed while the painter is
 * still active.
 */
#include "platform/dc_printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <cstdio>

namespace plat {

// The painter is declared after the printer so that it is destroyed first, while its device still
// exists.
struct PrinterDc::Impl {
  QPrinter printer{QPrinter::HighResolution};
  QPainter painter;
  std::string path;
  bool open = false;
  int pages = 0;
  std::function<bool()> abortProc;
};

PrinterDc::PrinterDc(const std::string& pdfPath, int paperWidthMm, int paperHeightMm, int dpi)
    : impl_(std::make_unique<Impl>()) {
  impl_->path = pdfPath;
  QPrinter& p = impl_->printer;
  p.setOutputFormat(QPrinter::PdfFormat);
  p.setOutputFileName(QString::fromStdString(pdfPath));
  p.setResolution(dpi);
  p.setPageSize(QPageSize(QSizeF(paperWidthMm, paperHeightMm), QPageSize::Millimeter));
  p.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  p.setFullPage(true);
}

PrinterDc::PrinterDc(const SystemPrinter& printer, int paperWidthMm, int paperHeightMm, int dpi)
    : PrinterDc(std::string(), paperWidthMm, paperHeightMm, dpi) {
  impl_->printer.setOutputFormat(QPrinter::NativeFormat);
  impl_->printer.setPrinterName(QString::fromStdString(printer.name));
}

PrinterDc::~PrinterDc() {
  ReleasePainter();
  if (impl_->open) impl_->painter.end();
}

void PrinterDc::SetPdfPath(const std::string& pdfPath) {
  if (impl_->open || impl_->printer.outputFormat() != QPrinter::PdfFormat) return;
  impl_->path = pdfPath;
  impl_->printer.setOutputFileName(QString::fromStdString(pdfPath));
}

bool PrinterDc::StartDoc() {
  if (impl_->open) return true;
  if (!impl_->painter.begin(&impl_->printer)) return false;
  impl_->open = true;
  impl_->pages = 0;
  SetPainter(&impl_->painter);
  // Twips map through the resolution the printer took.
  SetResolution(impl_->printer.resolution());
  return true;
}

// The page changes here, not in EndPage: the second call finds a count of 1 and asks for a new
// page, after the flush has put held segments on the old one.
bool PrinterDc::StartPage() {
  if (!impl_->open) return false;
  FlushLines();
  // The first page is open from the document's start.
  if (impl_->pages++ > 0) return impl_->printer.newPage();
  return true;
}

bool PrinterDc::EndPage() {
  if (impl_->open) FlushLines();
  if (impl_->open && impl_->abortProc) impl_->abortProc();
  return impl_->open;
}

void PrinterDc::SetAbortProc(std::function<bool()> proc) { impl_->abortProc = std::move(proc); }

bool PrinterDc::EndDoc() {
  if (!impl_->open) return false;
  FlushLines();
  impl_->open = false;
  return impl_->painter.end();
}

bool PrinterDc::AbortDoc() {
  if (impl_->open) {
    FlushLines();
    // Abort comes before end, as ending the painter first would finish the job. The file is
    // removed once the painter has let go of it.
    impl_->printer.abort();
    impl_->painter.end();
    impl_->open = false;
  }
  if (!impl_->path.empty()) std::remove(impl_->path.c_str());
  return true;
}

// The full sheet, margins included: 210 mm at 254 dpi is about 2100 pixels.
int PrinterDc::PrintableWidth() const { return impl_->printer.pageLayout().fullRectPixels(impl_->printer.resolution()).width(); }
int PrinterDc::PrintableHeight() const {
  return impl_->printer.pageLayout().fullRectPixels(impl_->printer.resolution()).height();
}

}  // namespace plat
