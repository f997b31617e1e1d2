// The design-file dialogs: one open loop with the kinds each accepts, one
// save step with its extra check.
//
// NOTES ON THE DESIGN
// (1) The checks loop until a file is accepted or the dialog is cancelled: a
//     name without an extension opens the dialog again without a word; a
//     board file is accepted after the advice to clean it in the earlier
//     product (Cancel chooses again); any other extension is refused with
//     the kinds this dialog takes.
// (2) A dialog starts in its record's folder. Without one (no design yet, or
//     a folder gone since) a design dialog starts in the folder of the last
//     design opened or saved and a template dialog in the program folder,
//     where the templates live; a design dialog falls back to the program
//     folder too, never to the file system's top.
#include "editor/files/design_dialogs.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "core/db/pages/environ_table.h"
#include "editor/files/ini_file.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/startup.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace fs = std::filesystem;

namespace {

enum class Accepts { Any, Pcb, PcbOrTpw, PcbOrCheckedTpw };
enum class Kind { Design, Template };
enum class FirstName { Empty, Record, PcbPattern };

struct OpenDef {
  Kind files;
  int title;
  std::vector<int> filters;  // string ids of "description|pattern" pairs
  const char* ext;
  FirstName first;
  Accepts accepts;
};

std::string S(int id) { return EDT_LoadString(id); }

bool IsFolder(const std::string& stored) {
  std::error_code ec;
  return !stored.empty() && fs::is_directory(plat::ResolveExisting(plat::NativePath(stored)), ec);
}

// Where a dialog starts (note 2).
std::string StartFolder(Kind kind, const EnvPathFile& rec) {
  const std::string own(rec.folder, strnlen(rec.folder, sizeof rec.folder));
  if (IsFolder(own)) return own;
  const std::string program = plat::ProgramFolderWindows();
  if (kind == Kind::Template) return program;
  const std::string last = Ini_GetPcbPath(program.c_str());
  return IsFolder(last) ? last : program;
}

plat::FileDialogCall Call(plat::FileDialogKind kind, int title, const std::vector<int>& filters, const char* ext,
                          const EnvPathFile& rec, const std::string& name, Kind files) {
  plat::FileDialogCall call;
  call.kind = kind;
  call.title = S(title);
  for (int f : filters) {
    const std::string both = S(f);
    const size_t bar = both.find('|');
    call.filters.emplace_back(both.substr(0, bar), both.substr(bar + 1));
  }
  call.defaultExt = ext;
  call.folder = StartFolder(files, rec);
  call.name = name;
  call.unstorableText = S(EDS_FILES_NAME_NOT_STORABLE);
  return call;
}

// The extension of a stored path's file name, "" when it has none.
std::string Extension(const std::string& stored) {
  const size_t slash = stored.rfind('\\');
  const size_t dot = stored.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return stored.substr(dot + 1);
}

bool Is(const std::string& ext, const char* want) { return plat::SjisCompareNoCase(ext.c_str(), want) == 0; }

int Warn(plat::Hwnd owner, int text, unsigned type) {
  return plat::MessageBox(owner, S(text), S(EDS_FILES_OPEN_TITLE), type);
}

// Whether the chosen file is taken (note 1).
bool Accepted(plat::Hwnd owner, const OpenDef& def, const std::string& chosen) {
  if (def.accepts == Accepts::Any) return true;
  const std::string ext = Extension(chosen);
  if (ext.empty()) return false;
  if (Is(ext, "pcb"))
    return Warn(owner, EDS_FILES_PCB_ADVICE, plat::MB_OKCANCEL | plat::MB_ICONINFORMATION) != plat::IDCANCEL;
  // A design file only while no other instance runs (the check warns itself).
  if (Is(ext, "tpw") && def.accepts != Accepts::Pcb)
    return def.accepts != Accepts::PcbOrCheckedTpw || CheckOtherInstance(nullptr) == 1;
  Warn(owner, def.accepts == Accepts::Pcb ? EDS_FILES_ONLY_PCB : EDS_FILES_ONLY_PCB_TPW,
       plat::MB_OK | plat::MB_ICONWARNING);
  return false;
}

int RunOpen(plat::Hwnd owner, EnvPathFile* rec, const OpenDef& def) {
  const std::string name = def.first == FirstName::Record ? rec->file : def.first == FirstName::PcbPattern ? "*.pcb" : "";
  plat::FileDialogCall call =
      Call(plat::FileDialogKind::Open, def.title, def.filters, def.ext, *rec, name, def.files);
  call.owner = owner;
  for (;;) {
    const std::string chosen = plat::RunFileDialog(call);
    if (chosen.empty()) return 0;
    if (!Accepted(owner, def, chosen)) continue;
    if (DesignPath_Split(chosen, rec)) return 1;
    Warn(owner, EDS_FILES_PATH_TOO_LONG, plat::MB_OK | plat::MB_ICONWARNING);
  }
}

int RunSave(plat::Hwnd owner, EnvPathFile* rec, Kind files, int title, int filter, const char* ext) {
  plat::FileDialogCall call = Call(plat::FileDialogKind::Save, title, {filter}, ext, *rec, rec->file, files);
  call.owner = owner;
  for (;;) {
    const std::string chosen = plat::RunFileDialog(call);
    if (chosen.empty()) return 0;
    if (DesignPath_Split(chosen, rec)) return 1;
    Warn(owner, EDS_FILES_PATH_TOO_LONG, plat::MB_OK | plat::MB_ICONWARNING);
  }
}

}  // namespace

