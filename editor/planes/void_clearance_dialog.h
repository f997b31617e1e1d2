// The void panels' clearance-sets dialog ("ボイドクリアランス値設定") over
// Qt: a grid of five kinds by sets A to E and the active set's radios;
// modal, owned by the panel, placed like the non-target net dialog. Controls
// carry their ids as object names.
#pragma once
#include "editor/planes/void_dialogs_model.h"

// The fields of kind k (pins, VIAs, lines, planes, holes) and set s.
int VoidClearanceFieldId(int kind, int set);
// The radio of set s (A to E).
int VoidClearanceSetId(int set);

int VoidClearanceDlg_Run(plat::Hwnd owner, VoidClearanceSets* sets);
