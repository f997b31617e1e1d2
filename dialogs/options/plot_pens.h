// The pen and mark page (161) of the plot dialog: the pens, marks and width
// flags of the shown setting's base sizes, the pen count, and the 35 mark
// buttons on three tabs. A size takes a line pen when it is drawn as lines
// (use 0 or 2), a flash pen when it is flashed (1 or 2), a mark unless it is
// line-only.
#pragma once
#include <string>
#include <vector>

#include "dialogs/options/plot_param.h"
#include "platform/msgbox.h"

namespace zev {

class PlotModel;

inline constexpr int kPlotPensPageId = 161;
inline constexpr int kPlotMarkButtons = 35;
inline constexpr int kPlotMarks = 94;  // marks 0 to 93 have pictures

enum PlotPensControlId : int {
  kPlotOrnix = 1243,
  kPlotSizeList = 1372,
  kPlotPenChoice = 1508,
  kPlotSelLine = 1509,
  kPlotSelFlash = 1510,
  kPlotAllLine = 1521,
  kPlotAllFlash = 1522,
  kPlotPenCount = 1523,
  kPlotWidth = 1552,
  kPlotPreview = 1553,
  kPlotMarkTabs = 1680,
};

// The Ornix mode of the whole library: size numbers above 128 shown as "Ornix%d".
bool& PlotOrnixMode();

class PlotPensModel {
 public:
  explicit PlotPensModel(PlotModel& host) : host_(host) {}

  // The control ids of the mark buttons "MARK01" to "MARK34", then "MARK00";
  // and of the labels under them.
  static const std::vector<int>& MarkButtonIds();
  static const std::vector<int>& MarkLabelIds();
  // The number in button b's caption (b as in MarkButtonIds: 1 to 34, then 0).
  static int CaptionNumber(int b);
  // The mark a button with caption number k gives on a tab (0-2); 94 or
  // more for none.
  static int MarkOf(int k, int tab);
  // The picture button b shows on a tab ("MARK35", "MUJI") and its label.
  static std::string Picture(int b, int tab);
  static std::string Label(int b, int tab);

  int Rows() const;
  // The 12 texts of list line i (size row i + 1), UTF-8.
  std::vector<std::string> Columns(int i) const;
  int PenCount() const;
  // The keyboard box of 1523 (1 to 999).
  bool EnterPenCount(plat::Hwnd owner);
  void SetPenCount(int pens);

  // Pen p for lines or flashes of every capable size ('lines' empty) or of
  // the selected list lines; true when a row changed.
  bool ApplyPen(bool flash, int pen, const std::vector<int>* lines);
  // "幅付": switches the width flag of the selected lines that have a line pen.
  bool ToggleWidth(const std::vector<int>& lines);
  // Mark button with caption number k on 'tab' for the selected lines.
  bool PressMark(int k, int tab, const std::vector<int>& lines);
  // The mark the preview shows: the first selected line's, else row 0's;
  // -1 when the shown setting has no table.
  int PreviewMark(const std::vector<int>& lines) const;

 private:
  PlotPenRow* Entry(int row) const;
  uint32_t Use(int row) const;

  PlotModel& host_;
};

}  // namespace zev
