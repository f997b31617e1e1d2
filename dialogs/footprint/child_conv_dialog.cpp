// The via-number conversion wizard's windows and its export.
#include "dialogs/footprint/child_conv_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/system_table.h"
#include "dialogs/footprint/footprint_dialogs.h"
#include "dialogs/label_text_widget.h"
#include "dialogs/tables/level_row_dialog.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

// Runs a modal two-page wizard: the first page picks part files, the second edits the via
// conversion rows and starts the conversion. The widgets hold no state of their own: handlers pass
// input to the model, and ShowPage1 or ShowRows then redraws the page from it. While they redraw,
// showing_ keeps the lists' selection signals from being taken for user input. Step makes all page
// changes and closes the dialog, and DLG_ChildConv sets up the model and runs the whole on the UI
// thread.
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// The cast is unchecked, so the id must belong to a push button of that page. On both pages 1 is
// the button that goes on and 2 the one that goes back or cancels.
QPushButton* ButtonOf(TemplateDialog* d, int id) { return static_cast<QPushButton*>(d->Control(id)); }

}  // namespace

// Qt::Widget embeds the page in the host instead of opening it as a window of its own.
ChildConvPage::ChildConvPage(const DlgTemplate& tmpl, QWidget* host) : TemplateDialog(tmpl, host, Qt::Widget) {}

