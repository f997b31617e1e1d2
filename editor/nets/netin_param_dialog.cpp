// The net-input parameter dialog over Qt; the model (netin_param_model.h)
// holds the working copy, the lists, the checks and the writing back.
#include "editor/nets/netin_param_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/db/pages/env_paths.h"
#include "core/db/store/work_file.h"
#include "core/db/pages/inner_dialog.h"
#include "core/nets/sig_lin_dialog.h"
#include "editor/common/panel_design.h"
#include "editor/nets/netin_param_model.h"
#include "editor/parts/text_report_dialog.h"
#include "editor/shell/engine_env.h"
#include "platform/msgbox.h"

namespace {

using text_report_dialog::PointerToDialog;
using text_report_dialog::Q;
using text_report_dialog::QPath;
using text_report_dialog::StoredPath;

// Builds the parameter dialog and runs it on a model that lives on the caller's stack. Edits,
// ticks and list choices go into the model's working copy at once, and the widgets are then
// redrawn from the model where its rules may have changed something else. The design is reached
// only inside PanelWithDesign: once to fill the model before the dialog exists, and once more on
// OK to check and write the settings back. Messages from both steps are collected there and shown
// after the callback has returned.
template <typename W, typename... A>
W* Make(QWidget* parent, int id, A&&... args) {
  auto* w = new W(std::forward<A>(args)..., parent);
  w->setObjectName(QString::number(id));
  return w;
}

void Show(QWidget* owner, const NetInParamMsg& m) { plat::MessageBox(owner, m.text, m.caption, m.style); }

class NetInParamDialog : public QDialog {
 public:
  NetInParamDialog(QWidget* owner, NetInParamModel* m, const std::string& designFolder)
      : QDialog(owner), m_(m), folder_(designFolder) {
    setWindowTitle(QStringLiteral("ネットインパラメータ設定"));
    auto* grid = new QGridLayout(this);
    auto* nets = new QGroupBox(QStringLiteral("ネットファイル（．ＮＥＴ）"), this);
    auto* netGrid = new QGridLayout(nets);
    for (int i = 0; i < kNetInNetFiles; ++i) {
      netEdit_[i] = Make<QLineEdit>(nets, kNetInNetEdit0 + i);
      netEdit_[i]->setMinimumWidth(320);
      auto* browse = Make<QPushButton>(nets, kNetInNetBrowse[i], QStringLiteral("..."));
      // Leaves Enter to the OK button even while this one has the focus; Qt's auto default would
      // hand Enter to the focused button.
      browse->setAutoDefault(false);
      level_[i] = Make<QComboBox>(nets, kNetInNetLevel[i]);
      netGrid->addWidget(netEdit_[i], i, 0);
      netGrid->addWidget(browse, i, 1);
      netGrid->addWidget(new QLabel(QStringLiteral("→"), nets), i, 2);
      netGrid->addWidget(level_[i], i, 3);
      connect(browse, &QPushButton::clicked, this, [this, i] {
        if (NetInParam_Browse(this, m_, true, i, folder_)) ShowNetRow(i);
      });
      // textEdited fires for typing only, not for setText, so ShowNetRow cannot come back here.
      // The edit itself is not rewritten, which keeps the cursor where the user is typing.
      connect(netEdit_[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
        NetInParam_SetRowText(m_, true, i, StoredPath(t));
        FillLevel(i);
        ShowRatsBox();
      });
      // activated reports the user's choice only, so the setCurrentIndex in FillLevel does not
      // write a level back.
      connect(level_[i], &QComboBox::activated, this, [this, i](int index) { NetInParam_ChooseLevel(m_, i, index); });
    }
    grid->addWidget(nets, 0, 0, 1, 3);
    auto* inns = new QGroupBox(QStringLiteral("内層導通情報ファイル（．ＩＮＮ）"), this);
    auto* innGrid = new QGridLayout(inns);
    for (int i = 0; i < kNetInInnFiles; ++i) {
      innEdit_[i] = Make<QLineEdit>(inns, kNetInInnEdit0 + i);
      auto* browse = Make<QPushButton>(inns, kNetInInnBrowse[i], QStringLiteral("..."));
      browse->setAutoDefault(false);
      innGrid->addWidget(innEdit_[i], i, 0);
      innGrid->addWidget(browse, i, 1);
      innEdit_[i]->setText(QPath(NetInParam_RowText(m_->s.innFiles[i])));
      // With defVia set, the inner-layer files, the inner-connect box and the inner table button
      // are all locked, though their stored values stay in the model.
      innEdit_[i]->setEnabled(!m_->defVia);
      browse->setEnabled(!m_->defVia);
      connect(browse, &QPushButton::clicked, this, [this, i] {
        if (NetInParam_Browse(this, m_, false, i, folder_))
          innEdit_[i]->setText(QPath(NetInParam_RowText(m_->s.innFiles[i])));
      });
      connect(innEdit_[i], &QLineEdit::textEdited, this,
              [this, i](const QString& t) { NetInParam_SetRowText(m_, false, i, StoredPath(t)); });
    }
    grid->addWidget(inns, 1, 0, 1, 3);

    // Hidden and locked, it has no handler: it mirrors the stored value, while NetInParam_Ok works
    // out clearNets from the rows in use.
    auto* clear = Make<QCheckBox>(this, kNetInClearNets, QStringLiteral("論理ネット初期化"));
    clear->setChecked(m_->s.clearNets == 1);
    clear->setEnabled(false);
    clear->hide();
    makeRats_ = Make<QCheckBox>(this, kNetInMakeRats, QStringLiteral("ラッツネスト作成"));
    auto* optimise = Make<QCheckBox>(this, kNetInOptimise, QStringLiteral("ラッツネスト最適化"));
    auto* defVia = Make<QCheckBox>(this, kNetInDefViaPinInit, QStringLiteral("定義VIAピン　初期化"));
    auto* inner = Make<QCheckBox>(this, kNetInInnerConnect, QStringLiteral("内層導通"));
    optimise->setChecked(m_->s.optimiseRats == 1);
    // Starts ticked because NetInParam_Open has just set the flag to true. The flag lives outside
    // the working copy, so a change here takes effect at once and Cancel does not take it back.
    defVia->setChecked(true);
    inner->setChecked(m_->s.innerConnect == 1);
    inner->setEnabled(!m_->defVia);
    grid->addWidget(makeRats_, 2, 0);
    grid->addWidget(optimise, 3, 0);
    grid->addWidget(defVia, 4, 0);
    grid->addWidget(inner, 5, 0);
    // clicked rather than toggled: ShowRatsBox calls setChecked, which would raise toggled again.
    // When the model refuses the tick, that same call removes it from the box.
    connect(makeRats_, &QCheckBox::clicked, this, [this](bool on) {
      if (auto msg = NetInParam_MakeRatsClicked(m_, on)) Show(this, *msg);
      ShowRatsBox();
    });
    connect(optimise, &QCheckBox::toggled, this, [this](bool on) { m_->s.optimiseRats = on ? 1 : 0; });
    connect(defVia, &QCheckBox::toggled, this, [](bool on) { NetInParam_SetDefViaPinInit(on); });
    connect(inner, &QCheckBox::toggled, this, [this](bool on) { m_->s.innerConnect = on ? 1 : 0; });

    grid->addWidget(new QLabel(QStringLiteral("ﾗｯﾂﾈｽﾄﾗｲﾝ番号"), this), 2, 1);
    auto* line = Make<QComboBox>(this, kNetInRatsLine);
    for (const NetInParamItem& item : m_->lineItems) line->addItem(QString::fromStdString(item.text));
    // An index of -1, for a line number outside the table, leaves the list with nothing chosen.
    line->setCurrentIndex(NetInParam_LineIndex(*m_));
    grid->addWidget(line, 3, 1);
    connect(line, &QComboBox::activated, this, [this](int index) { NetInParam_ChooseLine(m_, index); });
    auto* flash = Make<QComboBox>(this, kNetInFlash);
    for (const NetInParamItem& item : m_->flashItems) flash->addItem(QString::fromStdString(item.text));
    flash->setCurrentIndex(NetInParam_FlashIndex(*m_));
    // Hidden and without a handler: when rats are to be made, NetInParam_Ok picks the flash
    // itself.
    flash->setEnabled(false);
    flash->hide();

    auto* innerTable = Make<QPushButton>(this, kNetInInnerTable, QStringLiteral("内層導通表"));
    auto* sigLin = Make<QPushButton>(this, kNetInSigLinTable, QStringLiteral("信号線設定表"));
    innerTable->setEnabled(!m_->defVia);
    for (QPushButton* b : {innerTable, sigLin}) b->setAutoDefault(false);
    grid->addWidget(innerTable, 4, 1);
    grid->addWidget(sigLin, 5, 1);
    connect(innerTable, &QPushButton::clicked, this, [this] { INN_ModifayDlg(ENGENV_WorkStore(), this); });
    connect(sigLin, &QPushButton::clicked, this, [this] { SLN_ModifayDlg(ENGENV_WorkStore(), this); });

    auto* ok = Make<QPushButton>(this, 1, QStringLiteral("OK"));
    auto* cancel = Make<QPushButton>(this, 2, QStringLiteral("ｷｬﾝｾﾙ"));
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    grid->addWidget(ok, 6, 1);
    grid->addWidget(cancel, 6, 2);
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Must come after makeRats_ is created, since each row shown ends in ShowRatsBox, which uses
    // that pointer.
    for (int i = 0; i < kNetInNetFiles; ++i) ShowNetRow(i);
  }

  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    PointerToDialog(this);
  }

