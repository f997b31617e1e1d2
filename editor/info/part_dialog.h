// The part dialogs: information (186) and change (196, with the assign log's
// file name, "追加" and "参照").
#pragma once
#include "dialogs/dialog_template.h"

inline constexpr int kPartInfoDialogId = 186;
inline constexpr int kPartChangeDialogId = 196;
inline constexpr int kPartList = 1307;
inline constexpr int kPartLogName = 1650;
inline constexpr int kPartLogAppend = 1701;
inline constexpr int kPartLogBrowse = 1749;
inline constexpr int kPartLogLabel = 1651;

class ElemFrameDialog;

const zev::DlgTemplate& PartInfoDlg_Template();
const zev::DlgTemplate& PartChangeDlg_Template();
// Gives the built dialog (either template) its controls' texts.
void PartDlg_Dress(ElemFrameDialog& d);
