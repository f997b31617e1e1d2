// The net-name selection dialog over Qt.
#include "editor/common/net_name_dialog.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/shell/editor_strings.h"
#include "platform/sjis.h"

namespace {

// While this holds a function, NetNameDlg_Run returns its result directly and builds no dialog.
NetNameDlgRunner g_runner;

QString Text(int id) { return QString::fromUtf8(EDT_LoadString(id)); }

// The control number becomes the object name, which the filter handler turns back into an int and
// the Cancel lookup searches for. Auto-default is off so that Enter stays with OK, the one button
// made default.
QPushButton* Button(QWidget* parent, int id, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::number(id));
  b->setAutoDefault(false);
  return b;
}

// Shows the model's rows and passes each action back to it. A row of the list box is an index into
// the model's shown names, so the box must be refilled whenever the filter changes them.
class NetNameDialog : public QDialog {
 public:
  NetNameDialog(QWidget* owner, NetNameList* list) : QDialog(owner), model_(list) {
    setObjectName(QString::number(kNetNameDlgId));
    setWindowTitle(Text(EDS_NETNAME_DLG_TITLE));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(Text(EDS_NETNAME_DLG_GROUP), this);
    auto* grid = new QGridLayout(group);
    for (int id = kNetNameFilterA; id <= kNetNameFilterZ; ++id) {
      // Nine letters to a row: A (k = 0) lands at row 0, column 0, J (k = 9) at row 1, column 0,
      // and Z (k = 25) at row 2, column 7, which leaves row 3 for the other four.
      const int k = id - kNetNameFilterA;
      grid->addWidget(Button(group, id, QString(QChar('A' + k))), k / 9, k % 9);
    }
    const int others[][2] = {{kNetNameFilterDigits, EDS_NETNAME_DLG_DIGITS},
                             {kNetNameFilterSymbols, EDS_NETNAME_DLG_SYMBOLS},
                             {kNetNameFilterAllSorted, EDS_NETNAME_DLG_ALL},
                             {kNetNameFilterAllInOrder, EDS_NETNAME_DLG_IN_ORDER}};
    for (int i = 0; i < 4; ++i) grid->addWidget(Button(group, others[i][0], Text(others[i][1])), 3, i * 2, 1, 2);
    // Only the group's children are searched, so OK and Cancel, children of the dialog itself,
    // never reach OnFilter.
    for (QPushButton* b : group->findChildren<QPushButton*>())
      connect(b, &QPushButton::clicked, this, [this, b] { OnFilter(b->objectName().toInt()); });
    layout->addWidget(group);
    list_ = new QListWidget(this);
    list_->setObjectName(QString::number(kNetNameDlgList));
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = Button(this, kNetNameDlgOk, Text(EDS_LIST_OK));
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(Button(this, kNetNameDlgCancel, Text(EDS_NETNAME_DLG_CANCEL)));
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(findChild<QPushButton*>(QString::number(kNetNameDlgCancel)), &QPushButton::clicked, this, [this] {
      // The model learns of clicks in the list only here and in OnOk, so the row is handed over
      // before Cancel remembers it.
      model_.Select(list_->currentRow());
      model_.Cancel();
      done(0);
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnOk(); });
    FillRows();
  }

 private:
  void FillRows() {
    list_->clear();
    // The conversion is for display only; OK copies the original Shift-JIS bytes by row number.
    for (const NetName65& e : model_.Rows()) list_->addItem(QString::fromUtf8(plat::FromSjis(e.data()).c_str()));
    // After a filter this is -1, which leaves no row current.
    list_->setCurrentRow(model_.Selected());
  }
  void OnFilter(int id) {
    model_.Filter(id);
    FillRows();
  }
  void OnOk() {
    model_.Select(list_->currentRow());
    if (!model_.Ok()) {
      plat::MessageBox(this, EDT_LoadString(EDS_NETNAME_DLG_NONE), EDT_LoadString(EDS_NETNAME_DLG_TITLE),
                       plat::MB_OK | plat::MB_ICONERROR);
      // Returning without done() keeps the dialog open for another choice.
      return;
    }
    done(1);
  }

  NetNameDlgModel model_;
  QListWidget* list_ = nullptr;
};

}  // namespace

void NetNameDlg_SetRunner(NetNameDlgRunner runner) { g_runner = std::move(runner); }

int NetNameDlg_Run(plat::Hwnd owner, NetNameList* list) {
  if (g_runner) return g_runner(list);
  NetNameDialog d(static_cast<QWidget*>(owner), list);
  return d.exec() == 1 ? 1 : 0;
}
