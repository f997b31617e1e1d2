// What the routing-tool export's error display (dialog 228) shows: the lines
// of the run's summary file, and how far the list scrolls sideways.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/msgbox.h"

struct SpectraErrorList {
  std::vector<std::string> lines;  // UTF-8, without their line ends
  size_t longest = 0;              // the longest line's length in bytes as stored
};

// Reads the summary file at the stored (CP932) path, 256 characters at a
// time as the export wrote it, each line's closing carriage return dropped.
// A file that cannot be opened or read gets its message (caption "DSN OUT")
// and leaves what was read.
SpectraErrorList SpectraErrorListRead(plat::Hwnd owner, const std::string& path);
// The list box's horizontal extent in pixels: the longest line's length
// times the average character width.
int SpectraErrorExtent(const SpectraErrorList& list, int averageCharWidth);

// The window that shows the list modally (on the UI thread); the editor sets
// it, tests may replace it. Without one nothing is shown.
using SpectraErrorWindow = void (*)(plat::Hwnd owner, const SpectraErrorList& list);
void SpectraError_SetWindow(SpectraErrorWindow window);
// Reads the run's summary file and shows it: 1.
int DsnErrorDialogShow(plat::Hwnd owner);
