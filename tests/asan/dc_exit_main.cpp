// The device contexts at the end of a program, built with AddressSanitizer:
// a printer context kept in an object of static storage, as the print
// settings keep theirs for the whole run, prints a page to a PDF file while
// views paint through image contexts before and after, and the program
// returns from main. The objects of static storage are destroyed after the
// thread's own objects, so a context that gives its storage back to the
// thread's spare then would free it twice.
//
//   dc_exit_asan <pdf file>
#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/dc_painter.h"
#include "platform/dc_printer.h"

namespace {

struct KeptPrinter {
  std::unique_ptr<plat::PrinterDc> dc;
};

KeptPrinter& Kept() {
  static KeptPrinter kept;
  return kept;
}

// Vertical one-pixel lines: each is held back until the context draws them.
void Lines(plat::Dc& dc, int count) {
  for (int i = 0; i < count; ++i) {
    dc.MoveTo(i % 60, 0);
    dc.LineTo(i % 60, 40);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <pdf file>\n", argv[0]);
    return 2;
  }
  const std::string pdf = argv[1];
  std::filesystem::remove(pdf);
  QGuiApplication app(argc, argv);
  {
    plat::ImageDc view(64, 64);  // the thread's spare storage is made here
    Lines(view, 100);
  }
  std::unique_ptr<plat::PrinterDc>& dc = Kept().dc;
  dc = std::make_unique<plat::PrinterDc>(pdf, 100, 50, 150);
  // Far more held lines than the view's: the printer's storage is the larger.
  if (!dc->StartDoc() || !dc->StartPage()) return 1;
  Lines(*dc, 3000);
  if (!dc->EndPage() || !dc->EndDoc()) return 1;
  {
    plat::ImageDc view(64, 64);
    Lines(view, 10);
  }
  std::error_code ec;
  if (std::filesystem::file_size(pdf, ec) == 0 || ec) {
    std::fprintf(stderr, "no page was written to %s\n", pdf.c_str());
    return 1;
  }
  return 0;
}
