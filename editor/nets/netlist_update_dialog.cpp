// The netlist update dialogs over Qt; the work is in netlist_update.h.
#include "editor/nets/netlist_update_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <string>

#include "editor/nets/click_box_widget.h"
#include "editor/nets/netlist_update.h"
#include "editor/parts/text_report_dialog.h"
#include "keyin/quillet.h"

namespace {

using text_report_dialog::Q;

// The object name is the control id in decimal, so kNluOk gives "1". Auto-default is turned off
// because a push button inside a QDialog otherwise has it on, and Enter could then press OK or
// Cancel.
QPushButton* Button(QWidget* parent, int id, const char* text) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QString::number(id));
  b->setAutoDefault(false);
  return b;
}

// Confirmation step between comparing and changing the design: the lists are filled once in the
// constructor, and only OK goes on to NetListUpdate_Apply. Cancel ends the dialog without that
// call.
class ResultDialog : public QDialog {
 public:
  ResultDialog(QWidget* owner, DDMContext* ctx, plat::Hwnd view, NetListUpdateParam* p) : QDialog(owner) {
    setWindowTitle(QStringLiteral("ネットリスト更新"));
    const NetListUpdateResult r = NetListUpdate_Result(*p);
    auto* grid = new QGridLayout(this);
    // Builds one column, the list above its count label. It captures the local grid by reference,
    // so it may only be called while the constructor runs.
    auto list = [&](int column, const char* title, int id, int countId, const std::vector<std::string>& rows,
                    const std::string& count) {
      auto* group = new QGroupBox(QString::fromUtf8(title), this);
      auto* box = new QGridLayout(group);
      auto* l = new QListWidget(group);
      // Ids are unique only within one dialog: kNlrDeleted and kNluErrorLog are both 1631. As this
      // dialog becomes a child of its owner, a recursive search by name from the update dialog can
      // meet both.
      l->setObjectName(QString::number(id));
      for (const std::string& row : rows) l->addItem(Q(row));
      auto* c = new QLabel(QString::fromStdString(count), group);
      c->setObjectName(QString::number(countId));
      box->addWidget(l, 0, 0);
      box->addWidget(c, 1, 0);
      grid->addWidget(group, 0, column);
    };
    list(0, "削除", kNlrDeleted, kNlrDeletedCount, r.deleted, r.deletedCount);
    list(1, "追加", kNlrAdded, kNlrAddedCount, r.added, r.addedCount);
    auto* ok = Button(this, kNluOk, "OK");
    auto* cancel = Button(this, kNluCancel, "ｷｬﾝｾﾙ");
    grid->addWidget(ok, 1, 0);
    grid->addWidget(cancel, 1, 1);
    // The edits are applied before accept(), so exec() reports Accepted only after
    // NetListUpdate_Apply has returned, and this dialog is still open to own its messages.
    connect(ok, &QPushButton::clicked, this, [this, ctx, view, p] {
      NetListUpdate_Apply(ctx, this, view, p);
      accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  }
};

class UpdateDialog : public QDialog {
 public:
  // NetListUpdate_Open runs in the initializer list because it sets the opening values in p and
  // supplies the lists from which the combo boxes are filled below.
  UpdateDialog(QWidget* owner, DDMContext* ctx, plat::Hwnd view, NetListUpdateParam* p)
      : QDialog(owner), ctx_(ctx), view_(view), p_(p), lists_(NetListUpdate_Open(ctx, p)) {
    setWindowTitle(QStringLiteral("ﾈｯﾄﾘｽﾄ更新"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("更新するネットリスト名"), this), 0, 0, 1, 2);
    input_ = new ClickBox(this, kNluInput, [this] { Type(true); });
    input_->setMinimumWidth(360);
    grid->addWidget(input_, 1, 0);
    auto* inputBrowse = Button(this, kNluInputBrowse, "…");
    grid->addWidget(inputBrowse, 1, 1);
    // The returned flag is not needed here, since the error log name follows the edit log and not
    // the netlist; refreshing after a cancelled choice just shows the same path again.
    connect(inputBrowse, &QPushButton::clicked, this, [this] {
      NetListUpdate_FileDialog(this, 1, p_->inputFolder, p_->inputName);
      Show();
    });

    auto* logGroup = new QGroupBox(QStringLiteral("ログファイル名"), this);
    auto* logGrid = new QGridLayout(logGroup);
    log_ = new ClickBox(logGroup, kNluLog, [this] { Type(false); });
    logGrid->addWidget(log_, 0, 0);
    auto* logBrowse = Button(logGroup, kNluLogBrowse, "…");
    logGrid->addWidget(logBrowse, 0, 1);
    connect(logBrowse, &QPushButton::clicked, this, [this] {
      // The error log name is derived again only when a file was chosen: BOARD.LOG as the edit log
      // gives BOARD.NCL.
      if (NetListUpdate_FileDialog(this, 2, p_->names.logFolder, p_->names.logName)) NetListUpdate_DeriveErrorLog(p_);
      Show();
    });
    append_ = new QCheckBox(QStringLiteral("追加"), logGroup);
    append_->setObjectName(QString::number(kNluAppend));
    logGrid->addWidget(append_, 0, 2);
    // toggled also fires when Show() changes the box through setChecked. That is harmless, because
    // Show() checks it only for append == 1 and the same 1 is written back.
    connect(append_, &QCheckBox::toggled, this, [this](bool on) { p_->append = on ? 1 : 0; });
    grid->addWidget(logGroup, 2, 0, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("エラーログファイル名"), this), 3, 0, 1, 2);
    errorLog_ = new QLineEdit(this);
    errorLog_->setObjectName(QString::number(kNluErrorLog));
    errorLog_->setReadOnly(true);
    grid->addWidget(errorLog_, 4, 0, 1, 2);

    auto* rats = new QGroupBox(QStringLiteral("ラッツ発生"), this);
    auto* ratsGrid = new QGridLayout(rats);
    ratsGrid->addWidget(new QLabel(QStringLiteral("レベル番号"), rats), 0, 0);
    ratsGrid->addWidget(new QLabel(QStringLiteral("ライン番号"), rats), 0, 1);
    level_ = new QComboBox(rats);
    level_->setObjectName(QString::number(kNluLevel));
    // Items are added in the order of lists_, so a combo index is also the index into the vector.
    // Sorting or filtering the combo alone would make NetListUpdate_ChooseLevel pick the wrong
    // entry.
    for (const NetListUpdateItem& item : lists_.levels) level_->addItem(Q(item.text));
    line_ = new QComboBox(rats);
    line_->setObjectName(QString::number(kNluLine));
    for (const NetListUpdateItem& item : lists_.lines) line_->addItem(Q(item.text));
    ratsGrid->addWidget(level_, 1, 0);
    ratsGrid->addWidget(line_, 1, 1);
    // activated reports only the user's choices, unlike currentIndexChanged, so setCurrentIndex in
    // Show() does not write back into the parameters.
    connect(level_, &QComboBox::activated, this, [this](int i) { NetListUpdate_ChooseLevel(lists_, p_, i); });
    connect(line_, &QComboBox::activated, this, [this](int i) { NetListUpdate_ChooseLine(lists_, p_, i); });
    grid->addWidget(rats, 5, 0, 1, 2);
    // Kept as a local because Show() does not refresh it: it starts unchecked, matching the off
    // state set on opening, and from then on only the toggled handler carries its state to p_.
    auto* toRats = new QCheckBox(QStringLiteral("　変更のあるネットの\n　配線は全てラッツに戻す"), this);
    toRats->setObjectName(QString::number(kNluRoutesToRats));
    grid->addWidget(toRats, 6, 0, 1, 2);
    connect(toRats, &QCheckBox::toggled, this, [this](bool on) { p_->routesToRats = on ? 1 : 0; });

    grid->addWidget(new QLabel(QStringLiteral("ログファイルの例：\nDELNET: N1\nADDTRM: N2[U1-1,U2-3]\n\n"
                                              "・部品の変更は事前に処理してください\n"
                                              "・不要になるパターンは削除します\n"
                                              "・追加されたネットはラッツネストになります\n"
                                              "・既配線を残したい場合は、事前にダイレクト編集で処理をしておきます"),
                               this),
                    0, 2, 7, 1);
    auto* ok = Button(this, kNluOk, "OK");
    auto* cancel = Button(this, kNluCancel, "ｷｬﾝｾﾙ");
    grid->addWidget(ok, 7, 0);
    grid->addWidget(cancel, 7, 1);
    // The result dialog runs inside NetListUpdate_Run, while the collected edits still exist; they
    // are freed before the run returns. The outcome is not used, and this dialog stays open for
    // another run.
    connect(ok, &QPushButton::clicked, this, [this] {
      NetListUpdate_Run(ctx_, this, p_, [this](NetListUpdateParam* p) { NetListUpdateResultDlg_Run(this, ctx_, view_, p); });
      Show();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Must stay last, as Show() uses widget pointers that have no value until the constructor has
    // assigned them.
    Show();
  }

 private:
  // Any result other than 1 leaves the stored path as it was. The length passed is 259 for a
  // 260-byte buffer, which keeps room for the terminating zero.
  void Type(bool input) {
    char buf[260] = {};
    if (QuilletString(this, buf, 259, 0, 0) != 1) return;
    if (input)
      NetListUpdate_SetInput(p_, buf);
    else
      NetListUpdate_SetLog(p_, buf);
    Show();
  }
  // Copies the parameters into the widgets and does not open the window. Handlers that change a
  // path call it afterwards, so the fields show what was stored rather than what was typed.
  void Show() {
    input_->setText(Q(NetListUpdate_Joined(p_->inputFolder, p_->inputName)));
    log_->setText(Q(NetListUpdate_Joined(p_->names.logFolder, p_->names.logName)));
    errorLog_->setText(Q(NetListUpdate_Joined(p_->names.errorLogFolder, p_->names.errorLogName)));
    append_->setChecked(p_->append == 1);
    // An index of -1 leaves the combo box with nothing selected.
    level_->setCurrentIndex(NetListUpdate_LevelIndex(lists_, p_));
    line_->setCurrentIndex(NetListUpdate_LineIndex(lists_, *p_));
  }

  DDMContext* ctx_;
  plat::Hwnd view_;
  // Borrowed and edited in place, so choices made here remain in the record even after Cancel.
  NetListUpdateParam* p_;
  NetListUpdateLists lists_;
  ClickBox* input_;
  ClickBox* log_;
  QLineEdit* errorLog_;
  QCheckBox* append_;
  QComboBox* level_;
  QComboBox* line_;
};

}  // namespace

// The cast is unchecked, so owner must really be a QWidget, or null for no parent. exec() blocks
// until the dialog closes, which keeps the borrowed pointers in use only during this call.
int NetListUpdateResultDlg_Run(plat::Hwnd owner, DDMContext* ctx, plat::Hwnd view, NetListUpdateParam* p) {
  ResultDialog d(static_cast<QWidget*>(owner), ctx, view, p);
  return d.exec() == QDialog::Accepted ? 1 : 0;
}

// No button here is connected to accept(), so closing with Cancel returns 0 even after a run that
// applied edits.
int NetListUpdateDlg_Run(plat::Hwnd owner, DDMContext* ctx, plat::Hwnd view, NetListUpdateParam* p) {
  UpdateDialog d(static_cast<QWidget*>(owner), ctx, view, p);
  return d.exec() == QDialog::Accepted ? 1 : 0;
}