 private:
  // Refills the row's level list after its file changed. An unused row returns early and keeps its
  // stored level; for a used one NetInParam_LevelIndex also sets a level that is not on the list
  // to -1, so this call can change the model.
  void FillLevel(int row) {
    QComboBox* list = level_[row];
    list->clear();
    const bool used = NetInParam_RowInUse(m_->s.netFiles[row]);
    list->setEnabled(used);
    if (!used) return;
    for (const NetInParamItem& item : m_->levelItems) list->addItem(Q(item.text));
    list->setCurrentIndex(NetInParam_LevelIndex(m_, row));
  }
  void ShowNetRow(int row) {
    netEdit_[row]->setText(QPath(NetInParam_RowText(m_->s.netFiles[row])));
    FillLevel(row);
    ShowRatsBox();
  }
  // The box takes both its states from the model, so call this after anything that may change
  // makeRats or makeRatsEnabled.
  void ShowRatsBox() {
    makeRats_->setEnabled(m_->makeRatsEnabled);
    makeRats_->setChecked(m_->s.makeRats == 1);
  }
  // Closes the dialog only when the model accepts; if the design cannot be reached it stays open
  // with the marks unchanged.
  void Ok() {
    NetInParamOk out;
    if (!PanelWithDesign([&](DDMContext* ctx) { out = NetInParam_Ok(ctx, m_); })) return;
    // Removes the marks of an earlier try first. Missing files come back without a message, so the
    // selected text is what points the user to them; the indices fit the edits because rows are
    // moved only on acceptance.
    for (int i = 0; i < kNetInNetFiles; ++i) netEdit_[i]->deselect();
    for (int i = 0; i < kNetInInnFiles; ++i) innEdit_[i]->deselect();
    for (int i : out.missingNet) netEdit_[i]->selectAll();
    for (int i : out.missingInn) innEdit_[i]->selectAll();
    if (out.msg) Show(this, *out.msg);
    if (out.accepted) accept();
  }

