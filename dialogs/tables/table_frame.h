// What every table editor shares, without its window.
//
// The export sequence: limit level, DDM_Open, the announcement of the dialog to
// the member client, the modal run, the closing announcement, DDM_Close; 1 only
// when the run ended with OK. A carried editor (below) reports its changes to
// the other designers before the data lock goes. A context that cannot be opened shows 2110 with
// "DDM_Open" and announces nothing.
//
// TableEditorState is what a list-style table editor's model keeps besides its
// copies: the context, the limit level and the modified flag, with the rules of
// the limit marking, of Cancel (question 2002 once something changed) and of OK
// (2110 with the update function's name when the write fails; the dialog still
// ends with OK).
#pragma once
#include <functional>
#include <utility>
#include <string>

struct DDMContext;
struct WpsHeader;

namespace zev {

inline constexpr int kLimitLevelLimited = 1;
inline constexpr const char* kLimitCaptionSuffix = " : 操作制限中";
// Modal results as the dialogs end.
inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;

struct TableEditorSteps {
  int dialogId = 0;
  // The editor writes only tables the other designers take from it (see
  // core/concurrent/table_changes.h): with others joined it stays editable
  // unless another designer's table editor is open, holds the tables at the
  // others while it runs and reports what it changed before the data lock
  // goes.
  bool carried = false;
  // Before the announcement, on the open context: false ends the export with 0
  // (the step has shown its own message); the context is then closed.
  std::function<bool(DDMContext* ctx)> prepare;
  // The modal run on (ctx, limit level): the modal result (kModalOk for OK).
  std::function<int(DDMContext* ctx, int limitLevel)> run;
  // After the closing announcement and before DDM_Close, with the export's
  // result (1 OK, 0 otherwise).
  std::function<void(DDMContext* ctx, int result)> finish;
};

// The common sequence of a table-editor export on the work file.
int RunTableEditor(WpsHeader* wps, const TableEditorSteps& steps);

// The caption a dialog shows under the limit level (the suffix appended).
std::string LimitedCaption(const std::string& caption, int limitLevel);

class TableEditorState {
 public:
  TableEditorState(DDMContext* ctx, int limitLevel) : ctx_(ctx), limitLevel_(limitLevel) {}
  DDMContext* Context() const { return ctx_; }
  int LimitLevel() const { return limitLevel_; }
  // Read-only while other designers may change the same tables.
  bool Limited() const { return limitLevel_ == kLimitLevelLimited; }
  bool Modified() const { return modified_; }
  // Every change the user makes marks the table; repairs at opening do not.
  void MarkModified() { modified_ = true; }
  // Cancel: true when the dialog may end (nothing changed, or Yes to 2002).
  bool ConfirmCancel() const;
  // A marked table whose copies still hold what was opened (changes undone
  // by hand) asks nothing at Cancel either, when the editor gives this test.
  void SetUnchangedTest(std::function<bool()> unchanged) { unchanged_ = std::move(unchanged); }
  // OK: the result of the copy's write; 0 shows 2110 with updateName.
  static int ReportWrite(int written, const char* updateName);

 private:
  DDMContext* ctx_;
  int limitLevel_;
  bool modified_ = false;
  std::function<bool()> unchanged_;
};

}  // namespace zev
