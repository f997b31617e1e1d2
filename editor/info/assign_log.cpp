/*
 * Keeps a text log of changed assigns beside the design. The name is derived from the design path,
 * the log is opened or made after a question, and entries are then appended to it. A null log runs
 * through as "do not write", so callers need no check of their own.
 */
#include "editor/info/assign_log.h"

#include <cerrno>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/pages/time_string.h"
#include "core/db/pages/file_exist.h"
#include "editor/nets/text_log.h"
#include "platform/msgbox.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"

std::string AssignLog_NameFor(const std::string& designPath) {
  const size_t slash = designPath.find_last_of("\\/");
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  // Searched from behind the last separator, so dots in folder names do not count. The first dot
  // cuts: "a.b.tpw" gives "a.ACL".
  const size_t dot = designPath.find('.', start);
  return designPath.substr(0, dot == std::string::npos ? designPath.size() : dot) + ".ACL";
}

TextLog* AssignLog_Open(plat::Hwnd owner, const std::string& name) {
  if (name.empty()) return nullptr;
  if (FIL_IsFileExist(nullptr, name.c_str(), nullptr) != 0) return TextLog_Open(owner, name, true, kAssignLogCaption);
  const std::string question =
      "ログファイル(" + plat::DisplayPath(name) + ")の新規作成を行いますか？\n（キャンセル＝書き込まない）";
  // Anything but OK means no log.
  if (plat::MessageBox(owner, question, kAssignLogCaption, plat::MB_OKCANCEL) != plat::IDOK) return nullptr;
  // Made empty first, so the log opens it as an existing file without asking again.
  const int fd = plat::os::OpenReadWrite(plat::NativePath(name), true);
  if (fd < 0) return nullptr;
  plat::os::CloseFile(fd);
  return TextLog_Open(owner, name, false, kAssignLogCaption);
}

void AssignLog_Write(TextLog* log, const std::string& oldAssign, const std::string& newAssign) {
  if (!log) return;
  // Without a design name the line is a bare "#", which keeps the entry at four lines.
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  const char* design = env ? ENV_GetPCBfilename(env) : nullptr;
  char when[64] = {};
  GetSystemTime_String(2, sizeof when, when);
  TextLog_WriteLine(log, plat::ToSjis("#編集－変更"));
  TextLog_WriteLine(log, std::string("#") + (design ? design : ""));
  TextLog_WriteLine(log, std::string("#") + when);
  TextLog_WriteLine(log, oldAssign + "," + newAssign);
}