  // Borrowed from NetInParamDlg_Run, where it is declared before the dialog and so outlives it.
  NetInParamModel* m_;
  std::string folder_;
  QLineEdit* netEdit_[kNetInNetFiles];
  QComboBox* level_[kNetInNetFiles];
  QLineEdit* innEdit_[kNetInInnFiles];
  QCheckBox* makeRats_;
};

}  // namespace

int NetInParamDlg_Run(plat::Hwnd owner) {
  NetInParamModel m;
  std::vector<NetInParamMsg> shown;
  bool open = false;
  std::string folder;
  // A refusal by NetInParam_Open is kept in open, apart from reached, so that its messages can
  // still be shown before 0 is returned.
  const bool reached = PanelWithDesign([&](DDMContext* ctx) {
    open = NetInParam_Open(ctx, &m, &shown);
    // Copied, as the dialog needs the folder after the callback has ended; strnlen allows for a
    // field filled to its last byte.
    if (const EnvPathFile* p = ENV_GetPCBpathfile(DDM_Open_EnvironTable(ctx)))
      folder.assign(p->folder, strnlen(p->folder, sizeof p->folder));
  });
  if (!reached) return 0;
  QWidget* parent = static_cast<QWidget*>(owner);
  for (const NetInParamMsg& msg : shown) Show(parent, msg);
  if (!open) return 0;
  NetInParamDialog d(parent, &m, folder);
  return d.exec() == QDialog::Accepted ? 1 : 0;
}
