// The rule table editor's window (template 157) with its three pages
// (templates 150, 151, 152) in the tab control 1241. Every edit box opens the
// keyboard box instead of taking typed text; the model does the rest.
#pragma once
#include <QEvent>

#include "dialogs/options/rule_table_model.h"
#include "dialogs/tables/table_editor_dialog.h"

class QTabWidget;

namespace zev {

// A page of the editor: a child of the tab control. Enter and Escape inside
// it do nothing.
class RulePage : public TemplateDialog {
 public:
  RulePage(int page, QWidget* parent);
  int Page() const { return page_; }
  void accept() override {}
  void reject() override {}

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  int page_;
};

class RuleTableDialog : public TableEditorDialog {
 public:
  // first: the rule shown first (1-based).
  RuleTableDialog(RuleTableModel& model, int first);

  RulePage* PageWidget(int page) const { return pages_[page]; }
  QTabWidget* Tabs() const { return tabs_; }
  // Shows the model again (after every change).
  void Refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The focus on "登録", or on Cancel under the limit.
  void showEvent(QShowEvent* event) override;

 private:
  void BuildSpin();
  void Connect();
  // Focus on an edit box: the keyboard box for its field.
  void Enter(QWidget* edit);
  void SetEditText(QWidget* w, const std::string& text);

  RuleTableModel& model_;
  QTabWidget* tabs_ = nullptr;
  RulePage* pages_[3] = {};
};

// Runs the editor modally on the context; kModalOk when it ended with OK. The
// level row editor opens it on its own context with the level's rule first.
int RunRuleTableDialog(DDMContext* ctx, int limitLevel, int firstRule);

}  // namespace zev
