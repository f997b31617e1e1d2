// The pages of the Gerber output dialog.
#include "dialogs/options/gbout_pages_dialog.h"

#include <QDialog>
#include <QKeyEvent>

#include "dialogs/options/gbout_model.h"
#include "dialogs/zevdlg_strings.h"

namespace zev {
namespace {

// Describes the three pages as tables of controls and builds the child windows that show them. The
// basic and levels tables are constants, while the codes table is put together once from the code
// groups of the model, so its buttons follow that data. TemplateOf picks the table for a page id,
// and the GbOutPage constructor hands it to TemplateDialog with a function that supplies the
// captions. The id lists at the end let a caller go through the radio groups, check boxes and edit
// boxes without knowing the layout, so they have to stay in step with the tables.
constexpr int kPoints = 9;
constexpr int kPageWidth = 400;
constexpr int kPageHeight = 220;

using K = DlgKind;
// Each row gives kind, control id, text id, x, y, width and height. The three columns start at x
// 4, 136 and 268 and are 128 wide, which leaves gaps of 4 and ends at 396 of the 400 page units.
// Static texts and frames that need no lookup have the id -1, and text id 0 means an empty start
// text. Ids written as a first id plus 1, 2 or 3 rely on consecutive numbers, and GbRadioGroups
// repeats the same sums, so a renumbering has to keep each run unbroken.
constexpr DlgControl kBasicControls[] = {
    // Left column.
    {K::GroupBox, -1, kStrGbCharGroup, 4, 2, 128, 24},
    {K::RadioButton, kGbEbcdic, kStrGbEbcdic, 10, 12, 50, 10},
    {K::RadioButton, kGbAscii, kStrGbAscii, 66, 12, 50, 10},
    {K::GroupBox, -1, kStrGbCoordGroup, 4, 28, 128, 24},
    {K::RadioButton, kGbAbsolute, kStrGbAbsolute, 10, 38, 56, 10},
    {K::RadioButton, kGbRelative, kStrGbRelative, 68, 38, 58, 10},
    {K::GroupBox, -1, kStrGbRecordGroup, 4, 54, 128, 24},
    {K::CheckBox, kGbVarLen, kStrGbVarLen, 10, 64, 44, 10},
    {K::Edit, kGbRecLen, 0, 56, 62, 40, 12},
    {K::Static, -1, kStrGbBytes, 100, 64, 26, 8},
    {K::GroupBox, -1, kStrGbXyGroup, 4, 80, 128, 24},
    {K::RadioButton, kGbXyOff, kStrGbOff, 10, 90, 40, 10},
    {K::RadioButton, kGbXyOn, kStrGbOn, 66, 90, 40, 10},
    {K::GroupBox, -1, kStrGbUnitGroup, 4, 106, 128, 24},
    {K::RadioButton, kGbMm, kStrGbMm, 10, 116, 40, 10},
    {K::RadioButton, kGbInch, kStrGbInch, 66, 116, 50, 10},
    {K::GroupBox, -1, kStrGbDigitsGroup, 4, 132, 128, 26},
    {K::Static, -1, kStrGbIntDigits, 10, 144, 26, 8},
    {K::ComboBox, kGbIntDigits, 0, 38, 142, 26, 12},
    {K::Static, -1, kStrGbDecDigits, 68, 144, 26, 8},
    {K::ComboBox, kGbDecDigits, 0, 96, 142, 26, 12},
    {K::GroupBox, -1, kStrGbFormatGroup, 4, 160, 128, 36},
    {K::RadioButton, kGbRs274d, kStrGbRs274d, 10, 170, 116, 10},
    {K::RadioButton, kGbRs274x, kStrGbRs274x, 10, 182, 116, 10},
    // Middle column.
    {K::GroupBox, -1, kStrGbZeroGroup, 136, 2, 128, 36},
    {K::RadioButton, kGbZeroOff, kStrGbOff, 142, 12, 34, 10},
    {K::RadioButton, kGbZeroOff + 1, kStrGbLeading, 180, 12, 60, 10},
    {K::RadioButton, kGbZeroOff + 2, kStrGbTrailing, 142, 24, 62, 10},
    {K::RadioButton, kGbZeroOff + 3, kStrGbBoth, 206, 24, 44, 10},
    {K::GroupBox, -1, kStrGbMirrorGroup, 136, 40, 128, 24},
    {K::RadioButton, kGbMirrorOff, kStrGbOff, 142, 50, 30, 10},
    {K::RadioButton, kGbMirrorOff + 1, kStrGbMirrorX, 174, 50, 44, 10},
    {K::RadioButton, kGbMirrorOff + 2, kStrGbMirrorY, 219, 50, 44, 10},
    {K::GroupBox, -1, kStrGbRotGroup, 136, 66, 128, 24},
    {K::RadioButton, kGbRot0, kStrGbRot0, 142, 76, 26, 10},
    {K::RadioButton, kGbRot0 + 1, kStrGbRot90, 170, 76, 28, 10},
    {K::RadioButton, kGbRot0 + 2, kStrGbRot180, 200, 76, 31, 10},
    {K::RadioButton, kGbRot0 + 3, kStrGbRot270, 232, 76, 31, 10},
    {K::GroupBox, -1, kStrGbScaleGroup, 136, 92, 128, 24},
    {K::CheckBox, kGbScaleOne, kStrGbScaleOne, 142, 102, 50, 10},
    {K::Edit, kGbScale, 0, 196, 100, 44, 12},
    {K::Static, -1, kStrGbTimes, 244, 102, 14, 8},
    {K::GroupBox, -1, kStrGbParityGroup, 136, 118, 128, 24},
    {K::RadioButton, kGbParityOff, kStrGbOff, 142, 128, 34, 10},
    {K::RadioButton, kGbParityOff + 1, kStrGbEven, 180, 128, 36, 10},
    {K::RadioButton, kGbParityOff + 2, kStrGbOdd, 220, 128, 36, 10},
    {K::GroupBox, -1, kStrGbViaCheckGroup, 136, 144, 128, 24},
    {K::RadioButton, kGbViaCheckOff, kStrGbOff, 142, 154, 40, 10},
    {K::RadioButton, kGbViaCheckOn, kStrGbOn, 188, 154, 40, 10},
    {K::RadioButton, kGbSortX, kStrGbSortX, 142, 170, 40, 10, true},
    {K::RadioButton, kGbSortY, kStrGbSortY, 188, 170, 40, 10, true},
    {K::Static, -1, kStrGbSortW, 230, 171, 12, 8, true},
    {K::Edit, kGbSortWidth, 0, 142, 182, 60, 12, true},
    // Right column.
    {K::GroupBox, -1, kStrGbOffsetGroup, 268, 2, 128, 38},
    {K::CheckBox, kGbOffsetOff, kStrGbOff, 274, 13, 30, 10},
    {K::Static, -1, kStrGbX, 306, 14, 12, 8},
    {K::Edit, kGbOffsetX, 0, 320, 12, 50, 12},
    {K::Static, kGbUnitLabelFirst, kStrGbMm, 374, 14, 20, 8},
    {K::Static, -1, kStrGbY, 306, 28, 12, 8},
    {K::Edit, kGbOffsetY, 0, 320, 26, 50, 12},
    {K::Static, kGbUnitLabelFirst + 1, kStrGbMm, 374, 28, 20, 8},
    {K::GroupBox, -1, kStrGbFillGroup, 268, 42, 128, 24},
    {K::RadioButton, kGbFillOff, kStrGbOff, 274, 52, 30, 10},
    {K::RadioButton, kGbFillOn, kStrGbOn, 306, 52, 28, 10},
    {K::Static, -1, kStrGbD, 336, 53, 12, 8},
    {K::Edit, kGbFillD, 0, 350, 51, 40, 12},
    {K::GroupBox, -1, kStrGbAutoGroup, 268, 68, 128, 60},
    {K::RadioButton, kGbAutoOff, kStrGbOff, 274, 78, 30, 10},
    {K::RadioButton, kGbAutoFree, kStrGbAutoFree, 306, 78, 62, 10},
    {K::RadioButton, kGbAutoFrom, kStrGbAutoFrom, 274, 90, 66, 10},
    {K::Edit, kGbAutoNumber, 0, 342, 89, 44, 12},
    {K::Static, -1, kStrGbAutoNote, 274, 103, 120, 24},
    {K::GroupBox, -1, kStrGbRepeatGroup, 268, 130, 128, 56},
    {K::CheckBox, kGbRepeatOff, kStrGbOff, 274, 141, 30, 10},
    {K::Static, kGbRepeatLabel, 0, 308, 142, 84, 8},
    {K::Static, -1, kStrGbX, 274, 157, 12, 8},
    {K::Edit, kGbPitchX, 0, 288, 155, 44, 12},
    {K::Static, kGbUnitLabelFirst + 2, kStrGbMm, 334, 157, 18, 8},
    {K::Edit, kGbCountX, 0, 354, 155, 22, 12},
    {K::Static, -1, kStrGbFaces, 378, 157, 12, 8},
    {K::Static, -1, kStrGbY, 274, 173, 12, 8},
    {K::Edit, kGbPitchY, 0, 288, 171, 44, 12},
    {K::Static, kGbUnitLabelFirst + 3, kStrGbMm, 334, 173, 18, 8},
    {K::Edit, kGbCountY, 0, 354, 171, 22, 12},
    {K::Static, -1, kStrGbFaces, 378, 173, 12, 8},
    {K::Static, -1, kStrGbDigitsNote, 136, 186, 260, 32},
};

// The five headings stand over the list and carry ids of their own, unlike plain labels with -1.
// The via group spans x 108 to 248 and the output group 252 to 396, side by side under the list.
// The via number, layer and name fields start empty because their text id is 0.
constexpr DlgControl kLevelsControls[] = {
    {K::Static, kGbHeadNumber, kStrGbHeadNumber, 4, 2, 20, 8},
    {K::Static, kGbHeadLayer, kStrGbHeadLayer, 26, 2, 20, 8},
    {K::Static, kGbHeadName, kStrGbHeadName, 48, 2, 60, 8},
    {K::Static, kGbHeadUse, kStrGbHeadUse, 110, 2, 40, 8},
    {K::Static, kGbHeadPn, kStrGbHeadPn, 152, 2, 20, 8},
    {K::ListBox, kGbLevelList, 0, 4, 12, 392, 102},
    {K::GroupBox, -1, kStrGbOpGroup, 4, 118, 100, 38},
    {K::RadioButton, kGbOpVia, kStrGbOpVia, 10, 128, 88, 10},
    {K::RadioButton, kGbOpOut, kStrGbOpOut, 10, 140, 88, 10},
    {K::Static, -1, kStrGbGbName, 4, 162, 50, 8},
    {K::Edit, kGbGbName, 0, 4, 172, 100, 12},
    {K::PushButton, kGbGbNameClear, kStrGbClear, 4, 188, 40, 14},
    {K::GroupBox, kGbViaGroup, kStrGbOpVia, 108, 118, 140, 64},
    {K::CheckBox, kGbNoVia, kStrGbNoVia, 114, 128, 60, 10},
    {K::PushButton, kGbViaClear, kStrGbClear, 200, 126, 40, 14, true},
    {K::Static, -1, kStrGbViaNumber, 114, 142, 44, 8},
    {K::Static, kGbViaNumber, 0, 160, 142, 30, 8},
    {K::Static, -1, kStrGbViaLayer, 114, 154, 44, 8},
    {K::Static, kGbViaLayer, 0, 160, 154, 30, 8},
    {K::Static, -1, kStrGbViaName, 114, 166, 44, 8},
    {K::Static, kGbViaName, 0, 160, 166, 84, 8},
    {K::GroupBox, kGbOutGroup, kStrGbOpOut, 252, 118, 144, 98},
    {K::Static, -1, kStrGbOutKinds, 258, 128, 100, 8},
    {K::ListBox, kGbOutList, 0, 258, 138, 132, 58},
    {K::PushButton, kGbOutClear, kStrGbClear, 258, 199, 40, 14},
};

// One code group's controls: OFF, the string, its pieces, "EOB", "▲" and the edit box.
struct CodeLayout {
  // x and y are the top left corner of the group's frame, and BuildCodes places the group's other
  // controls relative to them. title is the string id of the frame's caption.
  int x, y, title;
};
// Entry g belongs to entry g of GbCodeGroups(), so both must keep the same order. Frames are 194
// by 46, so columns at 4 and 202 and rows 50 apart leave gaps of 4 units.
constexpr CodeLayout kCodeLayouts[6] = {{4, 2, kStrGbControlGroup},     {202, 2, kStrGbApertureGroup},
                                        {4, 52, kStrGbStopGroup},       {202, 52, kStrGbFlashGroup},
                                        {4, 102, kStrGbLineOpenGroup},  {202, 102, kStrGbLineCloseGroup}};

// Walks the six groups and adds their controls from left to right, then the fixed end-of-block and
// arc frames below them. Only the piece buttons vary in number, so everything behind them in a row
// is placed from the running x.
std::vector<DlgControl> BuildCodes() {
  std::vector<DlgControl> c;
  const auto& groups = GbCodeGroups();
  for (int g = 0; g < 6; ++g) {
    const CodeLayout& l = kCodeLayouts[g];
    const GbCodeGroup& grp = groups[g];
    c.push_back({K::GroupBox, -1, l.title, l.x, l.y, 194, 46});
    c.push_back({K::CheckBox, grp.off, kStrGbOff, l.x + 6, l.y + 11, 30, 10});
    c.push_back({K::Static, grp.display, 0, l.x + 38, l.y + 12, 150, 8});
    // x is the left edge of the next control in the button row. A group at 4 with three pieces
    // puts them at 10, 34 and 58, "EOB" at 82, "▲" at 106 and the edit box at 122. The row fits
    // the 194 wide frame with up to five pieces (6 + 5 * 24 + 64 = 190), or four when the combo
    // box is in it (6 + 96 + 28 + 64 = 194).
    int x = l.x + 6;
    for (const GbCodePiece& piece : grp.pieces) {
      // Text id 0 leaves the button without a caption here; the caption has to be set later from
      // the code model.
      c.push_back({K::PushButton, piece.id, 0, x, l.y + 26, 22, 14});
      x += 24;
      // The aperture combo box goes directly behind its D button and takes 28 units, 26 for itself
      // and 2 as the gap, which moves the rest of the row to the right.
      if (piece.id == kGbApertureD) {
        c.push_back({K::ComboBox, kGbApertureCombo, 0, x, l.y + 27, 26, 12});
        x += 28;
      }
    }
    c.push_back({K::PushButton, grp.eob, kStrGbEob, x, l.y + 26, 22, 14});
    c.push_back({K::PushButton, grp.up, kStrGbUp, x + 24, l.y + 26, 14, 14});
    c.push_back({K::Edit, grp.edit, 0, x + 40, l.y + 27, 24, 12});
  }
  c.push_back({K::GroupBox, -1, kStrGbEobGroup, 4, 152, 194, 26});
  const int eobs[] = {kGbEobStar, kGbEobDollar, kGbEobCr, kGbEobLf, kGbEobOther};
  const int eobTexts[] = {kStrGbEobStar, kStrGbEobDollar, kStrGbEobCr, kStrGbEobLf, kStrGbEobOther};
  // eobs and eobTexts are paired by index. The boxes start at 10, 40, 70, 100 and 130, so the last
  // one ends at 158, just before the edit box at 162.
  for (int i = 0; i < 5; ++i) c.push_back({K::CheckBox, eobs[i], eobTexts[i], 10 + i * 30, 163, 28, 10});
  c.push_back({K::Edit, kGbEobOtherText, 0, 162, 162, 30, 12});
  c.push_back({K::GroupBox, -1, kStrGbArcGroup, 202, 152, 194, 26});
  c.push_back({K::RadioButton, kGbArcG02, kStrGbArcG02, 208, 163, 36, 10});
  c.push_back({K::RadioButton, kGbArcG03, kStrGbArcG03, 248, 163, 36, 10});
  c.push_back({K::RadioButton, kGbArcOff, kStrGbOff, 288, 163, 36, 10});
  c.push_back({K::Static, -1, kStrGbCodesNote, 4, 182, 392, 30});
  return c;
}

// An id other than the basic or levels page gets the codes table, as in GbRadioGroups. The id
// passed in is still the one stored in the template.
DlgTemplate TemplateOf(int page) {
  // The template receives only a pointer and a count for these controls. The static vector keeps
  // that memory valid after the return, where a local one would leave the pointer dangling. It is
  // filled on the first call, whichever page that call asks for, and must not be changed
  // afterwards.
  static const std::vector<DlgControl> codes = BuildCodes();
  switch (page) {
    case kGbBasicPageId:
      return {page, kDlgFontPGothic, kPoints, kPageWidth, kPageHeight, 0, kBasicControls, int(std::size(kBasicControls))};
    case kGbLevelsPageId:
      return {page, kDlgFontPGothic, kPoints, kPageWidth, kPageHeight, 0, kLevelsControls, int(std::size(kLevelsControls))};
    default:
      return {page, kDlgFontPGothic, kPoints, kPageWidth, kPageHeight, 0, codes.data(), int(codes.size())};
  }
}

}  // namespace

// Copies the text without its carriage returns, so a "\r\n" break becomes the single "\n" that Qt
// uses. Id 0 and a null result from the loader both give an empty string.
std::string GbTemplateText(int textId) {
  std::string out;
  for (const char* c = textId ? ZevLoadString(textId) : ""; c && *c; ++c)
    if (*c != '\r') out.push_back(*c);
  return out;
}

// Qt::Widget makes the page an embedded child of its host, not a window of its own. The host is
// also kept in host_ because Escape has to be passed on to it.
GbOutPage::GbOutPage(int page, QWidget* host)
    : TemplateDialog(TemplateOf(page), host, Qt::Widget,
                     [](const DlgControl& c) {
                       // Code piece buttons take their captions from the code model's table.
                       if (c.kind == DlgKind::PushButton && c.textId == 0) return std::string();
                       return GbTemplateText(c.textId);
                     }),
      page_(page),
      host_(host) {}

// Handles the keys that QDialog would otherwise use to close a dialog or press its default button.
// The page's own accept and reject are empty, so ending the dialog has to go through the host.
void GbOutPage::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // The cast gives null when the host is not a QDialog; Escape is then swallowed without effect.
    if (auto* dlg = qobject_cast<QDialog*>(host_)) dlg->reject();
    e->accept();
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // Accepting the event stops it here. Left ignored, Return or the keypad's Enter would travel
    // on to the parent, where a dialog may press its default button.
    e->accept();
    return;
  }
  TemplateDialog::keyPressEvent(e);
}

