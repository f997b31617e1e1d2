// The assign change log (see the header). Both writer families share the
// open, head and line code and differ only in the head's kind word; the file
// work (creation question, checked writes) is the text log's.
#include "editor/nets/assign_log.h"

#include <cstring>
#include <ctime>
#include <filesystem>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "editor/files/design_names.h"
#include "platform/clock.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

constexpr char kCaption[] = "アサイン編集";
constexpr char kStandardFolder[] = "c:\\tolva\\pcb";

void WriteHead(TextLog* log, DDMContext* ctx, const char* kindWord) {
  EnvironTable* env = ctx ? DDM_Open_EnvironTable(ctx) : nullptr;
  const char* design = env ? ENV_GetPCBfilename(env) : nullptr;
  const std::tm now = plat::ClockLocalTime();
  char stamp[32];
  if (std::strftime(stamp, sizeof stamp, "%Y/%m/%d   %H:%M:%S", &now) == 0) stamp[0] = '\0';
  TextLog_WriteLine(log, "#" + plat::ToSjis(kindWord));
  TextLog_WriteLine(log, "#" + std::string(design ? design : ""));
  TextLog_WriteLine(log, std::string("#") + stamp);
}

std::string Text(const char* s) { return s ? s : ""; }

// The folder part of a stored path, with its last backslash ("" for none);
// a trail byte 0x5C of a double-byte character is no separator.
std::string StoredFolder(const std::string& path) {
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (plat::SjisIsLeadByte(c) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (c == '\\') cut = i + 1;
  }
  return path.substr(0, cut);
}

}  // namespace

std::string AclDefaultLogName(DDMContext* ctx) {
  EnvPathFile design{};
  if (EnvironTable* env = ctx ? DDM_Open_EnvironTable(ctx) : nullptr)
    if (const EnvPathFile* p = ENV_GetPCBpathfile(env)) design = *p;
  design.file[sizeof design.file - 1] = '\0';
  // The environment keeps a loaded or saved design's name without its
  // extension, so a dot left in it belongs to the name ("my.board"): only a
  // design file's own extension is cut.
  if (DesignName_HasExtension(design.file, "tpw") || DesignName_HasExtension(design.file, "pcb"))
    DesignName_CutExtension(&design);
  return DesignPath_Full(design) + ".ACL";
}

std::string AclDefaultFolder(const std::string& shownName) {
  std::error_code ec;
  if (std::filesystem::is_directory(plat::NativePath(kStandardFolder), ec)) return kStandardFolder;
  return StoredFolder(shownName);
}

int AclFileDialog(plat::Hwnd owner, int mode, std::string* name) {
  if (mode != 1 && mode != 2) return 0;
  const std::string shown = name ? *name : std::string();
  plat::FileDialogCall call;
  call.kind = mode == 1 ? plat::FileDialogKind::Open : plat::FileDialogKind::Save;
  call.owner = owner;
  call.title = "開く！！";
  call.filters = {{"ファイル(*.ACL)", "*.ACL"}};
  call.folder = AclDefaultFolder(shown);
  call.name = shown.substr(StoredFolder(shown).size());
  const std::string chosen = plat::RunFileDialog(call);
  if (chosen.empty()) return 0;
  if (name) *name = chosen;
  return 1;
}

TextLog* AsnLog_Open(plat::Hwnd owner, const std::string& name, int append) {
  if (name.empty()) return nullptr;
  return TextLog_Open(owner, name, append != 0, kCaption);
}

TextLog* CclLog_Open(plat::Hwnd owner, const std::string& name, int append) {
  return TextLog_Open(owner, name, append != 0, kCaption);
}

void AsnLog_WriteHead(TextLog* log, DDMContext* ctx) { WriteHead(log, ctx, "アサイン変更"); }
void CclLog_WriteHead(TextLog* log, DDMContext* ctx) { WriteHead(log, ctx, "アサインＣＣＬ"); }

void AsnLog_WriteLine(TextLog* log, const char* oldName, const char* newName) {
  TextLog_WriteLine(log, Text(oldName) + "," + Text(newName));
}

void CclLog_WriteLine(TextLog* log, const char* first, const char* second, int kind) {
  switch (kind) {
    case 0: TextLog_WriteLine(log, Text(first) + "," + Text(second)); break;
    case 1: TextLog_WriteLine(log, plat::ToSjis("#対象レベルの部品と重複します ") + Text(first) + " " + Text(second)); break;
    case 2: TextLog_WriteLine(log, plat::ToSjis("#配置レベルを認識できません ") + Text(first)); break;
    default: break;
  }
}

void AclLog_Close(TextLog* log) { TextLog_Close(log); }
