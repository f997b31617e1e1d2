// What every element information and change dialog shares, without windows:
// the line texts (label, full-width colon, value), lengths in millimetres
// relative to the grid origin, the shared dialog position, the lock guards
// with their refusal boxes, the wipe-change-draw order of a changed record
// and the dialog model the window drives. What a dialog changes is told to
// the other members through an edit batch: the opening command's, or the
// walk's own for the data lists.
//
// A dialog's model gives its lines in their fixed order; the window shows
// them in a list and turns a double-click into ElemFrame_DoubleClick, which
// runs the guards, the line's field editor and rebuilds the lines.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/msgbox.h"

struct DataPH;
struct QNFigRec;

// ---- Line texts (UTF-8) ----

// Labels are padded to this many bytes of their Shift-JIS text (seven
// full-width characters).
inline constexpr int kElemLabelBytes = 14;

// label, padded with full-width spaces (an odd byte left over with one ASCII
// space) to kElemLabelBytes, then "：　" and the value. A label already that
// long or longer is not cut.
std::string ElemLine(std::string_view label, std::string_view value);
// printf into a string ("%ld" callers pass 32-bit values as long).
std::string ElemFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Design units (1/100000 mm) as "%7.3f" (widths, hole sizes) and "%7.4f"
// (coordinates, lengths, radii).
std::string ElemMm3(int64_t units);
std::string ElemMm4(int64_t units);
// Degrees as "%7.3f".
std::string ElemDeg(double degrees);

// The grid origin the coordinates are shown against (grid object's group 0).
struct ElemOrigin {
  int32_t x = 0, y = 0;
};
ElemOrigin ElemFrame_Origin();
// A coordinate as shown: "%7.4f" of (value - origin) in mm.
std::string ElemCoord(int32_t value, int32_t origin);
// A typed coordinate (mm, relative to origin) in design units, rounded.
int64_t ElemFrame_FromShownMm(double mm, int32_t origin);

// ---- The shared dialog position (screen pixels, kept in the main window's
// record for the whole run) ----
void ElemFrame_StorePosition(int x, int y);
// False while none was stored and the shell gave none (0, 0).
bool ElemFrame_Position(int* x, int* y);

// ---- Guards: true when the change may go ahead; otherwise the refusal box
// (caption kElemRefusedCaption) was shown ----
inline constexpr const char* kElemRefusedCaption = "変更できません";
inline constexpr const char* kElemLevelLocked = "レベルはロックされています";
inline constexpr const char* kElemNetLocked = "このネットはロックされています";
bool ElemFrame_LevelFree(plat::Hwnd owner, int16_t level);
// Nets 0 and below are never locked. text: the dialog's own wording.
bool ElemFrame_NetFree(plat::Hwnd owner, int32_t logicalNet, const char* text = kElemNetLocked);

// The caption of a change dialog of a signal element (signal line, signal
// via): empty (keep the template's) without a logical net; the dialog's name
// and " ：このネットはロックされています" when the net is locked; else the name.
std::string ElemFrame_SignalCaption(const std::string& name, int32_t logicalNet);

// ---- Redrawing a changed record: selected bit on, paint mode 0 (wipes the
// old drawing), change, selected bit off, paint mode 1 ----
using ElemPainter = std::function<void(const DataPH* page, const QNFigRec* rec, int16_t level, int mode)>;
// Tests record the painting; an empty function restores the view's painter.
void ElemFrame_SetPainter(ElemPainter painter);
void ElemFrame_RedrawChange(const DataPH* page, QNFigRec* rec, int16_t level, const std::function<void()>& change);

// ---- The model a dialog window drives ----
class ElemDlgModel {
 public:
  virtual ~ElemDlgModel() = default;
  // The caption to set; empty keeps the template's.
  virtual std::string Caption() const { return {}; }
  // Every line in the dialog's fixed order.
  virtual std::vector<std::string> Lines() const = 0;
  // Information dialogs have no editors.
  virtual bool HasEditor(int /*line*/) const { return false; }
  // The dialog's guards before any editor (ElemFrame_LevelFree, ...).
  virtual bool Guard(plat::Hwnd /*owner*/) { return true; }
  // The field editor of a line: asks for the value, checks and writes it;
  // true when the record changed.
  virtual bool Edit(int /*line*/, plat::Hwnd /*owner*/) { return false; }
};

// What the dialog's list shows.
struct ElemDlgList {
  std::vector<std::string> lines;
  int selected = -1;
};
void ElemFrame_Fill(const ElemDlgModel& model, ElemDlgList* list);
// A double-click on a line: guards, then the line's editor; on a change the
// lines that differ are replaced in place and the line is selected again.
// True when the record changed.
bool ElemFrame_DoubleClick(ElemDlgModel& model, ElemDlgList* list, int line, plat::Hwnd owner);
