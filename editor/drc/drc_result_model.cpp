// The result list of the design rule check without its window: reading the
// report back, the list lines, the done marks and their rewrite, the log and
// the hatching list.
//
// NOTES ON THE DESIGN
// (1) The report read is always the open design's folder + name + ".drc",
//     never a path a design file carries, and it is rewritten only when it
//     has an "@E" section.
// (2) Saving the marks rewrites the report only when a line's "*" differs
//     from its entry's mark, through a temporary file beside it and a rename;
//     every other line keeps its own bytes and line end. No ".bak" file is
//     made or touched. A line is rewritten only when its number is still the
//     entry's (the report may have changed while the dialog was open), and
//     only a whole line (a piece of a line longer than the reader takes is
//     left as it is).
// (3) A line is at most 256 bytes as the reader takes it; a longer one is
//     read as several.
#include "editor/drc/drc_result_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "editor/shell/editor_strings.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"

namespace {

constexpr size_t kLineMax = 256;
constexpr size_t kTextMax = 255;
constexpr size_t kPathMax = 260;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// "！" in Shift-JIS.
bool SectionEnds(const std::string& s) { return StartsWith(s, "--") || StartsWith(s, "\x81\x49"); }

std::string Sjis(int id) { return plat::ToSjis(EDT_LoadString(id)); }

bool UncheckedOnlyState(const bool* set = nullptr) {
  static bool on = false;
  if (set) on = *set;
  return on;
}

bool ReadReport(const std::string& path, std::string* bytes) {
  if (path.empty()) return false;
  return plat::os::ReadWholeFile(plat::ResolveExisting(plat::NativePath(path)), bytes);
}

// Strips the carriage return the reader keeps before a line feed.
std::string Body(const std::string& line) {
  return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

// Parses the section after index i (the "@E" or "@h" line) into list; the
// index of the section's last line (the one that ends it, or the last of the
// file).
size_t ParseSection(const std::vector<std::string>& lines, size_t i, DrcResultList* list) {
  size_t last = i;
  for (size_t k = i + 1; k < lines.size(); ++k) {
    DrcResult_ParseLine(list, lines[k]);
    last = k;
    if (SectionEnds(lines[k])) break;
  }
  return last;
}

}  // namespace

void DrcResult_ParseLine(DrcResultList* list, const std::string& line) {
  DrcResultEntry e;
  int state = 0;
  std::string collected;
  auto store = [&] { e.text = collected.substr(0, kTextMax); };
  const size_t n = line.size();
  for (size_t i = 0; i < n && state != 4; ++i) {
    const char c = line[i];
    switch (state) {
      case 0:
        if (c == ';') {
          store();
          collected.clear();
          state = 3;
        } else {
          collected += c;
          if (c != ' ') state = 1;
        }
        break;
      case 1:
        if (c == ' ') {
          e.lineNo = static_cast<int32_t>(std::strtol(collected.c_str(), nullptr, 10));
          collected.clear();
          state = 2;
        } else if (c == ';') {
          store();
          collected.clear();
          state = 3;
        } else {
          collected += c;
        }
        break;
      case 2:
        // A semicolon ends the text even as the line's last character: the
        // text of a numbered line never holds one.
        if (c == ';') {
          store();
          collected.clear();
          state = 3;
        } else if (i + 1 == n) {
          if (c != '\r' && c != '\n') collected += c;
          store();
          if (!e.text.empty() && e.text.back() == '*') {
            e.done = 1;
            e.text.pop_back();
          }
          state = 4;
        } else {
          collected += c;
        }
        break;
      case 3:
        if (c == ';') {
          const char t = i + 1 < n ? line[i + 1] : '\0';
          e.typeTag = t == 'C' ? kDrcTagCross : t == 'F' ? kDrcTagConnect : t == 'T' ? kDrcTagTBranch : kDrcTagNone;
          if (e.typeTag != kDrcTagNone) ++i;
        } else {
          collected += c;
        }
        break;
    }
  }
  if (state == 3) {
    e.kind = 1;
    size_t at = 0;
    for (int k = 0; k < 4 && at <= collected.size(); ++k) {
      const size_t comma = std::min(collected.find(',', at), collected.size());
      std::string piece = collected.substr(at, comma - at);
      if (const size_t star = piece.find('*'); star != std::string::npos) {
        e.done = 1;
        piece.resize(star);
      }
      e.place[k] = static_cast<int32_t>(std::strtol(piece.c_str(), nullptr, 10));
      at = comma + 1;
    }
  }
  list->entries.push_back(std::move(e));
}

std::vector<std::string> DrcResult_SplitLines(const std::string& bytes, std::vector<std::string>* ends) {
  std::vector<std::string> lines;
  if (ends) ends->clear();
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t lf = bytes.find('\n', at);
    const size_t stop = lf == std::string::npos ? bytes.size() : lf;
    if (stop - at > kLineMax) {
      lines.push_back(bytes.substr(at, kLineMax));
      if (ends) ends->push_back("");
      at += kLineMax;
      continue;
    }
    lines.push_back(bytes.substr(at, stop - at));
    if (ends) ends->push_back(lf == std::string::npos ? "" : "\n");
    at = lf == std::string::npos ? bytes.size() : lf + 1;
  }
  return lines;
}

