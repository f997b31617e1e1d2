// The assign change log (".ACL"): blocks of three head lines ("#" kind word,
// "#" design file name, "#" date and time) and data lines "old,new", CP932
// with CR LF, written by the bulk assign renames. Its default name, the file
// dialog that picks it, and the writers of the assign edit ("AsnLog_") and of
// the renumbering by placement ("CclLog_").
#pragma once
#include <string>

#include "core/db/store/design_context.h"
#include "editor/nets/text_log.h"
#include "platform/window_class.h"

// The log beside the design: its folder and file name, less a design file's
// extension (".tpw", ".pcb" after the last "." of the name), then ".ACL".
// Stored form.
std::string AclDefaultLogName(DDMContext* ctx);
// The folder the file dialog starts in: "c:\tolva\pcb" when it exists, else
// the folder of the name shown. Stored form.
std::string AclDefaultFolder(const std::string& shownName);
// The file dialog of a log: mode 1 open, mode 2 save. The name is shown and,
// when the user chose a file, replaced by the choice. Nonzero when a file
// was chosen; 0 after Cancel or for another mode.
int AclFileDialog(plat::Hwnd owner, int mode, std::string* name);

// Opens the log, appended to when 'append' is set (see TextLog_Open; the
// question is asked under "アサイン編集"). AsnLog_Open gives null at once,
// asking nothing, for an empty name.
TextLog* AsnLog_Open(plat::Hwnd owner, const std::string& name, int append);
TextLog* CclLog_Open(plat::Hwnd owner, const std::string& name, int append);
// The head block: "#アサイン変更" or "#アサインＣＣＬ", the design's file name,
// the local time "%Y/%m/%d   %H:%M:%S".
void AsnLog_WriteHead(TextLog* log, DDMContext* ctx);
void CclLog_WriteHead(TextLog* log, DDMContext* ctx);
// A data line "old,new".
void AsnLog_WriteLine(TextLog* log, const char* oldName, const char* newName);
// Kind 0 a data line "first,second"; kind 1 "#対象レベルの部品と重複します
// first second"; kind 2 "#配置レベルを認識できません first".
void CclLog_WriteLine(TextLog* log, const char* first, const char* second, int kind);
// Closes the log (null allowed).
void AclLog_Close(TextLog* log);
