/*
 * Turns a path picked in a part-file chooser into the contents of the facts panel, and checks and
 * keeps the choice of the read-HD chooser. Both routes cut the path into folder and name with
 * Split. The panel route hands these back with the facts read from the file; the read-HD route
 * stores them in one result shared by the whole process, guarded by a mutex, and copies that
 * result out.
 */
#include "editor/info/chi_preview_model.h"

#include <cstring>
#include <mutex>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "editor/shell/editor_strings.h"
#include "platform/sjis.h"

namespace {

std::mutex& KeptLock() {
  static std::mutex m;
  return m;
}
ReadHdResult& Kept() {
  static ReadHdResult r{};
  return r;
}

bool HasExtension(const std::string& path) { return path.size() >= 4 && path[path.size() - 4] == '.'; }

// The folder with its '\' and the file name of a stored path.
void Split(const std::string& path, std::string* folder, std::string* name) {
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    // The second byte of a two-byte character can have the value of '\', so it is skipped along
    // with its lead byte; otherwise the path could be cut inside a character.
    if (plat::SjisIsLeadByte(static_cast<unsigned char>(path[i]))) {
      ++i;
      continue;
    }
    if (path[i] == '\\') cut = i + 1;
  }
  *folder = path.substr(0, cut);
  *name = path.substr(cut);
}

void Copy(char (&to)[kChiFolderBytes], const std::string& from) {
  std::memset(to, 0, sizeof to);
  std::memcpy(to, from.data(), std::min(from.size(), sizeof to - 1));
}

}  // namespace

ChiPanel ChiPreview_Select(const std::string& path, const ChiWidthLookup& widths) {
  ChiPanel p;
  p.fields.assign(6, " ");
  if (!ChiFacts_IsPartFile(path)) return p;
  std::string folder, file;
  Split(path, &folder, &file);
  std::string error;
  if (!ChiFacts_ReadFile(path, widths, &p.facts, &error)) {
    p.message = error;
    return p;
  }
  p.shown = true;
  p.fields = ChiFacts_Fields(p.facts);
  p.folder = folder;
  p.name = file.substr(0, file.size() - 4);
  return p;
}

int ReadHd_Accept(plat::Hwnd owner, const std::string& path, ReadHdResult* out) {
  std::lock_guard<std::mutex> g(KeptLock());
  if (HasExtension(path)) {
    if (!ChiFacts_IsPartFile(path)) {
      plat::MessageBeep(0xFFFFFFFFu);
      return 0;
    }
    if (path.find(' ') != std::string::npos) {
      plat::MessageBeep(0xFFFFFFFFu);
      plat::MessageBox(owner, EDT_LoadString(EDS_CHIP_BLANK_ERROR), EDT_LoadString(EDS_CHIP_READHD_CAPTION),
                       plat::MB_OK);
      return 0;
    }
    std::string folder, file;
    Split(path, &folder, &file);
    // One byte of each buffer is kept for the terminator, so 259 bytes still fit. The test comes
    // before either Copy, so a refusal leaves the previous choice whole.
    if (folder.size() >= kChiFolderBytes || file.size() - 4 >= kChiFolderBytes) {
      plat::MessageBeep(0xFFFFFFFFu);
      return 0;
    }
    Copy(Kept().folder, folder);
    Copy(Kept().name, file.substr(0, file.size() - 4));
  }
  // A path without extension arrives here with an empty folder when nothing has been kept yet.
  if (!Kept().folder[0]) {
    plat::MessageBeep(0xFFFFFFFFu);
    return 0;
  }
  *out = Kept();
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) ENV_SetPLBpathname(env, Kept().folder);
  return 1;
}

void ReadHd_Reset() {
  std::lock_guard<std::mutex> g(KeptLock());
  Kept() = ReadHdResult{};
}
