// Text files of the routing-tool export and its run state.
//
// NOTES ON THE DESIGN
// (1) Appends always go to the current end of the file (positioned writes at
//     its size), so lines written through different calls never overlap,
//     whatever was read before.
// (2) The run state is one process-wide record: the command engine runs one
//     export at a time.
#include "editor/exchange/dsn_text.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/base/heap/heap.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"

// Opens, appends to and closes the export's files, and turns result codes into message boxes.
// DsnPut copies a text and hands the copy to FileAppendText, which does the writing. One static
// DsnRunState is shared by all callers: DsnErrorLine writes to its errorList and sets its flag, so
// that file must be open before the first complaint is reported. Japanese text meant for files is
// converted with DsnSjis, while the message boxes get theirs unconverted.
DsnRunState& DsnRun() {
  static DsnRunState state;
  return state;
}

int FileAppendText(plat::Hwnd, DsnFile* file, char* text) {
  const size_t n = std::strlen(text);
  bool ok = false;
  if (file) {
    const long long end = plat::os::FileSize(file->fd);
    // A short write counts as a failure: 7 of 10 bytes gives 0, and the 7 are not taken back. A
    // null file also gives 0.
    ok = end >= 0 && plat::os::WriteAt(file->fd, uint64_t(end), text, n) == static_cast<long long>(n);
  }
  text[0] = '\0';
  return ok ? 1 : 0;
}

DsnFile* DsnFileOpen(plat::Hwnd, const char* path, uint32_t access, uint32_t disposition) {
  if (!path) return nullptr;
  const std::string native = plat::NativePath(path);
  const std::string existing = plat::ResolveExisting(native);
  int fd = -1;
  // Without the write bit only the two open dispositions are served; the create ones leave fd at
  // -1 and give null.
  if (!(access & kDsnWrite)) {
    if (disposition == kDsnOpenExisting || disposition == kDsnOpenAlways) fd = plat::os::OpenRead(existing);
  } else {
    switch (disposition) {
      case kDsnCreateNew: fd = plat::os::CreateNew(native); break;
      case kDsnCreateAlways: fd = plat::os::OpenReadWrite(existing, true); break;
      case kDsnOpenAlways: fd = plat::os::OpenReadWrite(existing, false); break;
      case kDsnOpenExisting: {
        // Only a file that is there: probe before opening it for writing.
        const int probe = plat::os::OpenRead(existing);
        // OpenReadWrite with false also serves kDsnOpenAlways, so without the probe a missing file
        // could be created instead of refused.
        if (probe >= 0) {
          plat::os::CloseFile(probe);
          fd = plat::os::OpenReadWrite(existing, false);
        }
        break;
      }
      default: break;
    }
  }
  if (fd < 0) return nullptr;
  auto* file = new (std::nothrow) DsnFile;
  if (!file) {
    plat::os::CloseFile(fd);
    return nullptr;
  }
  file->fd = fd;
  return file;
}

int DsnFileClose(plat::Hwnd owner, DsnFile* file) {
  if (!file) return 1;
  const bool ok = plat::os::CloseFile(file->fd);
  // errno is saved before the delete, which could change it. The record is freed even when the
  // close fails, so the pointer is dead either way.
  const int error = errno;
  delete file;
  if (ok) return 1;
  ErrMsgFormat(owner, error, "SpFileCloseError");
  return 0;
}

int DsnLineRead(plat::Hwnd owner, DsnFile* file, int limit, char* buffer) {
  return ByteLines_Read(owner, file, limit, buffer, false, "DSN OUT");
}

int DsnResultReport(plat::Hwnd owner, int code, const std::string& detail) {
  struct Message {
    int code;
    const char* text;
    const char* caption;
    int reported;
  };
  static const Message kMessages[] = {
      {kDsnOpenFailed, "ファイルがオープンできません 処理を中断します", "", kDsnOpenFailed},
      {kDsnCloseFailed, "ファイルがクローズできません 処理を中断します", "", kDsnCloseFailed},
      {kDsnWriteFailed, "ファイル書き込み時にエラーが発生しました 処理を中断します", "", kDsnWriteFailed},
      {kDsnRelayViaNoName, "VIA名称の定義されていない中継VIAがありましたので処理を中断します", "", kDsnWriteFailed},
      {kDsnRelayViaNoLand, "ランド未設定の中継VIA（定義VIA）がありましたので処理を中断します", "", kDsnWriteFailed},
      {kDsnNoWiringOutline, "配線外形層に閉図形ラインがありません 処理を中断します", "警　告", kDsnNoWiringOutline},
      {kDsnNoBoardOutline, "基板外形層に閉図形ラインがありません 処理を中断します", "警　告", kDsnNoBoardOutline},
  };
  for (const Message& m : kMessages) {
    if (m.code != code) continue;
    plat::MessageBeep(plat::MB_ICONERROR);
    plat::MessageBox(owner, std::string(m.text) + detail, m.caption, plat::MB_OK | plat::MB_ICONERROR);
    return m.reported;
  }
  return code;
}

std::string DsnFmt(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list again;
  va_copy(again, args);
  // The first pass only measures and uses up args, so the second needs its own copy: "VIA%d" with
  // 12 gives n = 5 and a second call with room for 6, the terminator included. A formatting error
  // gives an empty string.
  const int n = std::vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  std::string out(n > 0 ? size_t(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), size_t(n) + 1, fmt, again);
  va_end(again);
  return out;
}

std::string DsnSjis(const char* utf8) { return plat::ToSjis(utf8); }

int DsnPut(DsnFile* file, const std::string& text) {
  // FileAppendText empties the buffer it is given, so it gets a copy and the caller's text
  // survives.
  std::string buffer = text;
  return FileAppendText(nullptr, file, buffer.data());
}

void DsnErrorLine(const std::string& text) {
  DsnPut(DsnRun().errorList, text);
  // Set even when the write above failed or no summary file is open.
  DsnRun().errorFlag = 1;
}

int DsnSummaryWriteFailed(plat::Hwnd owner) {
  plat::MessageBeep(plat::MB_ICONERROR);
  plat::MessageBox(owner, "サマリファイル書き込みエラー発生 処理を中断します", "", plat::MB_OK | plat::MB_ICONERROR);
  return kDsnWriteFailed;
}
