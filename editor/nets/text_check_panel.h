// The assign text check's option panel (template 308): it runs the check
// when a level is chosen, shows the counts and lists, draws or deletes the
// marker lines, sorts the lists, and a click on a list entry centres the
// view on the part or text and answers the command with the point.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "editor/shell/panel_proc.h"

inline constexpr int kTextCheckPanelNo = 86, kTextCheckTemplate = 308;
inline constexpr int kTxChkLevel = 1765, kTxChkUnmirrored = 1766, kTxChkMirrored = 1767, kTxChkAngles = 1768,
                     kTxChkMissing = 1769, kTxChkDuplicate = 1770, kTxChkMarkers = 1701, kTxChkMarkerLevel = 1771,
                     kTxChkMarkerLine = 1772, kTxChkSort = 1754;

// The dialogs the panel opens on the UI thread (the editor sets the windows
// at start): the mismatch list (lines UTF-8), and the side of a level without
// a type (1 with *side set on OK, 0 otherwise).
using TextCheckMismatchWindow = void (*)(plat::Hwnd owner, const std::vector<std::string>& lines);
using TextCheckSideWindow = int (*)(plat::Hwnd owner, int* side);
void TextCheck_SetWindows(TextCheckMismatchWindow mismatch, TextCheckSideWindow side);

std::unique_ptr<PanelProc> TextCheckPanelProc();
void TextCheckPanelWindow_Register();
