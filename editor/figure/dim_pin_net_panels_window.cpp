// The dimension-text, pin-creation and net-check panels' templates: a column
// of controls each; the combo boxes are one-choice lists and the scroll bars
// two arrow buttons.
#include "editor/figure/dim_pin_net_panels_window.h"

#include "editor/figure/dim_pin_net_panels.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

namespace {

using zev::DlgKind;

// Builds the control columns of eight panels and registers each under its template number together
// with a function that makes its panel proc. Small helpers return runs of rows that several panels
// share, Join strings them together in display order, and DimPinNetPanelWindows_Register turns the
// results into templates that last for the whole run. A row's control id is its link to the procs,
// so labels and group boxes carry -1, and a text id of 0 marks an edit or list without a caption.
std::vector<PanelRow> Decimals() {
  return {{DlgKind::Static, -1, EDS_DIM_PANEL_DECIMALS},
          {DlgKind::Edit, kDimDecimals, 0},
          {DlgKind::PushButton, kDimDecimalsUp, EDS_PART_PANEL_UP},
          {DlgKind::PushButton, kDimDecimalsDown, EDS_PART_PANEL_DOWN}};
}
// The caption is a parameter because the leader arrow panel uses the short height text and the
// other three dimension panels the longer one. The text-line list starts without entries here.
std::vector<PanelRow> HeightAndLine(int heightText) {
  return {{DlgKind::Static, -1, heightText},
          {DlgKind::Edit, kDimHeight, 0},
          {DlgKind::Static, -1, EDS_DIM_PANEL_TEXT_LINE},
          {DlgKind::ListBox, kDimTextLine, 0}};
}
// Both flags only add or drop rows around a common start and end. The calls below give 9 rows for
// (false, false), 15 for (true, false) and 18 for (true, true).
std::vector<PanelRow> PinRows(bool more, bool smd) {
  std::vector<PanelRow> rows{{DlgKind::PushButton, kPinInit, EDS_PIN_PANEL_INIT},
                             {DlgKind::Static, -1, EDS_PIN_PANEL_NAME},
                             {DlgKind::Edit, kPinName, 0},
                             {DlgKind::Static, -1, EDS_PIN_PANEL_START},
                             {DlgKind::Edit, kPinStart, 0}};
  if (more)
    rows.insert(rows.end(), {{DlgKind::Static, -1, EDS_PIN_PANEL_STEP},
                             {DlgKind::Edit, kPinStep, 0},
                             {DlgKind::Static, -1, EDS_PIN_PANEL_PITCH},
                             {DlgKind::Edit, kPinPitch, 0},
                             {DlgKind::Static, -1, EDS_PIN_PANEL_COUNT},
                             {DlgKind::Edit, kPinCount, 0}});
  if (smd)
    rows.insert(rows.end(), {{DlgKind::Static, -1, EDS_PIN_PANEL_ROTATION},
                             {DlgKind::Edit, kPinRotation, 0},
                             {DlgKind::PushButton, kPinRotationUp, EDS_PART_PANEL_UP},
                             {DlgKind::PushButton, kPinRotationDown, EDS_PART_PANEL_DOWN}});
  // The 2 matches the two rows that follow, the list and the name edit, just as the other group
  // boxes carry the number of rows directly after them. A row put between these needs that number
  // changed too.
  rows.insert(rows.end(), {{DlgKind::GroupBox, -1, EDS_PIN_PANEL_DEF_VIA_NO, false, 2},
                           {DlgKind::ListBox, kPinDefVia, 0},
                           {DlgKind::Edit, kPinDefViaName, 0}});
  // Added last so that it comes after the two rows counted by the group box. The SMD panel has no
  // such row, so its proc cannot count on kPinDefViaConv being there.
  if (!smd) rows.push_back({DlgKind::CheckBox, kPinDefViaConv, EDS_PIN_PANEL_DEF_VIA_CONV});
  return rows;
}
// The first list is taken by value and serves as the result, so the caller's own list stays
// unchanged. Nested calls read from the inside out: the innermost first argument ends up at the
// top of the panel.
std::vector<PanelRow> Join(std::vector<PanelRow> a, const std::vector<PanelRow>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

void DimPinNetPanelWindows_Register() {
  // The registration below receives the address of Template(), so the templates are static: a
  // local one would be gone once this function returns. They are built on the first call only.
  // This one has 7 rows of its own, 4 for decimals and 4 for height and text line, 15 in all.
  static const PanelTemplate dimLine(kDimLineTemplate, 56,
                                     Join(Join({{DlgKind::GroupBox, -1, EDS_DIM_PANEL_MODE, false, 3},
                                                {DlgKind::RadioButton, kDimData, EDS_DIM_PANEL_DATA},
                                                {DlgKind::RadioButton, kDimPoint, EDS_DIM_PANEL_POINT},
                                                {DlgKind::RadioButton, kDimWidth, EDS_DIM_PANEL_WIDTH},
                                                {DlgKind::CheckBox, kDimSlant, EDS_DIM_PANEL_SLANT},
                                                {DlgKind::CheckBox, kDimAngle, EDS_DIM_PANEL_ANGLE},
                                                {DlgKind::CheckBox, kDimCentre, EDS_DIM_PANEL_CENTRE}},
                                               Decimals()),
                                          HeightAndLine(EDS_DIM_PANEL_HEIGHT)));
  // This panel has no decimals rows, and its given box stands at the top inside the group instead
  // of at the end.
  static const PanelTemplate leaderArrow(kLeaderArrowTemplate, 56,
                                         Join({{DlgKind::GroupBox, -1, EDS_DIM_PANEL_DIM_TEXT, false, 1},
                                               {DlgKind::CheckBox, kDimGiven, EDS_DIM_PANEL_GIVEN}},
                                              HeightAndLine(EDS_DIM_PANEL_SHORT_HEIGHT)));
  // The given box is joined on last, below the text-line list and outside the two-row group.
  static const PanelTemplate leaderVia(kLeaderViaTemplate, 56,
                                       Join(Join(Join({{DlgKind::GroupBox, -1, EDS_DIM_PANEL_FH, false, 2},
                                                       {DlgKind::RadioButton, kDimFlash, EDS_DIM_PANEL_FLASH},
                                                       {DlgKind::RadioButton, kDimHole, EDS_DIM_PANEL_HOLE}},
                                                      Decimals()),
                                                 HeightAndLine(EDS_DIM_PANEL_HEIGHT)),
                                            {{DlgKind::CheckBox, kDimGiven, EDS_DIM_PANEL_GIVEN}}));
  static const PanelTemplate leaderArc(kLeaderArcTemplate, 56,
                                       Join(Join(Join({{DlgKind::GroupBox, -1, EDS_DIM_PANEL_DIA_RAD, false, 2},
                                                       {DlgKind::RadioButton, kDimDiameter, EDS_DIM_PANEL_DIAMETER},
                                                       {DlgKind::RadioButton, kDimRadius, EDS_DIM_PANEL_RADIUS}},
                                                      Decimals()),
                                                 HeightAndLine(EDS_DIM_PANEL_HEIGHT)),
                                            {{DlgKind::CheckBox, kDimGiven, EDS_DIM_PANEL_GIVEN}}));
  static const PanelTemplate pinCreate(kPinCreateTemplate, 56, PinRows(false, false));
  static const PanelTemplate autoPin(kAutoPinTemplate, 56, PinRows(true, false));
  static const PanelTemplate smdPin(kSmdPinTemplate, 56, PinRows(true, true));
  static const PanelTemplate netCheck(kNetCheckTemplate, 56,
                                      {{DlgKind::CheckBox, kNetAutoScale, EDS_NET_PANEL_AUTO_SCALE},
                                       {DlgKind::PushButton, kNetConnList, EDS_NET_PANEL_CONN_LIST},
                                       {DlgKind::GroupBox, -1, EDS_NET_PANEL_TOTAL, false, 1},
                                       {DlgKind::Edit, kNetTotal, 0}});
  // The template number is stated twice, in the template's constructor and here as the key, and
  // the two must agree. The function ignores its first argument and hands the record to the proc's
  // maker, whose unique_ptr passes ownership to the caller.
  PANEL_RegisterWindow(kDimLineTemplate, {&dimLine.Template(), [](int, PanelRecord* r) { return DimLinePanelProc(r); }});
  PANEL_RegisterWindow(kLeaderArrowTemplate,
                       {&leaderArrow.Template(), [](int, PanelRecord* r) { return LeaderArrowPanelProc(r); }});
  PANEL_RegisterWindow(kLeaderViaTemplate, {&leaderVia.Template(), [](int, PanelRecord* r) { return LeaderViaPanelProc(r); }});
  PANEL_RegisterWindow(kLeaderArcTemplate, {&leaderArc.Template(), [](int, PanelRecord* r) { return LeaderArcPanelProc(r); }});
  PANEL_RegisterWindow(kPinCreateTemplate, {&pinCreate.Template(), [](int, PanelRecord* r) { return PinCreatePanelProc(r); }});
  PANEL_RegisterWindow(kAutoPinTemplate, {&autoPin.Template(), [](int, PanelRecord* r) { return AutoPinPanelProc(r); }});
  PANEL_RegisterWindow(kSmdPinTemplate, {&smdPin.Template(), [](int, PanelRecord* r) { return SmdPinPanelProc(r); }});
  PANEL_RegisterWindow(kNetCheckTemplate, {&netCheck.Template(), [](int, PanelRecord* r) { return NetCheckPanelProc(r); }});
}
