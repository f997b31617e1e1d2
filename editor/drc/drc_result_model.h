// The result list of the design rule check without its window: the report
// read back into entries, the lines of the dialog's lists, the done marks
// and their rewrite into the report, the log and the hatching list.
//
// Texts are the report's Shift-JIS bytes; the window converts them for the
// screen. The report is always the open design's folder + name + ".drc".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One numbered line of a section.
struct DrcResultEntry {
  int32_t displayNo = 0;  // 1-based, list order
  int32_t lineNo = 0;     // the number at the start of the line
  int16_t kind = 2;       // 1 with a place, 2 without
  int16_t done = 0;       // 1 marked as done
  std::string text;       // between the number and the semicolon, at most 255 bytes
  int32_t place[4] = {};  // left x, upper y, right x, lower y
  int32_t listPos = 0;    // 1-based line of the list box, 0 while hidden
  int32_t typeTag = 0;    // 0 none, 1 T-branch, 2 cross, 3 connection failure
};

// Type tags, which are also the count lines' positions + 1 in their sorted list.
enum : int32_t { kDrcTagNone = 0, kDrcTagTBranch = 1, kDrcTagCross = 2, kDrcTagConnect = 3 };

// The entries of a section: every parsed line has one, the last (the end
// banner or the maximum-reached line) is not counted.
struct DrcResultList {
  std::vector<DrcResultEntry> entries;
  int32_t Count() const { return entries.empty() ? 0 : static_cast<int32_t>(entries.size()) - 1; }
};

// Parses one report line (without its line feed) into a new entry at the end.
void DrcResult_ParseLine(DrcResultList* list, const std::string& line);

// The report's lines as the result list reads them: at most 256 bytes each or
// up to a line feed, which is dropped. 'ends' (when given) receives each
// line's own line end in the file ("\n", "\r\n" kept apart from the text's
// last CR, or "" for a piece of a longer line and an unended last line).
std::vector<std::string> DrcResult_SplitLines(const std::string& bytes, std::vector<std::string>* ends = nullptr);

// The list line of an entry: its mark ("  ○  " or six blanks) and
// " %3ld    %s" with its line number and text (Shift-JIS).
std::string DrcResult_ListLine(const DrcResultEntry& e);

// folder + name + ext as the check names its files: a backslash added unless
// the Shift-JIS folder ends in one; "" without a name or when the path does
// not fit 260 bytes (it is never cut).
std::string DrcResult_DesignFilePath(const char* folder, const char* name, const char* ext);

// The report of the open design: its folder (a backslash added unless the
// Shift-JIS text ends in one) + its name + ".drc", stored form; "" when the
// design has no name or the path does not fit 260 bytes.
std::string DrcResult_ReportPath();

enum class DrcResultStatus { kOk, kOpenFailed };

// Dialog 255 as its lists show it.
struct DrcResultView {
  DrcResultList list;
  bool hasList = false;                 // the report has an "@E" section
  std::vector<std::string> errorLines;  // list 1617: entries, then the section's last line
  std::vector<std::string> infoLines;   // list 1709 (sorted by the window)
  bool infoEnabled = false;
  std::vector<std::string> countLines;  // list 1710, sorted
  bool countsEnabled = true;
  int32_t hatchLines = 0;  // lines after "@h" up to and including "@he"
  bool hatchButton = false;
  int32_t doneCount = 0;
};

// Dialog 255's state between openings (the "未チェックのみ表示" switch starts
// off at each start of the program) and while it is open.
class DrcResultModel {
 public:
  // Reads the report at the stored path; the view is rebuilt.
  DrcResultStatus Open(const std::string& reportPath);
  const DrcResultView& View() const { return view_; }
  const std::string& ReportPath() const { return path_; }

  static bool UncheckedOnly();
  // Switch 1731: keeps the state, saves the marks and lists the section again.
  DrcResultStatus SetUncheckedOnly(bool on);

  // Button 1620 for the selected list lines: the rows whose text changed.
  std::vector<int> ToggleRows(const std::vector<int>& selectedRows);
  // Flips entry n (display number); the list row that shows it, or -1.
  int Toggle(int32_t n);

  // Choosing count line 'index' of list 1710: the rows to unhighlight (the
  // previous choice) and to highlight, in list order.
  void ChooseCountLine(int index, std::vector<int>* unhighlight, std::vector<int>* highlight);

  // The entry a double-click on the row shows (the last, uncounted entry when
  // no entry has that row); null without entries.
  const DrcResultEntry* EntryAtRow(int row) const;

  // Writes the done marks into the report (see the source's notes). 1 done
  // or nothing to do; 0 when the report cannot be read or replaced.
  int SaveMarks();

  // The run log: every line but the error and hatching sections' insides.
  DrcResultStatus LogLines(std::vector<std::string>* out) const;

  // The hatching list (dialog 314): entries after the "@h" line, their list
  // lines and the section's last line.
  static DrcResultStatus HatchList(const std::string& reportPath, DrcResultList* list, std::vector<std::string>* lines);

  // Program start: the switch off and nothing chosen (tests).
  static void ResetForTest();

 private:
  DrcResultStatus Read();
  void Relist();

  std::string path_;
  DrcResultView view_;
  std::vector<int> highlighted_;
};
