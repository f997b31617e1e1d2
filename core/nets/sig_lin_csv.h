// The signal-line settings working table as the CSV file "signal-tbl.csv"
// (CP932, CR LF, comma-separated, every row ended by ",$"), and the reader
// that takes such a file back into the rows of the nets it names, logging
// what it refuses. A name holding "," or "$" (or starting with a double quote)
// is written in double quotes, a quote inside doubled; every other name is
// written as it is.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "core/db/store/design_context.h"
#include "core/nets/sig_lin_dlg_row.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// The file's bytes: the five head lines (designName and the local time
// 'when' in the second), then one line per row.
QNT_API std::string SLN_CsvBytes(const SigLinDlgTable* table, const char* designName, const std::tm& when);

// What the reader checks values against.
struct SlnCsvLimits {
  int32_t lineRows = 0;  // line-table rows in use
  int32_t rules = 0;     // rules in use
  std::function<bool(int16_t)> isRatsLevel;  // data type 14
};
struct SlnCsvRead {
  bool logged = false;    // a value was refused or a name unknown
  bool aborted = false;   // an over-long field
  int32_t abortLine = 0;  // the line counter at the abort
};
// The reader's input, a piece at a time: fills 'into' with up to 'room' bytes
// and gives their count, 0 at the end.
using SlnCsvSource = std::function<size_t(char* into, size_t room)>;
// Takes each log line (CP932, ended by CR LF; the abort's line without an end)
// as it is made, so the log never has to be held whole.
using SlnCsvLogSink = std::function<void(std::string_view line)>;
// Reads the source into the table's rows; rows changed before an abort keep
// their values.
QNT_API SlnCsvRead SLN_CsvRead(SigLinDlgTable* table, const SlnCsvSource& source, const SlnCsvLimits& limits,
                               const SlnCsvLogSink& log);
// The same over bytes in memory, the log appended to *log.
QNT_API SlnCsvRead SLN_CsvRead(SigLinDlgTable* table, std::string_view bytes, const SlnCsvLimits& limits,
                               std::string* log);

// "CSV出力" and "CSV入力" of the dialog over 'owner': the file dialogs, the
// files, the log "signal-tbl.log" beside the CSV file and the messages.
// Output: 1 when written, else 0. Input: 1 when the files were opened
// (whatever was taken), 0 after Cancel or when a file could not be opened.
QNT_API int SLN_CsvOutput(DDMContext* ctx, plat::Hwnd owner, const SigLinDlgTable* table);
QNT_API int SLN_CsvInput(DDMContext* ctx, plat::Hwnd owner, SigLinDlgTable* table);