// The window flags ask for a title bar without a close button, so the way out is through the
// pages' own buttons.
ChildConvDialog::ChildConvDialog(ChildConvModel& model, QWidget* parent)
    : TemplateDialog(kChildConvHostTemplate, parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      model_(model) {
  page1_ = new ChildConvPage(kChildConvPage1Template, this);
  page2_ = new ChildConvPage(kChildConvPage2Template, this);
  // Both pages cover the same area, so Step must hide one before it shows the other.
  for (ChildConvPage* p : {page1_, page2_}) {
    p->setFixedSize(size());
    p->move(0, 0);
  }

  // Page one.
  parts_ = static_cast<QListWidget*>(page1_->Control(kCcParts));
  parts_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QPushButton* next = ButtonOf(page1_, 1);
  // Sends the whole selection by row position: rows 0 and 2 of three give true, false, true.
  // Without the guard, refilling the list would overwrite the model's choice with a half-built
  // one.
  connect(parts_, &QListWidget::itemSelectionChanged, this, [this] {
    if (showing_) return;
    std::vector<bool> chosen(parts_->count(), false);
    for (int i = 0; i < parts_->count(); ++i) chosen[i] = parts_->item(i)->isSelected();
    model_.SetChosen(chosen);
  });
  connect(ButtonOf(page1_, kCcBrowse), &QPushButton::clicked, this, [this, next] {
    next->setFocus();
    if (model_.Browse()) ShowPage1();
  });
  auto* filter = static_cast<QLineEdit*>(page1_->Control(kCcFilter));
  filter->setReadOnly(true);
  // The field is read-only and reaching it opens the question instead. A new filter changes just
  // this text; the list follows when the apply button calls FillList.
  OnFocusIn(filter, next, [this, filter] {
    if (model_.AskFilter(this)) filter->setText(Q(model_.Filter()));
  });
  connect(ButtonOf(page1_, kCcApplyFilter), &QPushButton::clicked, this, [this, next] {
    next->setFocus();
    model_.FillList();
    ShowPage1();
  });
  connect(ButtonOf(page1_, kCcSortName), &QPushButton::clicked, this, [this, next] {
    next->setFocus();
    model_.SortByName();
    ShowPage1();
  });
  connect(ButtonOf(page1_, kCcSortDate), &QPushButton::clicked, this, [this, next] {
    next->setFocus();
    model_.SortByDate();
    ShowPage1();
  });
  for (auto [id, mode] : {std::pair{kCcShowAll, kShowAll}, {kCcShowOld, kShowOld}, {kCcShowEdited, kShowEdited}}) {
    // The mode is copied into m because a structured binding cannot be captured by name before
    // C++20.
    connect(static_cast<QRadioButton*>(page1_->Control(id)), &QRadioButton::clicked, this, [this, m = mode] {
      model_.SetShow(m);
      ShowPage1();
    });
  }
  // setChecked does not emit clicked, so SetShow is not called here and the model must already
  // start out showing all.
  static_cast<QRadioButton*>(page1_->Control(kCcShowAll))->setChecked(true);
  connect(next, &QPushButton::clicked, page1_, &ChildConvPage::accept);
  connect(ButtonOf(page1_, 2), &QPushButton::clicked, page1_, &ChildConvPage::reject);
  // When Next gives false the wizard stays on page one.
  page1_->onOk = [this] {
    if (model_.Next()) Step(1, 1);
  };
  page1_->onCancel = [this] { Step(1, -1); };

  // Page two.
  rows_ = static_cast<QListWidget*>(page2_->Control(kCcRows));
  rows_->setSelectionMode(QAbstractItemView::SingleSelection);
  rows_->setFont(FontOf("ＭＳ ゴシック", 9));  // a fixed face, so the columns line up
  static_cast<QListWidget*>(page2_->Control(kCcNames))->setSelectionMode(QAbstractItemView::NoSelection);
  // These labels share the object name -1, so they can only be told apart by their text. A label
  // whose text differs from the string table keeps its alignment.
  for (int id : {kStrCcHeadVia, kStrCcHeadDefVia, kStrCcHeadCount}) {
    for (QLabel* l : page2_->findChildren<QLabel*>(QString::number(-1), Qt::FindDirectChildrenOnly))
      if (l->text() == QString::fromUtf8(ZevLoadString(id))) l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }
  QPushButton* execute = ButtonOf(page2_, 1);
  // ShowRows sets the current row itself, which would call this handler again without the guard.
  connect(rows_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (showing_) return;
    model_.SelectRow(row);
    ShowRows();
  });
  connect(ButtonOf(page2_, kCcRowUp), &QPushButton::clicked, this, [this] {
    model_.RowUp();
    ShowRows();
  });
  connect(ButtonOf(page2_, kCcRowDown), &QPushButton::clicked, this, [this] {
    // With nothing selected (-1) the first press picks row 0 rather than moving on from a row that
    // does not exist.
    if (model_.Selected() < 0) model_.SelectRow(0);
    else model_.RowDown();
    ShowRows();
  });
  auto* via = static_cast<QLineEdit*>(page2_->Control(kCcViaNo));
  auto* def = static_cast<QLineEdit*>(page2_->Control(kCcDefVia));
  via->setReadOnly(true);
  def->setReadOnly(true);
  OnFocusIn(via, execute, [this] {
    if (model_.AskViaNo(this)) ShowRows();
  });
  OnFocusIn(def, execute, [this] {
    if (model_.AskDefVia(this)) ShowRows();
  });
  // Makes a handler that runs one model operation and redraws. The inner lambda copies op, so it
  // stays valid after the constructor returns.
  auto row = [this](void (ChildConvModel::*op)()) {
    return [this, op] {
      (model_.*op)();
      ShowRows();
    };
  };
  connect(ButtonOf(page2_, kCcApplyRow), &QPushButton::clicked, this, row(&ChildConvModel::ApplyRow));
  connect(ButtonOf(page2_, kCcAddRow), &QPushButton::clicked, this, row(&ChildConvModel::AddRow));
  connect(ButtonOf(page2_, kCcRowMinus1), &QPushButton::clicked, this, row(&ChildConvModel::RowToMinus1));
  auto* table = static_cast<QLineEdit*>(page2_->Control(kCcTablePath));
  // textEdited fires for typing but not for setText, so the path ShowRows writes does not come
  // back as an edit. An empty field is stored as empty, without path conversion.
  connect(table, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.SetTablePath(text.isEmpty() ? std::string() : plat::WindowsPath(text.toStdString()));
  });
  connect(ButtonOf(page2_, kCcChooseTable), &QPushButton::clicked, this, [this, execute] {
    execute->setFocus();
    if (model_.ChooseTable()) ShowRows();
  });
  connect(ButtonOf(page2_, kCcLoadTable), &QPushButton::clicked, this, [this] {
    model_.LoadTable();
    ShowRows();
  });
  connect(ButtonOf(page2_, kCcSaveTable), &QPushButton::clicked, this, [this] { model_.SaveTable(); });
  connect(execute, &QPushButton::clicked, page2_, &ChildConvPage::accept);
  connect(ButtonOf(page2_, 2), &QPushButton::clicked, page2_, &ChildConvPage::reject);
  // A refusal by CanExecute keeps page two open with its rows.
  page2_->onOk = [this] {
    if (model_.CanExecute()) Step(2, 1);
  };
  page2_->onCancel = [this] { Step(2, -1); };

  // Opens page one by reusing the step back from page two. It has to follow the setup above, since
  // it fills the page's controls.
  Step(2, -1);
}

