// The design rule check's report file: naming, opening, reading, closing
// and the lookup of one error mark's entry.
//
// NOTES ON THE DESIGN
// (1) The report is the check's output: the editor only reads it. It is
//     opened read-only through the stored path's native form, whatever
//     access the name record asks for, so no pick can create, truncate or
//     write a file.
// (2) The readers answer -1 at the end of the file with what they read of
//     an unended last line in the buffer. The mark lookup tests that last
//     entry before it answers -1, so a report whose last entry has no ";"
//     or line feed still gives it.
#include "editor/figure/drc_err_file.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/pages/drc_param.h"
#include "core/db/store/design_context.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

const char* Caption() { return EDT_LoadString(EDS_LIST_DRC_CAPTION); }

// Copies a text, in the report's CP932 like the entries, into the 256-byte
// buffer: its length in bytes.
int Fixed(const char* utf8, char* text) {
  const std::string s = plat::ToSjis(utf8);
  std::memcpy(text, s.c_str(), s.size() + 1);
  return int(s.size());
}

}  // namespace

void DrcErrFile_Name(DrcErrFileDef* def) {
  if (!def) return;
  std::memset(def, 0, sizeof *def);
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  if (!ctx) return;
  if (DRCParam* p = DDM_OpenDRCParam(ctx)) {
    std::memcpy(def->name, p->outputs[kDrcOutErrors].path, sizeof def->name);
    def->name[sizeof def->name - 1] = '\0';
    DDM_CloseDRCParam(ctx, p);
  }
  DDM_Close(ctx);
}

DrcErrFile* DrcErrFile_Open(plat::Hwnd owner, DrcErrFileDef def) {
  def.folder[sizeof def.folder - 1] = '\0';
  def.name[sizeof def.name - 1] = '\0';
  const std::string stored = std::string(def.folder) + def.name;
  const int fd = plat::os::OpenRead(plat::ResolveExisting(plat::NativePath(stored)));
  if (fd < 0) {
    ErrMsgFormat(owner, errno, Caption());
    return nullptr;
  }
  auto* file = new (std::nothrow) DrcErrFile;
  if (!file) {
    plat::os::CloseFile(fd);
    ErrMsgFormat(owner, ENOMEM, Caption());
    return nullptr;
  }
  file->fd = fd;
  return file;
}

int DrcErrFile_Close(plat::Hwnd owner, DrcErrFile* file) {
  if (!file) return 1;
  const bool ok = plat::os::CloseFile(file->fd);
  const int error = errno;
  delete file;
  if (ok) return 1;
  ErrMsgFormat(owner, error, Caption());
  return 0;
}

void DrcErrFile_Rewind(DrcErrFile* file) { ByteLines_Rewind(file); }

int DrcErrFile_ReadLine(plat::Hwnd owner, DrcErrFile* file, int maxLength, char* buffer) {
  return ByteLines_Read(owner, file, maxLength, buffer, false, Caption());
}

int DrcErrFile_ReadField(plat::Hwnd owner, DrcErrFile* file, int maxLength, char* buffer) {
  return ByteLines_Read(owner, file, maxLength, buffer, true, Caption());
}

int32_t DrcErrEntryNumber(const char* entry) {
  int i = 0;
  while (i < 5 && (entry[i] == ' ' || entry[i] == '\t')) ++i;
  int32_t n = 0;
  for (; i < 5 && entry[i] >= '0' && entry[i] <= '9'; ++i) n = n * 10 + (entry[i] - '0');
  return n;
}

int DrcErrMarkText(plat::Hwnd owner, DrcErrFile* file, const QNFigRec& mark, char* text) {
  text[0] = '\0';
  const uint32_t cls = mark.status & 0xFFFFFu;
  if (cls == kDrcMarkUnconnected) return Fixed("未結線ライン", text);
  if (cls == kDrcMarkBroken) return Fixed("断線エラー", text);
  if (cls != kDrcMarkListed && cls != kDrcMarkSection) return 0;
  const int32_t wanted = mark.phNet;
  DrcErrFile_Rewind(file);
  bool open = cls == kDrcMarkListed;  // the marked class waits for the section marker
  char entry[kDrcErrEntryChars + 1];
  for (;;) {
    const int n = DrcErrFile_ReadField(owner, file, kDrcErrEntryChars, entry);
    if (n == -2) return n;
    // An empty end of the file leaves the entry before it in the text.
    const int length = n == -1 ? int(std::strlen(entry)) : n;
    if (n >= 0 || length > 0) std::memcpy(text, entry, size_t(length) + 1);
    if (!open) {
      open = entry[0] == '@' && entry[1] == 'h';
    } else {
      const int32_t number = DrcErrEntryNumber(entry);
      if (number > 0 && number == wanted) return length;
    }
    if (n == -1) return -1;
  }
}
