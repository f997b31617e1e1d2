// The part change dialog's assign log: four lines per changed assign (head,
// design file, time, "old,new") appended to a ".ACL" file, each ended by CR LF.
#pragma once
#include <string>

#include "platform/window_class.h"

struct TextLog;

inline constexpr const char* kAssignLogCaption = "アサイン編集";

// The proposed log name for a design path (stored form): the file name's
// extension replaced by ".ACL" ("D:\v1.2\board.tpw" -> "D:\v1.2\board.ACL").
std::string AssignLog_NameFor(const std::string& designPath);
// Opens the log (stored path) to append to, or creates it after the user
// agreed. Null stands for a log that takes no writes (Cancel, or a file that
// cannot be opened or created).
TextLog* AssignLog_Open(plat::Hwnd owner, const std::string& name);
// One entry; nothing for a null log.
void AssignLog_Write(TextLog* log, const std::string& oldAssign, const std::string& newAssign);
