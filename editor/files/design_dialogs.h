// The file dialogs of design files, templates and boards of the earlier
// product: each starts in the folder of a path record (folder and name, the
// form of the environment's design path) and on a choice rewrites the record
// with the chosen file's folder and name.
//
// All run on the UI thread; 1 when a file was chosen, 0 when cancelled.
#pragma once
#include <string>

#include "platform/msgbox.h"

struct EnvPathFile;

// Any template (.tqp); a cancel leaves the record untouched.
int TemplateOpenDialog(plat::Hwnd owner, EnvPathFile* rec);
// A board file (.pcb) only.
int PcbOpenDialog(plat::Hwnd owner, EnvPathFile* rec);
// A board file or a design file (.tpw).
int DesignOpenDialog(plat::Hwnd owner, EnvPathFile* rec);
// The same, a design file only while no other instance of the program runs.
int DesignOpenDialogCheck(plat::Hwnd owner, EnvPathFile* rec);
// A board or design file, the dialog starting at "*.pcb".
int PcbOpenDialog2(plat::Hwnd owner, EnvPathFile* rec);
// A design file to save; 0 when another instance has it open and the user
// does not go on.
int DesignSaveDialog(plat::Hwnd owner, EnvPathFile* rec);
// A template to write.
int TemplateSaveDialog(plat::Hwnd owner, EnvPathFile* rec);

// Splits a stored full path into the record: the folder up to and with its
// last backslash (CP932-aware), the rest as the name. False, the record
// untouched, when a part does not fit its 260 bytes.
bool DesignPath_Split(const std::string& stored, EnvPathFile* rec);
