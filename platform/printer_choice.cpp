// Choosing a printer over Qt's print support.
#include "platform/printer_choice.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace plat {

namespace {

PrinterHooks g_hooks;

// Reads the printer's settings back into the choice, leaving dpi alone. QPageSize gives the sides
// without regard to orientation, so they are swapped for landscape: A4 is stored as 210 x 297
// upright and as 297 x 210 on its side.
void FromPrinter(const QPrinter& p, PrinterChoice* c) {
  const QPageLayout layout = p.pageLayout();
  const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
  c->portrait = layout.orientation() == QPageLayout::Portrait;
  c->paperName = layout.pageSize().name().toStdString();
  c->paperWidthMm = int(c->portrait ? mm.width() : mm.height());
  c->paperHeightMm = int(c->portrait ? mm.height() : mm.width());
  // An empty printer name marks the PDF file, so a system printer's name and a PDF path are not
  // kept together.
  c->printerName = p.outputFormat() == QPrinter::PdfFormat ? std::string() : p.printerName().toStdString();
  if (!c->printerName.empty()) c->pdfPath.clear();
  else c->pdfPath = p.outputFileName().toStdString();
}

void ToPrinter(const PrinterChoice& c, QPrinter* p) {
  if (c.printerName.empty()) {
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(QString::fromStdString(c.pdfPath));
  } else {
    p->setPrinterName(QString::fromStdString(c.printerName));
  }
  p->setPageSize(QPageSize(QSizeF(c.paperWidthMm, c.paperHeightMm), QPageSize::Millimeter));
  p->setPageOrientation(c.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
}

}  // namespace

void SetPrinterHooks(PrinterHooks hooks) { g_hooks = std::move(hooks); }

bool DefaultPrinter(const std::string& defaultPdf, PrinterChoice* out) {
  if (g_hooks.defaultPrinter) {
    *out = PrinterChoice{};
    out->pdfPath = defaultPdf;
    return g_hooks.defaultPrinter(out);
  }
  PrinterChoice c;
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (!info.isNull()) {
    QPrinter p(info);
    FromPrinter(p, &c);
  } else {
    c.pdfPath = defaultPdf;
    // Size and orientation need no setting here: a new PrinterChoice is 210 x 297 portrait, which
    // is A4.
    c.paperName = "A4";
  }
  *out = c;
  return true;
}

bool PrinterSetupDialog(Hwnd owner, PrinterChoice* choice) {
  if (g_hooks.setup) return g_hooks.setup(choice);
  QPrinter p;
  ToPrinter(*choice, &p);
  QPageSetupDialog d(&p, static_cast<QWidget*>(owner));
  if (d.exec() != QDialog::Accepted) return false;
  // Starting from a copy keeps dpi, which FromPrinter does not set.
  PrinterChoice next = *choice;
  FromPrinter(p, &next);
  // When the printer reports neither a name nor an output file, the earlier PDF path is kept.
  if (next.printerName.empty() && next.pdfPath.empty()) next.pdfPath = choice->pdfPath;
  *choice = next;
  return true;
}

std::unique_ptr<PrinterDc> OpenPrinter(const PrinterChoice& c) {
  // Undoes the swap FromPrinter makes for landscape: a stored 297 x 210 is passed on as w = 210, h
  // = 297.
  const int w = c.portrait ? c.paperWidthMm : c.paperHeightMm;
  const int h = c.portrait ? c.paperHeightMm : c.paperWidthMm;
  if (c.printerName.empty()) return std::make_unique<PrinterDc>(c.pdfPath, w, h, c.dpi);
  return std::make_unique<PrinterDc>(PrinterDc::SystemPrinter{c.printerName}, w, h, c.dpi);
}

}  // namespace plat
