// The option panels of the figure commands: circle radius (7), chamfer (8),
// fillet (9), oval width (12), closed-outline offset (18), line join (22),
// intersection mode (54), corner (70) and clearance ring (71). Their values
// live in the records of editor/figure/fig_panel_records.h; the size values
// are mirrored in the figure-line class page, which a panel reaches only
// while the command waits (PanelDesignWork).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/shell/main_state.h"
#include "editor/shell/panel_proc.h"
#include "platform/msgbox.h"

struct DDMContext;

inline constexpr int kCirclePanelNo = 7, kChamferPanelNo = 8, kFilletPanelNo = 9, kOvalPanelNo = 12,
                     kCOffsetPanelNo = 18, kCornerPanelNo = 70, kClearancePanelNo = 71;
inline constexpr int kCircleTemplate = 154, kChamferTemplate = 152, kFilletTemplate = 153, kCOffsetTemplate = 181,
                     kLineJoinTemplate = 205, kIntersectionTemplate = 256, kCornerTemplate = 283,
                     kClearanceTemplate = 297;

// Control ids.
enum FigPanelControl : int {
  kFigRadiusEdit = 1091,        // circle radius, oval width
  kFigChamferEdit = 1093,
  kFigFilletEdit = 1094,
  kFigOffsetEdit = 1267,
  kFigChamferSingle = 1651,
  kFigChamferBox = 1652,
  kFigFilletSingle = 1648,
  kFigFilletBox = 1649,
  kFigJoinCaption1 = 1375,
  kFigJoinFigure1 = 1376,
  kFigJoinCaption2 = 1377,
  kFigJoinFigure2 = 1378,
  kFigIntersectBox = 1632,
  kFigIntersectSingle = 1633,
  kFigLineSelect = 1703,
  kFigClearanceEdit = 1734,
  kFigClearanceCheck = 1735,
};

// The open design as the figure and taper panels reach it from the UI
// thread: the design a command lent for the show it asked for (FigPanel_Show),
// else while the command waits (PanelWithDesign). Runs fn and answers true,
// or false (fn not run).
bool FigPanelWithDesign(const std::function<void(DDMContext*)>& fn);

// Shows option panel n from the command thread and lends the panel the
// command's design for the show (the command cannot touch it meanwhile), so
// the panel shows the design's values and makes the writes it kept. 1, or 0
// when n has no panel.
int FigPanel_Show(DDMContext* ctx, int n);

// Work of a panel on the open design. A panel reaches the design only while
// the command waits or lends it; work that cannot run then is kept and runs,
// in order, at the panel's next event (Flush), so the design ends up with
// every value the designer accepted.
class PanelDesignWork {
 public:
  using Work = std::function<void(DDMContext*)>;
  // Runs the work now, or keeps it.
  void Do(Work work);
  // Runs what is kept, oldest first, while the design can be reached.
  void Flush();
  bool Pending() const { return !kept_.empty(); }

 private:
  std::vector<Work> kept_;
};

// A value as the panels write it ("%7.3lf", "%7.4lf", " %3d " ...).
std::string FigPanelFormat(const char* format, double v);
std::string FigPanelFormat(const char* format, int v);
// Millimetres as design units.
int32_t FigPanelUnits(double mm);

std::unique_ptr<PanelProc> CirclePanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> OvalPanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> ChamferPanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> FilletPanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> COffsetPanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> LineJoinPanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> IntersectionPanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> CornerPanelProc(PanelRecord* record);
std::unique_ptr<PanelProc> ClearancePanelProc(PanelRecord* record);

// The two figure fields of the line-join panel, and the line-select box of
// the corner panel, on (1) or off (0); callable from the command thread.
void LineJoinPanelEnable(plat::Hwnd panel, int flag);
void CornerPanelEnableLineSelect(plat::Hwnd panel, int flag);
