// Writing a generated part file, and the folder and name rules around it.
//
// The part goes to a temporary file beside the target and is renamed over it
// only when every record was written, so a failure never leaves a partial
// file (the editor would place it) and never spoils an older part of that
// name; the temporary file is deleted and the result is 0, whatever group
// failed. The file name is built by the part loaders' own builder, so the
// file the editor reads back and deletes is the file written here.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "core/db/parts/chi_shape_load.h"
#include "dialogs/footprint/chi_gen_engine.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"

namespace {

const char* Tag(ChiGenKind kind) {
  switch (kind) {
    case ChiGenKind::Qfp: return "QFP";
    case ChiGenKind::Sop: return "SOP";
    case ChiGenKind::Chip: return "CHIP";
    case ChiGenKind::Bga: return "BGA";
  }
  return "";
}

std::string Format(int id, const char* tag) {
  char text[256];
  std::snprintf(text, sizeof text, zev::ZevLoadString(id), tag);
  return text;
}

// A record group's failure: its message, captioned "<tag>自動作成".
void WriteError(plat::Hwnd owner, int textId, const char* tag, const char* captionTag) {
  plat::MessageBox(owner, Format(textId, tag), Format(zev::kStrChiWriteCaption, captionTag),
                   plat::MB_OK | plat::MB_ICONSTOP);
}

bool Put(int fd, const void* rec, size_t n) { return plat::os::Write(fd, rec, n) == static_cast<long long>(n); }

// Writes every record; on a failure shows the group's message and gives false.
bool WriteRecords(plat::Hwnd owner, ChiGenKind kind, const ChiGenPart& part, int fd) {
  const char* tag = Tag(kind);
  if (!Put(fd, &part.header, sizeof part.header)) return WriteError(owner, zev::kStrChiWriteHeader, tag, tag), false;
  for (const ChiViaRec& v : part.vias)
    if (!Put(fd, &v, sizeof v)) return WriteError(owner, zev::kStrChiWriteVia, tag, tag), false;
  for (const auto* group : {&part.padLines, &part.silkLines, &part.outlineLines}) {
    // The BGA's chamfered rectangles carry their own caption.
    const bool chamfered = kind == ChiGenKind::Bga && group->size() == 5;
    for (const ChiLinRec& l : *group)
      if (!Put(fd, &l, sizeof l)) return WriteError(owner, zev::kStrChiWriteLin, tag, chamfered ? "BGAP" : tag), false;
  }
  for (const ChiGenPlane& pl : part.planes) {
    bool ok = Put(fd, &pl.head, sizeof pl.head);
    for (size_t i = 0; ok && i < pl.points.size(); ++i) ok = Put(fd, &pl.points[i], sizeof pl.points[i]);
    if (!ok) return WriteError(owner, zev::kStrChiWritePln, tag, tag), false;
  }
  return true;
}

void SystemError(plat::Hwnd owner, ChiGenKind kind, int error) {
  ErrMsgFormat(owner, error, Format(zev::kStrChiSystemCaption, Tag(kind)).c_str());
}

}  // namespace

int ChiGenWritePart(plat::Hwnd owner, ChiGenKind kind, const ChiGenPart& part, const char* folder, const char* name) {
  const std::string file = ChiPartFileName(folder ? folder : "", name ? name : "");
  if (file.empty() || ChiGenPartNameCheck(name)) {
    plat::MessageBox(owner, zev::ZevLoadString(zev::kStrChiBadPartName), zev::kZevCaption,
                     plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return 0;
  }
  // An existing part whose name differs only in case is the one replaced.
  const std::string target = plat::ResolveExisting(plat::NativePath(file));
  std::string tmp;
  const int fd = plat::os::CreateTempBeside(target, &tmp);
  if (fd < 0) {
    SystemError(owner, kind, errno);
    return 0;
  }
  if (!WriteRecords(owner, kind, part, fd)) {
    plat::os::SyncAndClose(fd);
    plat::os::Unlink(tmp);
    return 0;
  }
  if (!plat::os::SyncAndClose(fd) || !plat::os::RenameOver(tmp, target)) {
    const int error = errno;
    plat::os::Unlink(tmp);
    SystemError(owner, kind, error);
    return 0;
  }
  return 1;
}

int ChiGenMakePart(plat::Hwnd owner, ChiGenKind kind, const ChiGenParam& p, const ChiGenTables& t, const char* folder,
                   const char* name) {
  ChiGenPart part;
  if (const int id = ChiGenBuild(kind, p, t, &part)) {
    plat::MessageBox(owner, zev::ZevLoadString(id), zev::kZevCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return 0;
  }
  return ChiGenWritePart(owner, kind, part, folder, name);
}

int ChiGenFolderNormalise(const char* typed, char out[kChiGenFolderBytes]) {
  std::string folder = typed ? typed : "";
  if (folder.empty()) return zev::kStrChiBadFolder;
  // A ".." component would lead the part out of the chosen folder's tree.
  size_t start = 0;
  for (size_t i = 0; i <= folder.size(); ++i) {
    const bool sep = i == folder.size() || folder[i] == '\\' || folder[i] == '/';
    if (i < folder.size() && plat::SjisIsLeadByte(static_cast<unsigned char>(folder[i]))) {
      ++i;  // a trail byte 0x5C is no separator
      continue;
    }
    if (!sep) continue;
    if (folder.compare(start, i - start, "..") == 0 && i - start == 2) return zev::kStrChiBadFolder;
    start = i + 1;
  }
  if (!plat::SjisEndsWithBackslash(folder) && folder.back() != '/') folder += '\\';
  if (folder.size() >= size_t(kChiGenFolderBytes)) return zev::kStrChiBadFolder;
  std::memset(out, 0, kChiGenFolderBytes);
  std::memcpy(out, folder.data(), folder.size());
  return 0;
}

int ChiGenPartNameCheck(const char* name) {
  return plat::SjisIsPlainFileName(name ? name : "") ? 0 : zev::kStrChiBadPartName;
}

bool ChiGenPartExists(const char* folder, const char* name) {
  const std::string file = ChiPartFileName(folder ? folder : "", name ? name : "");
  if (file.empty()) return false;
  const std::string path = plat::ResolveExisting(plat::NativePath(file));
  const int fd = plat::os::OpenRead(path);
  if (fd < 0) return false;
  plat::os::CloseFile(fd);
  return true;
}
