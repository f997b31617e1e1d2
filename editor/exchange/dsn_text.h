// Text files of the routing-tool export: opening, appending a line, reading
// a line and closing, the run state every section writer reports into (the
// open summary file, the error flag, the path the error display shows) and
// the result codes with their messages.
#pragma once
#include <cstdint>
#include <string>

#include "editor/shell/byte_lines.h"
#include "platform/msgbox.h"

// An open file of the export (null: not open), with DsnLineRead's read-ahead.
struct DsnFile : ByteLines {};

// Access and creation disposition, with the values of the stored settings.
enum : uint32_t { kDsnRead = 0x80000000u, kDsnWrite = 0x40000000u };
enum : uint32_t { kDsnCreateNew = 1, kDsnCreateAlways = 2, kDsnOpenExisting = 3, kDsnOpenAlways = 4 };

// Result codes of the export's steps (0 success).
enum : int {
  kDsnOpenFailed = 1,
  kDsnCloseFailed = 2,
  kDsnWriteFailed = 3,
  kDsnOverwriteDeclined = 4,
  kDsnRelayViaNoName = 5,
  kDsnRelayViaNoLand = 6,
  kDsnNoWiringOutline = 15,
  kDsnNoBoardOutline = 16,
  kDsnNoLevels = 100,
  kDsnStoppedAfterMessage = -1,
};

// The run state of one export, kept after it so the error display shows the
// last export's summary.
struct DsnRunState {
  DsnFile* errorList = nullptr;  // the open summary file
  int errorFlag = 0;             // non-zero once a writer added an error line
  std::string listFilePath;      // stored (CP932) path the error display shows
};
DsnRunState& DsnRun();

// Appends text (NUL-terminated) at the end of the file and empties the
// buffer, whether or not the write succeeded: 1 only when every byte went out.
int FileAppendText(plat::Hwnd owner, DsnFile* file, char* text);
// Opens the stored (CP932) path: null on failure, without a message.
DsnFile* DsnFileOpen(plat::Hwnd owner, const char* path, uint32_t access, uint32_t disposition);
// Closes and frees the file: 1, also for null; 0 after the system's text of
// a failing close (caption "SpFileCloseError").
int DsnFileClose(plat::Hwnd owner, DsnFile* file);
// Reads one line into buffer (room for limit + 1 bytes): a line feed ends it
// and is not stored (a CR before it stays); at limit characters the line ends
// there. The count stored; -1 at the end of the file; -2 after the system's
// text of a read failure (caption "DSN OUT").
int DsnLineRead(plat::Hwnd owner, DsnFile* file, int limit, char* buffer);
// printf into a string. Japanese format texts are given through DsnSjis, so
// the text goes out in CP932 with record texts (level and net names) as
// they are.
std::string DsnFmt(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string DsnSjis(const char* utf8);
// FileAppendText of a whole text: 1 when every byte went out.
int DsnPut(DsnFile* file, const std::string& text);
// Adds a line to the run's summary file and sets the error flag.
void DsnErrorLine(const std::string& text);
// The summary-file failure: error beep and "サマリファイル書き込みエラー発生
// 処理を中断します". Returns 3.
int DsnSummaryWriteFailed(plat::Hwnd owner);

// Shows the message of a result code after the error beep and returns the
// code as reported (5 and 6 as 3); 4, 100 and -1 and codes without a text
// pass silently. 'detail' (UTF-8) follows the code's text in the box.
int DsnResultReport(plat::Hwnd owner, int code, const std::string& detail = "");
