// The signal-line settings CSV reader: a byte-at-a-time walk over fields and
// lines that takes each named net's values into its row.
//
// NOTES ON THE DESIGN
// (1) The rows are indexed by name once per read (the first of equal names
//     answers, as a scan from the top would find it), so a file of many rows
//     reads in time linear in its size.
// (2) The input comes a piece at a time and each log line leaves as it is
//     made: a file of unknown names makes a log larger than the file, and
//     neither is ever held whole.
// (3) A double quote as a field's first byte opens a quoted field: "," and
//     "$" inside are part of it and "" is one quote. The writer quotes only
//     names that need it, so files without such names read as they always
//     did. A line end inside quotes still ends the line, so an unclosed
//     quote never swallows the lines after it.
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "core/base/res/string_table.h"
#include "core/nets/sig_lin_csv.h"
#include "core/nets/sig_lin_csv_internal.h"
#include "core/nets/sig_lin_strings.h"
#include "platform/sjis.h"

namespace {

using sln_csv::kCrLf;
using sln_csv::Printf;
using sln_csv::RowName;

constexpr size_t kFieldBufferBytes = 2006;
constexpr size_t kNameMaxBytes = 2000;
constexpr size_t kNumberMaxBytes = 4;
constexpr size_t kLockMaxBytes = 2;
constexpr size_t kColourMaxBytes = 3;
constexpr size_t kChunkBytes = 64 * 1024;

std::string Sjis(int id) { return plat::ToSjis(QNT_LoadString(id)); }

class Reader {
 public:
  Reader(SigLinDlgTable* t, const SlnCsvLimits& limits, const SlnCsvLogSink& log) : limits_(limits), log_(log) {
    for (int32_t i = 0; t && i < t->count; ++i) {
      SigLinDlgRow& r = t->rows[i];
      rows_.emplace(std::string_view(r.netName, strnlen(r.netName, sizeof r.netName)), &r);
    }
    for (const int id : {kStrSlnLogUnknownNet, kStrSlnLogNotRats, kStrSlnLogRatsLine, kStrSlnLogRouteLine,
                         kStrSlnLogRule})
      formats_.emplace(id, Sjis(id));
  }

  SlnCsvRead Run(const SlnCsvSource& source) {
    std::string chunk(kChunkBytes, '\0');
    while (!out_.aborted) {
      const size_t n = source(chunk.data(), chunk.size());
      if (n == 0) break;
      for (size_t i = 0; i < n && !out_.aborted; ++i) Byte(chunk[i]);
    }
    return out_;
  }

 private:
  enum class Quote { None, Open, Closing };

  void Byte(char b) {
    if (quote_ == Quote::Closing) {
      quote_ = Quote::None;
      if (b == '"') {
        quote_ = Quote::Open;
        return Append(b);
      }
    }
    if (b == '\r' || b == '\n') return EndLine();
    if (quote_ == Quote::Open) {
      if (b == '"') quote_ = Quote::Closing;
      else Append(b);
      return;
    }
    if (b == '$') return EndLine();
    if (b == ',') {
      Field();
      if (out_.aborted) return;
      NextField();
      ++field_;
      return;
    }
    if (b == '"' && fieldStart_) {
      quote_ = Quote::Open;
      fieldStart_ = false;
      return;
    }
    Append(b);
  }
  void Append(char b) {
    fieldStart_ = false;
    buf_.push_back(b);
    if (buf_.size() >= kFieldBufferBytes) Abort();
  }
  void NextField() {
    buf_.clear();
    fieldStart_ = true;
    quote_ = Quote::None;
  }
  void EndLine() {
    NextField();
    field_ = 0;
    row_ = nullptr;
  }
  void Abort() {
    out_.aborted = true;
    out_.abortLine = line_;
    log_(Printf(Sjis(kStrSlnAborted), line_));
  }
  void Log(int id, const std::string& name) {
    log_(Printf(formats_[id], name.c_str(), kCrLf));
    out_.logged = true;
  }
  bool TooLong(size_t max) {
    if (buf_.size() <= max) return false;
    Abort();
    return true;
  }
  // A value within 1..max is stored, 0 ignored, any other logged.
  void Ranged(int32_t* into, int32_t max, int logId) {
    if (TooLong(kNumberMaxBytes)) return;
    const int32_t v = std::atoi(buf_.c_str());
    if (v >= 1 && v <= max) *into = v;
    else if (v != 0) Log(logId, RowName(*row_));
  }
  void Field() {
    if (field_ == 0) ++line_;  // lines are counted by their first comma
    if (buf_.empty() || buf_[0] == '\0') return;
    if (field_ == 0) return Name();
    if (!row_) return;
    switch (field_) {
      case 1: {
        if (TooLong(kNumberMaxBytes)) return;
        const int32_t v = std::atoi(buf_.c_str());
        if (v < 1) return;
        if (limits_.isRatsLevel && limits_.isRatsLevel(int16_t(v))) row_->ratsLevel = int16_t(v);
        else Log(kStrSlnLogNotRats, RowName(*row_));
        return;
      }
      case 2: return Ranged(&row_->ratsLineNo, limits_.lineRows, kStrSlnLogRatsLine);
      case 3: return Ranged(&row_->routeLineNo, limits_.lineRows, kStrSlnLogRouteLine);
      case 4: return Ranged(&row_->ruleNo, limits_.rules, kStrSlnLogRule);
      case 5:
        if (!TooLong(kLockMaxBytes)) row_->lock = std::atoi(buf_.c_str());
        return;
      case 6:
        if (!TooLong(kColourMaxBytes)) row_->colour = uint16_t(std::atoi(buf_.c_str()));
        row_ = nullptr;
        return;
      default: return;
    }
  }
  void Name() {
    if (buf_[0] == '#') return;
    if (TooLong(kNameMaxBytes)) return;
    const auto at = rows_.find(buf_);
    row_ = at == rows_.end() ? nullptr : at->second;
    if (!row_) Log(kStrSlnLogUnknownNet, buf_);
  }

  const SlnCsvLimits& limits_;
  const SlnCsvLogSink& log_;
  std::unordered_map<std::string_view, SigLinDlgRow*> rows_;
  std::unordered_map<int, std::string> formats_;
  SlnCsvRead out_;
  std::string buf_;
  int field_ = 0;
  bool fieldStart_ = true;
  Quote quote_ = Quote::None;
  int32_t line_ = 0;
  SigLinDlgRow* row_ = nullptr;
};

}  // namespace

SlnCsvRead SLN_CsvRead(SigLinDlgTable* table, const SlnCsvSource& source, const SlnCsvLimits& limits,
                       const SlnCsvLogSink& log) {
  return Reader(table, limits, log).Run(source);
}

SlnCsvRead SLN_CsvRead(SigLinDlgTable* table, std::string_view bytes, const SlnCsvLimits& limits, std::string* log) {
  auto source = [&bytes](char* into, size_t room) {
    const size_t n = std::min(room, bytes.size());
    bytes.copy(into, n);
    bytes.remove_prefix(n);
    return n;
  };
  return SLN_CsvRead(table, source, limits, [log](std::string_view line) { log->append(line); });
}
