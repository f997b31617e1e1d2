// The pages of the plot dialog.
#include "dialogs/options/plot_pages_dialog.h"

#include <QKeyEvent>
#include <cstdio>
#include <QPainter>
#include <QPixmap>
#include <iterator>

#include "dialogs/options/plot_basic.h"
#include "dialogs/options/plot_levels.h"
#include "dialogs/options/plot_marks.h"
#include "dialogs/options/plot_netpens.h"
#include "dialogs/options/plot_pens.h"
#include "dialogs/zevdlg_strings.h"

namespace zev {
namespace {

// Builds the four pages of the plot dialog from control tables and adds the little that tables
// cannot express. The constructor of PlotPage picks a table with TemplateOf and hands it to
// TemplateDialog together with TemplateText, which supplies the captions. Three tables are
// constants; the one of the pen page is computed once and kept. After that a page handles
// painting, where the pen page draws the mark set by SetPreview, and keys, where Escape goes to
// the host dialog.
constexpr int kPoints = 9;
constexpr int kPageWidth = 400;
// The four pages share this size in template units, so a control added to a table must end within
// 400 by 222; the lowest mark labels already end at 220.
constexpr int kPageHeight = 222;

using K = DlgKind;
// The mirror and rotation buttons count up from kPlotMirrorOff and kPlotRot0, so the two ids after
// the first and the three after the second belong to them. Text id 0 leaves a control without a
// caption.
constexpr DlgControl kBasicControls[] = {
    {K::GroupBox, -1, kStrPlotFormatGroup, 4, 2, 128, 24},
    {K::RadioButton, kPlotHpgl, kStrPlotHpgl, 10, 12, 50, 10},
    {K::RadioButton, kPlotHpgl2, kStrPlotHpgl2, 66, 12, 50, 10},
    {K::GroupBox, -1, kStrPlotMirrorGroup, 4, 28, 128, 24},
    {K::RadioButton, kPlotMirrorOff, kStrPlotOff, 10, 38, 30, 10},
    {K::RadioButton, kPlotMirrorOff + 1, kStrPlotMirrorX, 42, 38, 43, 10},
    {K::RadioButton, kPlotMirrorOff + 2, kStrPlotMirrorY, 86, 38, 43, 10},
    {K::GroupBox, -1, kStrPlotRotGroup, 4, 54, 128, 24},
    {K::RadioButton, kPlotRot0, kStrPlotRot0, 10, 64, 26, 10},
    {K::RadioButton, kPlotRot0 + 1, kStrPlotRot90, 37, 64, 28, 10},
    {K::RadioButton, kPlotRot0 + 2, kStrPlotRot180, 66, 64, 31, 10},
    {K::RadioButton, kPlotRot0 + 3, kStrPlotRot270, 98, 64, 31, 10},
    {K::GroupBox, -1, kStrPlotScaleGroup, 4, 80, 128, 24},
    {K::CheckBox, kPlotTwoTimes, kStrPlotTwoTimes, 10, 90, 50, 10},
    {K::Edit, kPlotScale, 0, 62, 88, 44, 12},
    {K::Static, -1, kStrPlotTimes, 110, 90, 14, 8},
    {K::GroupBox, -1, kStrPlotRecordGroup, 4, 106, 128, 24},
    {K::RadioButton, kPlotFixedLen, kStrPlotFixedLen, 10, 116, 50, 10},
    {K::RadioButton, kPlotVarLen, kStrPlotVarLen, 66, 116, 50, 10},
    {K::GroupBox, -1, kStrPlotSingleGroup, 4, 132, 128, 24},
    {K::RadioButton, kPlotSingleOff, kStrPlotOff, 10, 142, 40, 10},
    {K::RadioButton, kPlotSingleOn, kStrPlotOn, 66, 142, 40, 10},
    {K::GroupBox, -1, kStrPlotHatchGroup, 4, 158, 128, 24},
    {K::RadioButton, kPlotSolid, kStrPlotSolid, 10, 168, 40, 10},
    {K::RadioButton, kPlotStriped, kStrPlotStriped, 66, 168, 40, 10},
    {K::GroupBox, -1, kStrPlotViaCheckGroup, 136, 2, 128, 24},
    {K::RadioButton, kPlotViaCheckOff, kStrPlotOff, 142, 12, 40, 10},
    {K::RadioButton, kPlotViaCheckOn, kStrPlotOn, 198, 12, 40, 10},
    {K::GroupBox, -1, kStrPlotFillGroup, 136, 28, 128, 24},
    {K::RadioButton, kPlotFillOff, kStrPlotOff, 142, 38, 40, 10},
    {K::RadioButton, kPlotFillOn, kStrPlotOn, 198, 38, 40, 10},
    {K::GroupBox, -1, kStrPlotCrLfGroup, 136, 54, 128, 24},
    {K::RadioButton, kPlotCrLf, kStrPlotOn, 142, 64, 34, 10},
    {K::RadioButton, kPlotNoLineEnd, kStrPlotOff, 180, 64, 36, 10},
    {K::RadioButton, kPlotLf, kStrPlotLf, 222, 64, 34, 10},
    {K::GroupBox, -1, kStrPlotExtGroup, 136, 80, 128, 24},
    {K::CheckBox, kPlotNetPen, kStrPlotNetPen, 142, 90, 110, 10},
    {K::GroupBox, -1, kStrPlotSortGroup, 136, 106, 128, 38, true},
    {K::RadioButton, kPlotSortX, kStrPlotSortX, 142, 116, 40, 10, true},
    {K::RadioButton, kPlotSortY, kStrPlotSortY, 188, 116, 40, 10, true},
    {K::Static, -1, kStrPlotW, 142, 130, 14, 8, true},
    {K::Edit, kPlotSortWidth, 0, 158, 128, 50, 12, true},
    {K::Static, -1, kStrPlotMm, 212, 130, 20, 8, true},
    {K::GroupBox, -1, kStrPlotOffsetGroup, 268, 2, 128, 40},
    {K::CheckBox, kPlotOffsetOff, kStrPlotOff, 274, 13, 30, 10},
    {K::Static, -1, kStrPlotX, 306, 14, 12, 8},
    {K::Edit, kPlotOffsetX, 0, 320, 12, 50, 12},
    {K::Static, -1, kStrPlotMm, 372, 14, 20, 8},
    {K::Static, -1, kStrPlotY, 306, 28, 12, 8},
    {K::Edit, kPlotOffsetY, 0, 320, 26, 50, 12},
    {K::Static, -1, kStrPlotMm, 372, 28, 20, 8},
};

// Ids such as 1142 and 1144 return on the pen and net-pen pages with other captions, so a control
// has to be looked up on its own page and not by id over the whole dialog.
constexpr DlgControl kLevelsControls[] = {
    {K::GroupBox, -1, kStrPlotLevelsGroup, 2, 0, 396, 118},
    {K::Static, kPlotHeadNumberId, kStrPlotHeadNumber, 6, 10, 20, 8},
    {K::Static, 1142, kStrPlotHeadLayer, 28, 10, 20, 8},
    {K::Static, 1144, kStrPlotHeadName, 50, 10, 60, 8},
    {K::Static, 1145, kStrPlotHeadUse, 112, 10, 40, 8},
    {K::Static, 1146, kStrPlotHeadPn, 154, 10, 20, 8},
    {K::ListBox, kPlotLevelList, 0, 6, 20, 388, 94},
    {K::GroupBox, -1, kStrPlotOpGroup, 4, 120, 100, 38},
    {K::RadioButton, kPlotOpVia, kStrPlotOpVia, 10, 130, 88, 10},
    {K::RadioButton, kPlotOpOut, kStrPlotOpOut, 10, 142, 88, 10},
    {K::Static, -1, kStrPlotOpHint, 4, 162, 100, 40},
    {K::GroupBox, kPlotViaGroup, kStrPlotOpVia, 108, 120, 140, 64},
    {K::CheckBox, kPlotNoVia, kStrPlotNoVia, 114, 130, 60, 10},
    {K::PushButton, kPlotLevelClear, kStrPlotClear, 200, 128, 40, 14, true},
    {K::Static, -1, kStrPlotViaLevel, 114, 144, 44, 8},
    {K::Static, kPlotViaNumber, 0, 160, 144, 30, 8},
    {K::Static, -1, kStrPlotViaLayer, 114, 156, 44, 8},
    {K::Static, kPlotViaLayer, 0, 160, 156, 30, 8},
    {K::Static, -1, kStrPlotViaName, 114, 168, 44, 8},
    {K::Static, kPlotViaName, 0, 160, 168, 84, 8},
    {K::Static, -1, kStrPlotViaKinds, 108, 188, 100, 8},
    {K::PushButton, kPlotViaTable, kStrPlotViaTable, 108, 200, 40, 14, true},
    {K::GroupBox, kPlotOutGroup, kStrPlotOpOut, 252, 120, 144, 100},
    {K::Static, -1, kStrPlotOutKinds, 258, 130, 100, 8},
    {K::ListBox, kPlotOutList, 0, 258, 140, 132, 58},
    {K::PushButton, kPlotOutClear, kStrPlotClear, 258, 201, 40, 14},
};

// Page 161: the size list with its header row, the pen controls, the
// preview and the mark buttons in three rows of twelve under the tab bar.
constexpr int kMarkX = 160, kMarkY = 140, kMarkPitchX = 19, kMarkPitchY = 27, kMarkSide = 18;
// Made at run time because the ids of the mark buttons and labels come from PlotPensModel.
std::vector<DlgControl> BuildPens() {
  std::vector<DlgControl> c = {
      {K::Static, -1, kStrPlotOrnix, 4, 0, 40, 8},
      {K::Static, -1, kStrPlotAll, 238, 0, 14, 8},
      {K::Static, -1, kStrPlotAll, 257, 0, 14, 8},
      {K::PushButton, kPlotOrnix, kStrPlotHeadNo, 4, 9, 24, 12},
      {K::Static, 1142, kStrPlotHeadOutX, 30, 11, 24, 8},
      {K::Static, 1144, kStrPlotHeadOutY, 56, 11, 24, 8},
      {K::Static, 1145, kStrPlotHeadInX, 82, 11, 24, 8},
      {K::Static, 1146, kStrPlotHeadInY, 108, 11, 24, 8},
      {K::Static, 1147, kStrPlotHeadShape, 134, 11, 24, 8},
      {K::Static, 1148, kStrPlotHeadUsage, 160, 11, 24, 8},
      {K::Static, 1149, kStrPlotHeadKind, 186, 11, 24, 8},
      {K::PushButton, kPlotAllLine, kStrPlotLinePen, 212, 9, 18, 12},
      {K::PushButton, kPlotAllFlash, kStrPlotFlashPen, 232, 9, 18, 12},
      {K::Static, 1143, kStrPlotHeadMark, 252, 11, 18, 8},
      {K::PushButton, kPlotWidth, kStrPlotWidth, 272, 9, 18, 12},
      {K::ListBox, kPlotSizeList, 0, 4, 23, 392, 96},
      {K::GroupBox, -1, kStrPlotSelGroup, 4, 122, 150, 46},
      {K::Static, -1, kStrPlotPenNumber, 10, 136, 36, 8},
      {K::ComboBox, kPlotPenChoice, 0, 48, 134, 32, 12},
      {K::PushButton, kPlotSelLine, kStrPlotLinePen, 84, 133, 30, 14},
      {K::PushButton, kPlotSelFlash, kStrPlotFlashPen, 118, 133, 30, 14},
      {K::Static, -1, kStrPlotPenKinds, 10, 152, 36, 8},
      {K::Edit, kPlotPenCount, 0, 48, 150, 32, 12},
      {K::GroupBox, kPlotPreview, kStrPlotPreview, 4, 170, 60, 48},
  };
  // Both lists are indexed without a check: they must hold at least kPlotMarkButtons ids, in
  // matching order, so that a label ends up under its button.
  const std::vector<int>& buttons = PlotPensModel::MarkButtonIds();
  const std::vector<int>& labels = PlotPensModel::MarkLabelIds();
  for (int b = 0; b < kPlotMarkButtons; ++b) {
    // Button 13 is in column 13 % 12 = 1 and row 13 / 12 = 1, so x = 160 + 19 = 179 and y = 140 +
    // 27 = 167, with its label at 185. The pitch of 27 holds 18 of button, 8 of label and 1 of
    // gap.
    const int x = kMarkX + (b % 12) * kMarkPitchX, y = kMarkY + (b / 12) * kMarkPitchY;
    c.push_back({K::PushButton, buttons[b], 0, x, y, kMarkSide, kMarkSide});
    c.push_back({K::Static, labels[b], 0, x, y + kMarkSide, kMarkSide, 8});
  }
  return c;
}
// Left, top, width and height in template units, converted by PlotMarkTabRect. The area ends at y
// 137, just above the first mark row at 140, so moving the marks means moving it too.
constexpr int kMarkTab[4] = {158, 124, 238, 13};

// PlotNetPensModel::Assign takes 0-based lines of the all-nets list and adds 1 to the choice index
// to get the pen, so the list must keep the order of AllNets and the pen choice must start at pen
// 1.
constexpr DlgControl kNetControls[] = {
    {K::GroupBox, -1, kStrPlotNetGroup, 4, 2, 392, 216},
    {K::Static, 1144, kStrPlotNetAll, 10, 14, 100, 8},
    {K::ListBox, kPlotNetAll, 0, 10, 24, 180, 170},
    {K::Static, kPlotHeadNumberId, kStrPlotNetName, 200, 14, 80, 8},
    {K::Static, 1142, kStrPlotPenNumber, 336, 14, 40, 8},
    {K::ListBox, kPlotNetChosen, 0, 200, 24, 190, 170},
    {K::Static, -1, kStrPlotPenNumber, 200, 200, 36, 8},
    {K::ComboBox, kPlotNetPenChoice, 0, 240, 198, 40, 12},
    {K::PushButton, kPlotNetClear, kStrPlotClear, 350, 197, 40, 14},
};

// The template gets a bare pointer to its controls, so the pen table is static: built at the first
// call, it outlives the templates that point to it, where a local vector would leave them
// dangling. Ids other than the three named ones get the net-pen page.
DlgTemplate TemplateOf(int page) {
  static const std::vector<DlgControl> pens = BuildPens();
  switch (page) {
    case kPlotBasicPageId:
      return {page, kDlgFontPGothic, kPoints, kPageWidth, kPageHeight, 0, kBasicControls, int(std::size(kBasicControls))};
    case kPlotLevelsPageId:
      return {page, kDlgFontPGothic, kPoints, kPageWidth, kPageHeight, 0, kLevelsControls, int(std::size(kLevelsControls))};
    case kPlotPensPageId:
      return {page, kDlgFontPGothic, kPoints, kPageWidth, kPageHeight, 0, pens.data(), int(pens.size())};
    default:
      return {page, kDlgFontPGothic, kPoints, kPageWidth, kPageHeight, 0, kNetControls, int(std::size(kNetControls))};
  }
}

std::string TemplateText(const DlgControl& c) {
  std::string out;
  // Line ends lose their carriage return: "A\r\nB" becomes "A\nB". Text id 0 and a null string
  // both end as empty text.
  for (const char* s = c.textId ? ZevLoadString(c.textId) : ""; s && *s; ++s)
    if (*s != '\r') out.push_back(*s);
  return out;
}

}  // namespace

// Qt::Widget makes the page a child inside its host instead of a window of its own; host_ is kept
// for Escape.
PlotPage::PlotPage(int page, QWidget* host)
    : TemplateDialog(TemplateOf(page), host, Qt::Widget, TemplateText), page_(page), host_(host) {}

QRect PlotMarkTabRect(const PlotPage& page) { return page.ToPixels(kMarkTab[0], kMarkTab[1], kMarkTab[2], kMarkTab[3]); }

// A mark outside 0 to kPlotMarks - 1, such as -1, clears the preview, because paintEvent then adds
// no picture. The same mark again causes no repaint.
void PlotPage::SetPreview(int mark) {
  if (preview_ == mark) return;
  preview_ = mark;
  update();
}

void PlotPage::paintEvent(QPaintEvent* e) {
  TemplateDialog::paintEvent(e);
  if (page_ != kPlotPensPageId || preview_ < 0 || preview_ >= kPlotMarks) return;
  char name[16];
  // Numbers below 10 are padded to match the picture names: mark 7 gives "MARK07U", the button-up
  // picture.
  std::snprintf(name, sizeof name, "MARK%02dU", preview_);
  const char* const* xpm = PlotMarkPicture(name);
  QWidget* group = Control(kPlotPreview);
  // A mark without a picture draws nothing.
  if (!xpm || !group) return;
  QPainter painter(this);
  // The offset of 6 and 16 is in pixels and, unlike the rectangle of the tab bar, is not scaled by
  // ToPixels.
  painter.drawPixmap(group->geometry().topLeft() + QPoint(6, 16), QPixmap(xpm));
}

void PlotPage::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // The page lives inside the host, so Escape has to close the host. With a host that is no
    // QDialog the cast gives null and the key is swallowed.
    if (auto* dlg = qobject_cast<QDialog*>(host_)) dlg->reject();
    e->accept();
    return;
  }
  // Accepting the key without acting on it keeps Qt from passing it on to the parent, where Enter
  // could press the dialog's default button.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    return;
  }
  TemplateDialog::keyPressEvent(e);
}

}  // namespace zev
