// IDF output command (menu "IDF出力"): the IDF 3.0 board file ".emn" (header,
// board outline, drilled holes, placement) and library file ".emp" of the
// open design, with the log "IdfOut.log" beside the design.
//
// Lengths are millimetres (design units / 100000.0), printed under the C
// locale; board coordinates are relative to the origin of grid group 0.
#pragma once
#include <cstdint>
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/page_store.h"
#include "dialogs/options/options_dialogs.h"
#include "editor/drc/drc_file.h"
#include "platform/msgbox.h"

struct DDMContext;

// The dialog command: 1 when both files were written, 0 when the dialog was
// cancelled, a file could not be created or the run stopped. The board and
// library files are replaced only by a complete run: otherwise the files of
// an earlier run stay as they were. Whatever the path, the files left open
// are closed, the record freed and the cursor put back.
int IdfOutMain(plat::Hwnd owner, DDMContext* dc);

// The run over the three open files and the record (levels raised to level
// numbers): the log head, then the board file, then the library file. The
// first step that fails ends it with 0.
int IdfOutWrite(plat::Hwnd owner, DrcHandle board, DrcHandle library, DrcHandle log, IdfOutParam* p);

// The board file's sections; 1, or 0 when a write failed or (outline) the
// board outline level does not hold exactly one live copper fill.
int IdfBoardHeaderWrite(plat::Hwnd owner, DrcHandle board, DrcHandle log, IdfOutParam* p);
int IdfBoardOutlineWrite(plat::Hwnd owner, DrcHandle board, DrcHandle log, IdfOutParam* p);
int IdfDrilledHolesWrite(plat::Hwnd owner, DrcHandle board, DrcHandle log, IdfOutParam* p);
int IdfPlacementWrite(plat::Hwnd owner, DrcHandle board, DrcHandle log, IdfOutParam* p);

// The included angle in degrees of an arc of a fill contour (kind 305
// clockwise, 306 counterclockwise) about the centre from point 'from' to
// point 'to': 0 to 360 counterclockwise, -360 to 0 clockwise. Returns 1.
int IdfArcAngle(int kind, FmtXY centre, FmtXY from, FmtXY to, double* angle);

// ---- Shared with the library file -------------------------------------------

// The local date and time of the run's headers, "yyyy/mm/dd.hh:mm:ss" as the
// format has it (zero-padded).
std::string IdfDateText();
// Shows text (Shift-JIS) in a box with the caption's string and style, and
// appends the same text to the log; the log write's result.
int IdfTellAndLog(plat::Hwnd owner, DrcHandle log, const std::string& sjis, int caption, unsigned style);
// The one record a part or shape page holds, or null when the page is too
// small for it.
template <typename T>
const T* IdfPageRecord(const DataPH* page) {
  if (!page || page->pageSize < kDataPHBytes + sizeof(T)) return nullptr;
  return reinterpret_cast<const T*>(reinterpret_cast<const char*>(page) + kDataPHBytes);
}