bool DesignPath_Split(const std::string& stored, EnvPathFile* rec) {
  size_t cut = 0;  // just after the last backslash that is not a trail byte
  for (size_t i = 0; i < stored.size(); ++i) {
    if (plat::SjisIsLeadByte(static_cast<unsigned char>(stored[i])) && i + 1 < stored.size()) {
      ++i;
      continue;
    }
    if (stored[i] == '\\') cut = i + 1;
  }
  if (cut >= sizeof rec->folder || stored.size() - cut >= sizeof rec->file) return false;
  std::memset(rec, 0, sizeof *rec);
  std::memcpy(rec->folder, stored.data(), cut);
  std::memcpy(rec->file, stored.data() + cut, stored.size() - cut);
  return true;
}

int TemplateOpenDialog(plat::Hwnd owner, EnvPathFile* rec) {
  return RunOpen(owner, rec,
                 {Kind::Template, EDS_FILES_TEMPLATE_OPEN_TITLE, {EDS_FILES_FILTER_TQP, EDS_FILES_FILTER_ALL}, "tqp", FirstName::Empty,
                  Accepts::Any});
}

int PcbOpenDialog(plat::Hwnd owner, EnvPathFile* rec) {
  return RunOpen(owner, rec,
                 {Kind::Design, EDS_FILES_OPEN_TITLE, {EDS_FILES_FILTER_PCB, EDS_FILES_FILTER_ALL}, "pcb", FirstName::Record,
                  Accepts::Pcb});
}

int DesignOpenDialog(plat::Hwnd owner, EnvPathFile* rec) {
  return RunOpen(owner, rec,
                 {Kind::Design, EDS_FILES_OPEN_TITLE,
                  {EDS_FILES_FILTER_TPW, EDS_FILES_FILTER_PCB, EDS_FILES_FILTER_ALL},
                  "tpw",
                  FirstName::Record,
                  Accepts::PcbOrTpw});
}

int DesignOpenDialogCheck(plat::Hwnd owner, EnvPathFile* rec) {
  return RunOpen(owner, rec,
                 {Kind::Design, EDS_FILES_OPEN_TITLE, {EDS_FILES_FILTER_TPW, EDS_FILES_FILTER_ALL}, "tpw", FirstName::Record,
                  Accepts::PcbOrCheckedTpw});
}

int PcbOpenDialog2(plat::Hwnd owner, EnvPathFile* rec) {
  return RunOpen(owner, rec,
                 {Kind::Design, EDS_FILES_OPEN_TITLE, {EDS_FILES_FILTER_PCB, EDS_FILES_FILTER_ALL}, "pcb", FirstName::PcbPattern,
                  Accepts::PcbOrTpw});
}

int DesignSaveDialog(plat::Hwnd owner, EnvPathFile* rec) {
  EnvPathFile chosen = *rec;
  if (!RunSave(owner, &chosen, Kind::Design, EDS_FILES_SAVE_TITLE, EDS_FILES_FILTER_TPW, "tpw")) return 0;
  // Another instance may have the chosen file open: the user decides.
  const std::string full = std::string(chosen.folder) + chosen.file;
  if (CheckOtherInstance(full.c_str()) == 0) return 0;
  *rec = chosen;
  return 1;
}

int TemplateSaveDialog(plat::Hwnd owner, EnvPathFile* rec) {
  return RunSave(owner, rec, Kind::Template, EDS_FILES_TEMPLATE_OUT_TITLE, EDS_FILES_FILTER_TQP, "tqp");
}