std::string DrcResult_ListLine(const DrcResultEntry& e) {
  char number[40];
  std::snprintf(number, sizeof number, " %3ld    ", static_cast<long>(e.lineNo));
  return (e.done ? Sjis(EDS_DRCR_DONE_MARK) : std::string(6, ' ')) + number + e.text;
}

std::string DrcResult_DesignFilePath(const char* folder, const char* name, const char* ext) {
  const std::string f = folder ? folder : "";
  const std::string n = name ? name : "";
  if (n.empty()) return "";
  std::string path = f + (plat::SjisEndsWithBackslash(f) ? "" : "\\") + n + ext;
  return path.size() < kPathMax ? path : "";
}

std::string DrcResult_ReportPath() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  if (!env) return "";
  const char* name = ENV_GetPCBfilename(env);
  if (!name || !plat::SjisIsPlainFileName(name)) return "";
  return DrcResult_DesignFilePath(ENV_GetPCBpathname(env), name, ".drc");
}

bool DrcResultModel::UncheckedOnly() { return UncheckedOnlyState(); }

void DrcResultModel::ResetForTest() {
  const bool off = false;
  UncheckedOnlyState(&off);
}

DrcResultStatus DrcResultModel::Open(const std::string& reportPath) {
  path_ = reportPath;
  return Read();
}

DrcResultStatus DrcResultModel::Read() {
  view_ = DrcResultView{};
  highlighted_.clear();
  std::string bytes;
  if (!ReadReport(path_, &bytes)) return DrcResultStatus::kOpenFailed;
  const std::vector<std::string> lines = DrcResult_SplitLines(bytes);
  bool counts = false, floating = false;
  std::string sectionLast;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (StartsWith(l, "@E")) {
      view_.hasList = true;
      view_.list = DrcResultList{};
      i = ParseSection(lines, i, &view_.list);
      sectionLast = i < lines.size() && !view_.list.entries.empty() ? lines[i] : "";
    } else if (StartsWith(l, "@UD")) {
      floating = true;
      for (++i; i < lines.size() && !StartsWith(lines[i], "@UDE"); ++i) view_.infoLines.push_back(" " + lines[i]);
    } else if (StartsWith(l, "@H")) {
      view_.infoLines.push_back(Sjis(EDS_DRCR_BROKEN_LINES));
    } else if (StartsWith(l, "@z1") || StartsWith(l, "@z2") || StartsWith(l, "@z3")) {
      if (l[2] == '1') counts = true;
      if (i + 1 < lines.size()) view_.countLines.push_back(lines[++i]);
    } else if (StartsWith(l, "@h")) {
      int32_t n = 0;
      for (++i; i < lines.size(); ++i) {
        ++n;
        if (StartsWith(lines[i], "@he")) break;
      }
      view_.hatchLines = n;
      view_.infoLines.push_back(Sjis(n > 3 ? EDS_DRCR_HATCH_FOUND : EDS_DRCR_HATCH_NONE));
    }
  }
  if (!counts) {
    view_.countLines.push_back(Sjis(EDS_DRCR_OLD_VERSION));
    view_.countsEnabled = false;
  }
  view_.hatchButton = view_.hatchLines > 3;
  if (!floating) {
    view_.infoLines.push_back(Sjis(EDS_DRCR_NO_FLOATING));
    view_.infoEnabled = view_.hatchLines >= 3;
  } else {
    view_.infoEnabled = true;
  }
  // Both lists sort their lines as the Shift-JIS bytes compare, which puts
  // the count lines in the order of their type tags.
  std::sort(view_.countLines.begin(), view_.countLines.end());
  std::sort(view_.infoLines.begin(), view_.infoLines.end());
  view_.errorLines.clear();
  if (view_.hasList) {
    Relist();
    if (!view_.list.entries.empty()) view_.errorLines.push_back(sectionLast);
  }
  return DrcResultStatus::kOk;
}

void DrcResultModel::Relist() {
  const bool only = UncheckedOnly();
  const int32_t count = view_.list.Count();
  std::vector<std::string> lines;
  int32_t pos = 0;
  view_.doneCount = 0;
  for (int32_t k = 0; k < static_cast<int32_t>(view_.list.entries.size()); ++k) {
    DrcResultEntry& e = view_.list.entries[k];
    e.displayNo = k + 1;
    if (k >= count) {
      e.listPos = 0;
      continue;
    }
    if (e.done) ++view_.doneCount;
    if (only && e.done) {
      e.listPos = 0;
      continue;
    }
    e.listPos = only ? ++pos : k + 1;
    lines.push_back(DrcResult_ListLine(e));
  }
  view_.errorLines = std::move(lines);
}

DrcResultStatus DrcResultModel::SetUncheckedOnly(bool on) {
  UncheckedOnlyState(&on);
  SaveMarks();
  return Read();
}

