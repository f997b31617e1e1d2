// Reading a second design file for the tools of the dialog library (the
// parameter comparison, the management information). The file is streamed
// through the core's one design-file reader: the pages asked for reach the
// caller one at a time, in the current page layout, and nothing else of the
// file is kept. The open design is never touched.
//
// What is checked: the header's format mark (1 at offset 12) and its size
// field against the file's size, every directory entry and record size (the
// core reader's checks); the signature at offset 8 is not required. Entries
// of DAM codes 12 and 13 are passed over unread, entries of any code other
// than 0, 10, 11, 12 and 13 that hold pages refuse the file. A refusal shows
// nothing: the caller tells the user ("ファイルオープンエラー").
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/msgbox.h"

namespace zev {

// Page codes (version bits clear) the tools read.
inline constexpr uint32_t kTpwCodeRoot = 0x1010;
inline constexpr uint32_t kTpwCodeSystem = 0x2000;
inline constexpr uint32_t kTpwCodeLevel = 0x2030;
inline constexpr uint32_t kTpwCodeApSize = 0x2040;
inline constexpr uint32_t kTpwCodeHole = 0x2050;
inline constexpr uint32_t kTpwCodeDefVia = 0x2060;
inline constexpr uint32_t kTpwCodeVia = 0x2070;
inline constexpr uint32_t kTpwCodeLine = 0x2080;
inline constexpr uint32_t kTpwCodePlaneLine = 0x2090;
inline constexpr uint32_t kTpwCodeTextLine = 0x20A0;

// One page handed on: its code (version bits clear) and its data in the
// current layout, valid only during the call.
struct TpwPage {
  uint32_t code = 0;
  const uint8_t* data = nullptr;
  uint32_t bytes = 0;
};

// Takes one wanted page; false refuses it and ends the reading with kPageFailed.
using TpwPageFn = std::function<bool(const TpwPage& page)>;

enum class TpwReadResult : int {
  kOk = 0,
  kOpenFailed,  // the file could not be opened: the system's text was shown under "TPWread"
  kRefused,     // header, directory, a record's size or a DAM code refused (nothing shown)
  kPageFailed,  // the page function refused a page (nothing shown by the reader)
};

struct TpwReadRequest {
  plat::Hwnd owner = nullptr;   // owns the error box and the heap blocks
  std::vector<uint32_t> codes;  // the pages wanted, in any order; others are dropped
  TpwPageFn onPage;             // called per wanted page, in file order
  int32_t* versionOut = nullptr;  // receives the header's version (offset 0) once the header passed; else 0
};

// Reads the design file at 'storedPath' (stored form: CP932, Windows form;
// mapped with plat::NativePath, matched case-insensitively like Windows).
// The file is closed on every way out, so it can be opened again at once.
TpwReadResult TpwRead_File(const std::string& storedPath, const TpwReadRequest& request);
// The same over bytes in memory (the fuzz target, tests); never kOpenFailed.
TpwReadResult TpwRead_Bytes(const uint8_t* bytes, size_t size, const TpwReadRequest& request);

// Copies the first n bytes of the page's data into out; bytes beyond the
// page's data are zero (a short page leaves the rest of a fixed copy zero).
void TpwRead_CopyPrefix(const TpwPage& page, void* out, size_t n);

}  // namespace zev
