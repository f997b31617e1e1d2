/*
 * Appends the controls common to both void panels to the rows the caller passes in and returns the
 * longer list. The order of the calls is the order of the rows, so the caller's own rows stay on
 * top.
 */
#include "editor/planes/void_panel_rows.h"

#include "editor/planes/plane_panels_model.h"
#include "editor/shell/editor_strings.h"

std::vector<PanelRow> VoidPanelRows(std::vector<PanelRow> rows) {
  using zev::DlgKind;
  // Pairs each field's id with its label's text, in the clearance sets' order of kinds: pins,
  // VIAs, lines, planes, holes.
  const int kinds[5][2] = {{kVpClearPins, EDS_VOID_CLEAR_PINS},
                           {kVpClearVias, EDS_VOID_CLEAR_VIAS},
                           {kVpClearLines, EDS_VOID_CLEAR_LINES},
                           {kVpClearPlanes, EDS_VOID_CLEAR_PLANES},
                           {kVpClearHoles, EDS_VOID_CLEAR_HOLES}};
  // Each clearance's name and field on one line.
  for (const auto& k : kinds) {
    rows.push_back({.kind = DlgKind::Static, .id = -1, .textId = k[1], .weight = 4});
    rows.push_back(Beside({DlgKind::Edit, k[0], 0}, 5));
  }
  // It has no text of its own: the panel's procedure sets the active set's letter when the panel
  // is created or shown.
  rows.push_back({DlgKind::Static, kVpSetLetter, 0});
  rows.push_back(Beside({DlgKind::PushButton, kVpSets, EDS_VOID_CLEARANCE}, 3));
  rows.insert(rows.end(), {{DlgKind::Static, -1, EDS_VOID_NET},
                           {DlgKind::Edit, kVpNetName, 0},
                           {DlgKind::PushButton, kVpNetClear, EDS_VOID_NET_CLEAR},
                           Beside({DlgKind::PushButton, kVpNetBrowse, EDS_VOID_NET_BROWSE}),
                           {DlgKind::Static, -1, EDS_VOID_MAX_FIGURES},
                           {DlgKind::Edit, kVpMaxFigures, 0},
                           {DlgKind::Static, -1, EDS_VOID_MIN_PERIMETER},
                           {DlgKind::Edit, kVpMinPerimeter, 0},
                           {DlgKind::PushButton, kVpHelp, EDS_VOID_HELP}});
  return rows;
}
