// The design folder's rules.
//
// NOTES ON THE DESIGN
// (1) The chosen folder is only stored: the program never changes its
//     current folder (every file it writes is named by a full path).
// (2) A new folder is made one level deep only: a missing parent is the
//     designer's mistake to see, not to be papered over.
#include "editor/files/folder_model.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/db/pages/environ_table.h"
#include "editor/shell/editor_strings.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace fs = std::filesystem;

namespace {

int Box(plat::Hwnd owner, int text, const std::string& folder, unsigned type) {
  std::string t = EDT_LoadString(text);
  if (!folder.empty()) t += "\n" + plat::DisplayPath(folder);
  return plat::MessageBox(owner, t, EDT_LoadString(EDS_FILES_FOLDER_CAPTION), type);
}

bool Take(const FolderDlgParam& p, std::string text) {
  // A stored folder ends with its separator: the file name is appended to it
  // (a folder browsed to comes without one).
  if (!text.empty() && !plat::SjisEndsWithBackslash(text)) text += '\\';
  if (text.size() >= sizeof p.block->folder) return false;
  std::memset(p.block->folder, 0, sizeof p.block->folder);
  std::memcpy(p.block->folder, text.data(), text.size());
  return true;
}

}  // namespace

std::string FolderFromDesignName(const EnvPathFile& block) {
  std::string base = block.file;
  const size_t dot = base.find('.');
  if (dot != std::string::npos) base.resize(dot);
  return std::string(block.folder) + base + "\\";
}

std::string FolderDlg_FirstText(const FolderDlgParam& p) {
  return p.mode == FOLDER_CHANGE ? std::string(p.block->folder) : FolderFromDesignName(*p.block);
}

std::string FolderDlg_Typed(const std::string& typed) {
  if (typed.empty() || typed.front() != '/') return typed;
  std::string stored;
  return plat::TryWindowsPath(plat::FromSjis(typed), &stored) ? stored : typed;
}

int FolderDlg_Ok(plat::Hwnd owner, const FolderDlgParam& p, const std::string& text) {
  const fs::path native = plat::NativePath(text);
  std::error_code ec;
  if (fs::is_directory(native, ec)) {
    if (p.mode == FOLDER_CHANGE) return Take(p, text) ? 1 : 0;
    Box(owner, EDS_FILES_FOLDER_EXISTS, text, plat::MB_OK);
    return 0;
  }
  if (Box(owner, EDS_FILES_FOLDER_MAKE_QUESTION, text, plat::MB_OKCANCEL) != plat::IDOK) return 0;
  if (!fs::create_directory(native, ec) || ec || !Take(p, text)) {
    Box(owner, EDS_FILES_FOLDER_MAKE_FAILED, "", plat::MB_OK);
    return 0;
  }
  Box(owner, EDS_FILES_FOLDER_MADE, text, plat::MB_OK);
  return 1;
}

int FolderBrowse(plat::Hwnd owner, const char* start, char* out) {
  plat::FileDialogCall call;
  call.kind = plat::FileDialogKind::Folder;
  call.owner = owner;
  call.title = EDT_LoadString(EDS_FILES_BROWSE_TITLE);
  call.folder = start ? start : "";
  call.unstorableText = EDT_LoadString(EDS_FILES_NAME_NOT_STORABLE);
  const std::string chosen = plat::RunFileDialog(call);
  if (chosen.empty() || chosen.size() >= 260) return 0;
  std::snprintf(out, 260, "%s", chosen.c_str());
  return 1;
}