// The page is the one being left, and the direction is 1 for onward or -1 for back. Leaving page
// one backwards cancels the wizard; leaving page two onward executes and accepts.
void ChildConvDialog::Step(int page, int direction) {
  if (page == 2 && direction < 0) {
    setWindowTitle(QString::fromUtf8(ZevLoadString(kStrCcCaption1)));
    page2_->hide();
    ShowPage1();
    page1_->show();
    page1_->Control(1)->setFocus();
  } else if (page == 1 && direction > 0) {
    setWindowTitle(QString::fromUtf8(ZevLoadString(kStrCcCaption2)));
    page1_->hide();
    ShowRows();
    page2_->show();
  } else if (page == 1) {
    done(QDialog::Rejected);
  } else {
    // Qt stacks override cursors, so each set needs its restore or the wait cursor stays on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_.Execute();
    QApplication::restoreOverrideCursor();
    done(QDialog::Accepted);
  }
}

void ChildConvDialog::ShowPage1() {
  // This is a plain flag, not a counter: if ShowPage1 and ShowRows called each other, the inner
  // one would lift the guard too early.
  showing_ = true;
  SetElidedText(static_cast<QLabel*>(page1_->Control(kCcFolder)), Q(plat::DisplayPath(model_.Folder())));
  static_cast<QLineEdit*>(page1_->Control(kCcFilter))->setText(Q(model_.Filter()));
  parts_->clear();
  for (size_t i = 0; i < model_.Parts().size(); ++i) {
    const ChildPartEntry& e = model_.Parts()[i];
    // Passing parts_ inserts the item at once, which setSelected below depends on.
    auto* item = new QListWidgetItem(Q(plat::FromSjis(e.name)) + "\t" + Q(e.date), parts_);
    item->setData(Qt::UserRole, Q(ChildConvModel::PartLine(e)));
    // Chosen is read by the same index as Parts, so the model must keep both equally long.
    item->setSelected(model_.Chosen()[i]);
  }
  showing_ = false;
}

void ChildConvDialog::ShowRows() {
  showing_ = true;
  QStringList lines;
  for (const ChildConvRow& r : model_.Rows()) lines << Q(ChildConvModel::RowText(r));
  QStringList shown;
  for (int i = 0; i < rows_->count(); ++i) shown << rows_->item(i)->text();
  // The list is rebuilt only when a text changed. A mere change of selection thus does not delete
  // the items from inside their own signal handler.
  if (shown != lines) {
    rows_->clear();
    rows_->addItems(lines);
  }
  rows_->setCurrentRow(model_.Selected());
  // Row -1 means no current row; the highlight is cleared as well.
  if (model_.Selected() < 0) rows_->clearSelection();
  auto* names = static_cast<QListWidget*>(page2_->Control(kCcNames));
  names->clear();
  for (const std::string& n : model_.Names()) names->addItem(Q(plat::FromSjis(n)));
  static_cast<QLineEdit*>(page2_->Control(kCcViaNo))->setText(Q(model_.ViaText()));
  static_cast<QLineEdit*>(page2_->Control(kCcDefVia))->setText(Q(model_.DefViaText()));
  auto* table = static_cast<QLineEdit*>(page2_->Control(kCcTablePath));
  const QString path = model_.TablePath().empty() ? QString() : Q(plat::DisplayPath(model_.TablePath()));
  // setText moves the cursor to the end, so an unchanged path is left alone.
  if (table->text() != path) table->setText(path);
  showing_ = false;
}

}  // namespace zev

// Returns 1 whether the wizard was executed, cancelled or not shown at all.
int DLG_ChildConv(DDMContext* dc) {
  plat::CallOnUiThread([&] {
    // Widgets need a QApplication; with none, or just a QCoreApplication, the cast gives null and
    // nothing is opened.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const EnvPathFile* plb = ENV_GetPLBpathfile(ENV_Of(dc));
    // Without a path entry the wizard starts with an empty folder.
    zev::ChildConvModel model(plb ? plb->folder : "", SYS_GetTblMax(dc, 0x2070), SYS_GetTblMax(dc, 0x2060));
    zev::ChildConvDialog dlg(model, QApplication::activeWindow());
    dlg.exec();
  });
  return 1;
}
