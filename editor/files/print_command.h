// The print command (menu 40130): the settings taken afresh from the design
// and the view, the printer, the print dialog, and the printing of one
// document. Printing and the preview run on the UI thread.
#pragma once
#include "editor/files/print_layout.h"
#include "platform/msgbox.h"

// The command: 1 when the print dialog ran and ended with a nonzero result;
// 0 with nothing to print ("印刷するデータがありません．", before any
// dialog), without a printer, or when the dialog did not run.
int PrintMain(plat::Hwnd owner);

// Prints every page of the layout as one document on the settings' printer,
// looking at *abort after each page: 1 printed (no pages: an empty document);
// 0 when the layout has more than 10000 pages, the document did not start
// (after "印刷を開始できませんでした．") or the print stopped.
int PrintRunDocument(plat::Hwnd dialog, PrintSettings* s, const volatile int* abort);

// The print dialog (201): its result. The Qt window by default; tests
// replace it (null puts it back).
using PrintDialogFn = int (*)(plat::Hwnd owner, PrintSettings* s);
void PRINT_SetDialog(PrintDialogFn fn);