int DrcResultModel::Toggle(int32_t n) {
  if (n < 1 || n > view_.list.Count()) return -1;
  DrcResultEntry& e = view_.list.entries[n - 1];
  e.done = e.done ? 0 : 1;
  view_.doneCount += e.done ? 1 : -1;
  const int row = UncheckedOnly() ? e.listPos - 1 : n - 1;
  if (row < 0 || row >= static_cast<int>(view_.errorLines.size())) return -1;
  view_.errorLines[row] = DrcResult_ListLine(e);
  return row;
}

std::vector<int> DrcResultModel::ToggleRows(const std::vector<int>& selectedRows) {
  std::vector<int> changed;
  const int32_t count = view_.list.Count();
  for (int row : selectedRows) {
    if (row < 0 || row >= count) continue;
    int32_t n = 0;
    if (UncheckedOnly()) {
      for (int32_t k = 0; k < count; ++k)
        if (view_.list.entries[k].listPos == row + 1) n = k + 1;
    } else {
      n = row + 1;
    }
    if (n > 0 && Toggle(n) >= 0) changed.push_back(row);
  }
  return changed;
}

void DrcResultModel::ChooseCountLine(int index, std::vector<int>* unhighlight, std::vector<int>* highlight) {
  *unhighlight = highlighted_;
  highlight->clear();
  const int32_t t = index + 1;
  const bool only = UncheckedOnly();
  for (int32_t k = 0; k < view_.list.Count(); ++k) {
    const DrcResultEntry& e = view_.list.entries[k];
    if (only && e.done) continue;
    if (e.typeTag == t) highlight->push_back(only ? e.listPos - 1 : k);
  }
  highlighted_ = *highlight;
}

const DrcResultEntry* DrcResultModel::EntryAtRow(int row) const {
  const auto& entries = view_.list.entries;
  if (entries.empty()) return nullptr;
  for (const DrcResultEntry& e : entries)
    if (e.listPos == row + 1) return &e;
  return &entries.back();
}

int DrcResultModel::SaveMarks() {
  if (!view_.hasList || view_.list.Count() == 0) return 1;
  std::string bytes;
  if (!ReadReport(path_, &bytes)) return 0;
  std::vector<std::string> ends;
  const std::vector<std::string> lines = DrcResult_SplitLines(bytes, &ends);
  size_t i = 0;
  while (i < lines.size() && !StartsWith(lines[i], "@E")) ++i;
  if (i == lines.size()) return 0;  // no error section: never rewritten
  std::string out;
  for (size_t k = 0; k <= i; ++k) out += lines[k] + ends[k];
  bool changed = false;
  const int32_t count = view_.list.Count();
  for (int32_t k = 0; k < count && ++i < lines.size(); ++k) {
    const DrcResultEntry& e = view_.list.entries[k];
    const std::string body = Body(lines[i]);
    DrcResultList probe;
    DrcResult_ParseLine(&probe, lines[i]);
    const bool whole = !ends[i].empty() && probe.entries[0].lineNo == e.lineNo;
    const bool starred = !body.empty() && body.back() == '*';
    if (whole && e.done && !starred) {
      out += body + "*\r\n";
      changed = true;
    } else if (whole && !e.done && starred) {
      out += body.substr(0, body.size() - 1) + "\r\n";
      changed = true;
    } else {
      out += lines[i] + ends[i];
    }
  }
  for (++i; i < lines.size(); ++i) out += lines[i] + ends[i];
  if (!changed) return 1;
  return plat::os::ReplaceFileContent(plat::ResolveExisting(plat::NativePath(path_)), out) ? 1 : 0;
}

DrcResultStatus DrcResultModel::LogLines(std::vector<std::string>* out) const {
  std::string bytes;
  if (!ReadReport(path_, &bytes)) return DrcResultStatus::kOpenFailed;
  const std::vector<std::string> lines = DrcResult_SplitLines(bytes);
  const char* skipTo = nullptr;
  for (const std::string& l : lines) {
    if (skipTo) {
      if (!StartsWith(l, skipTo)) continue;
      skipTo = nullptr;
    } else if (StartsWith(l, "@E")) {
      skipTo = "@P";
      continue;
    } else if (StartsWith(l, "@h")) {
      skipTo = "@he";
      continue;
    }
    out->push_back(l);
  }
  return DrcResultStatus::kOk;
}

DrcResultStatus DrcResultModel::HatchList(const std::string& reportPath, DrcResultList* list,
                                          std::vector<std::string>* out) {
  std::string bytes;
  if (!ReadReport(reportPath, &bytes)) return DrcResultStatus::kOpenFailed;
  const std::vector<std::string> lines = DrcResult_SplitLines(bytes);
  size_t i = 0;
  while (i < lines.size() && !StartsWith(lines[i], "@h")) ++i;
  if (i == lines.size()) return DrcResultStatus::kOk;
  const size_t last = ParseSection(lines, i, list);
  for (int32_t k = 0; k < list->Count(); ++k) {
    DrcResultEntry& e = list->entries[k];
    e.displayNo = e.listPos = k + 1;
    out->push_back(DrcResult_ListLine(e));
  }
  if (!list->entries.empty()) {
    list->entries.back().displayNo = list->Count() + 1;
    out->push_back(lines[last]);
  }
  return DrcResultStatus::kOk;
}
