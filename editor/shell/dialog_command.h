// Commands that run at once on the UI thread: table editors, information
// dialogs, outputs and window toggles (RunDialogCommand), the dialog parts of
// the file commands the command thread carries out afterwards, and the
// commands the router completes itself.
#pragma once
#include <string>

#include "core/db/pages/environ_table.h"
#include "platform/msgbox.h"

// Runs the dialog command id modally; the dialog's result for the commands
// whose result the router tests (nonzero: confirmed), otherwise 0.
int RunDialogCommand(plat::Hwnd window, int id);
// 1 while RunDialogCommand runs.
int MAIN_IsDialogCommandRunning();
// Commands the router completes on the UI thread without RunDialogCommand:
// 40041, 172, 40037, 40127, 40130, 175, 40285, 165, 156, 173, 196.
void ROUTE_CompleteOnUi(plat::Hwnd window, int id);

// Gives the record's file name the next numbered name ("_1", "_2", ...
// before ".tpw") that no file in its folder has. 1.
int FileName_NextFree(EnvPathFile* rec);
// Asks the access code in the keyboard string box: 1 when the confirmed text
// is the machine-wide setting "Access Code" (any confirmed text when none is
// set), else 0.
int MAIN_AskAccessCode(plat::Hwnd owner);
// The environment's design path in rec with ".tpw" appended ("*.tpw" to an
// empty name): the record the open and save dialogs start from.
void ROUTE_DesignPathFromEnvironment(EnvPathFile* rec);
// The folder and file name of rec joined (Windows form, Shift-JIS).
std::string ROUTE_FullPath(const EnvPathFile& rec);
// The manual of the program kept in program_folder (Windows form, ending in
// a backslash): "Help" beside that folder.
std::string ROUTE_HelpPath(const std::string& program_folder);
// The companion file of the plot output: path with its last three characters
// replaced by "hnp".
std::string ROUTE_CompanionName(const std::string& path);