// By default Qt treats all radio buttons under one parent as a single exclusive set, so the page's
// separate choices need these lists to be kept apart. A radio button added to a table must be
// added here too. The lists are static, so the returned reference stays valid.
const std::vector<std::vector<int>>& GbRadioGroups(int page) {
  static const std::vector<std::vector<int>> basic = {
      {kGbEbcdic, kGbAscii},         {kGbAbsolute, kGbRelative},
      {kGbXyOff, kGbXyOn},           {kGbMm, kGbInch},
      {kGbRs274d, kGbRs274x},        {kGbZeroOff, kGbZeroOff + 1, kGbZeroOff + 2, kGbZeroOff + 3},
      {kGbMirrorOff, kGbMirrorOff + 1, kGbMirrorOff + 2}, {kGbRot0, kGbRot0 + 1, kGbRot0 + 2, kGbRot0 + 3},
      {kGbParityOff, kGbParityOff + 1, kGbParityOff + 2}, {kGbViaCheckOff, kGbViaCheckOn},
      {kGbSortX, kGbSortY},          {kGbFillOff, kGbFillOn},
      {kGbAutoOff, kGbAutoFree, kGbAutoFrom},
  };
  static const std::vector<std::vector<int>> levels = {{kGbOpVia, kGbOpOut}};
  static const std::vector<std::vector<int>> codes = {{kGbArcG02, kGbArcG03, kGbArcOff}};
  return page == kGbBasicPageId ? basic : page == kGbLevelsPageId ? levels : codes;
}

// These are the four check boxes of kBasicControls; a new one there has to be added here to be
// reached through this list.
const std::vector<int>& GbBasicChecks() {
  static const std::vector<int> ids = {kGbVarLen, kGbScaleOne, kGbOffsetOff, kGbRepeatOff};
  return ids;
}

// Covers the eleven edit boxes of kBasicControls, including the sort width, whose row in the table
// carries the extra true flag.
const std::vector<int>& GbBasicEdits() {
  static const std::vector<int> ids = {kGbRecLen,  kGbScale,  kGbSortWidth, kGbOffsetX, kGbOffsetY, kGbFillD,
                                       kGbAutoNumber, kGbPitchX, kGbPitchY, kGbCountX, kGbCountY};
  return ids;
}

}  // namespace zev
