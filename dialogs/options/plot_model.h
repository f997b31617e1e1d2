// The plot dialog (163) without its window: the shown setting of the record,
// the moves between settings with the output-level check, the run through the
// record's writer after the confirmation (164), the file name boxes and the
// parameter, level and pen files. The four pages' models hang off it and
// look the shown setting up through it on every access.
#pragma once
#include <functional>
#include <string>

#include "dialogs/options/plot_basic.h"
#include "dialogs/options/plot_levels.h"
#include "dialogs/options/plot_netpens.h"
#include "dialogs/options/plot_param.h"
#include "dialogs/options/plot_pens.h"
#include "platform/msgbox.h"

namespace zev {

inline constexpr int kPlotDialogId = 163;

// Controls of dialog 163.
enum PlotControlId : int {
  kPlotRun = 1,
  kPlotCancel = 2,
  kPlotStatus = 1158,
  kPlotTabs = 1241,
  kPlotFileName = 1467,
  kPlotFileBrowse = 1468,
  kPlotSummaryFile = 1470,
  kPlotSummaryBrowse = 1471,
  kPlotParamFile = 1473,
  kPlotParamBrowse = 1474,
  kPlotLevelFile = 1476,
  kPlotLevelBrowse = 1477,
  kPlotPenFile = 1478,
  kPlotPenBrowse = 1479,
  kPlotParamLoad = 1513,
  kPlotParamSave = 1514,
  kPlotLevelLoad = 1515,
  kPlotLevelSave = 1516,
  kPlotPrev = 1517,
  kPlotNext = 1518,
  kPlotPenLoad = 1519,
  kPlotPenSave = 1520,
  kPlotThermal = 1672,
};

class PlotModel {
 public:
  explicit PlotModel(PlotParam* p);

  PlotParam* Record() const { return p_; }
  int Index() const { return index_; }
  int Count() const { return p_->setCapacity; }
  // The shown setting, its file entry and its tables, looked up anew on every call.
  PlotSet& Shown() const { return p_->sets->sets[index_]; }
  PlotFile& Row() const { return p_->files[index_]; }
  PlotPenTbl* Pens() const { return p_->penTbls[index_]; }
  PlotNetTbl* NetPens() const { return p_->netPens[index_]; }
  // Base sizes and nets of the record's lists (0 without a list).
  int SizeCount() const;
  int NetCount() const;

  PlotBasicModel& Basic() { return basic_; }
  PlotLevelsModel& Levels() { return levels_; }
  PlotPensModel& PenPage() { return pens_; }
  PlotNetPensModel& NetPenPage() { return netPens_; }

  // The opening: one setting, fresh default pens for it, its net-pen table,
  // the silent load of "hpout.hpp" beside the parameter file. False (after
  // the heap's message) when a table could not be made: nothing is shown.
  bool Start();

  // The counter 1158 ("%d／%d" with the blanks of the last step).
  const std::string& Status() const { return status_; }
  bool PrevEnabled() const { return index_ > 0; }
  bool NextEnabled() const { return index_ < kLastIndex; }
  bool LoadEnabled(int loadButton) const;
  bool Thermal() const { return Shown().thermalShape == 1; }
  void SetThermal(bool on) { Shown().thermalShape = on ? 1 : 0; }

  // The output-level check of the shown setting; shows 2106 with "出力レベル".
  bool Check() const;
  // "▼ 次の設定": false when the check failed or no setting could be added.
  bool Next();
  // "▲ 前の設定".
  void Prev();
  // "ＨＰ作成": the check, the confirmation, and on its 1 the writer with
  // (owner, record). False when the check failed or the confirmation went back.
  bool Output(const std::function<int()>& confirm, plat::Hwnd owner);

  // The name boxes (1467, 1470, 1473, 1476, 1478): the stored path
  // (Shift-JIS, Windows form); the box shows it in native form.
  std::string Box(int box) const;
  // A text accepted for a box goes into the box and its record field; a new
  // text of a file box enables that file's "読込".
  void SetBox(int box, const std::string& sjis);
  // The box's keyboard box (260 characters, shown for editing): the path is
  // typed in native form and stored in Windows form; empty stays empty.
  bool EnterBox(int box, plat::Hwnd owner);

  // "読込" and "登録" of the three files (2106 when the box is empty).
  bool LoadParam();
  void SaveParam();
  bool LoadLevel();
  void SaveLevel();
  bool LoadPen();
  void SavePen();

  // Makes setting k (0-based) exist as a copy of setting k - 1 with its own
  // pen table and, when it has none, net-pen table. False when k is past
  // the 99th setting or a table could not be made (the record as it was).
  bool EnsureSetting(int k);

 private:
  static constexpr int kLastIndex = 98;
  void Moved();
  void ShowCount(const char* blanks);
  bool BoxEmpty(int box, const char* word) const;
  char* Field(int box) const;

  PlotParam* p_;
  int index_ = 0;
  std::string status_;
  std::string boxes_[5];
  bool loadEnabled_[3] = {true, true, true};
  PlotBasicModel basic_;
  PlotLevelsModel levels_;
  PlotPensModel pens_;
  PlotNetPensModel netPens_;
};

// The default pens of a size by its use: line pen, flash pen, mark, width.
PlotPenRow PlotDefaultPens(uint32_t flags);
// Bytes of a pen table for 'sizes' base sizes, and of a net-pen table for 'nets' nets.
size_t PlotPenTblBytes(int sizes);
size_t PlotNetTblBytes(int nets);

}  // namespace zev
