// The void panels' non-target net dialog ("自動ボイド") over Qt: modal, owned
// by the panel, placed at the drawing view's right edge level with the
// panel's clearance-sets button. Controls carry their ids as object names.
#pragma once
#include "editor/planes/void_dialogs_model.h"

class QWidget;

enum VoidNetControl : int {
  kVndLines = 1711, kVndVias = 1702, kVndPins = 1703, kVndPlanes = 1704, kVndHoles = 1705,
  kVndList = 1710, kVndName = 1413,
};

int VoidNetDlg_Run(plat::Hwnd owner, VoidPanelParam* block, const VoidNetList& nets);

// Where both void dialogs stand: right edge at the view's right edge, top at
// the top of the owner panel's clearance-sets button.
void VoidDialogPlace(QWidget* dialog, QWidget* owner);
