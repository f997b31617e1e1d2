// The netlist edit dialog over Qt; the model (netlist_edit_model.h) holds
// the work file, the texts, the operations and OK. The text boxes are never
// typed in: a click opens the keyboard box.
#include "editor/nets/netlist_edit_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "editor/nets/click_box_widget.h"
#include "editor/nets/netlist_edit_model.h"
#include "editor/parts/text_report_dialog.h"

namespace {

using text_report_dialog::Q;

// Lays the widgets out once and afterwards fills them again from the model, which holds the state
// between clicks. A button or click box runs its model operation through Act, and a click in
// either list calls a select function; both then call Show, which rewrites the widgets from the
// model. Check boxes, radio buttons and combo boxes write their value straight to the model.
// NetListEditDlg_Run keeps the model on its stack, builds the dialog, opens the model with the row
// width measured from it, runs the dialog modally and closes the model on every way out.
class NetListEditDialog : public QDialog {
 public:
  NetListEditDialog(QWidget* owner, NetListEditModel* m) : QDialog(owner), m_(m) {
    setWindowTitle(QStringLiteral("ＱＮ―ＴＯＬＶＡ  ネットリスト編集"));
    auto* grid = new QGridLayout(this);

    auto* netGroup = new QGroupBox(QStringLiteral("ネットリスト"), this);
    auto* netGrid = new QGridLayout(netGroup);
    netList_ = new QListWidget(netGroup);
    netList_->setObjectName(QString::number(kNleNetList));
    netList_->setMinimumSize(360, 320);
    netGrid->addWidget(netList_, 0, 0);
    grid->addWidget(netGroup, 0, 0, 4, 1);
    // The row number is taken from the item first, because Show clears the list and so deletes the
    // item. The signal comes from mouse clicks, so the setCurrentRow in Show does not lead back
    // here.
    connect(netList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
      NetListEdit_SelectRow(m_, netList_->row(item));
      Show();
    });

    auto* nameGroup = new QGroupBox(QStringLiteral("ネット名"), this);
    auto* nameGrid = new QGridLayout(nameGroup);
    netName_ = new ClickBox(nameGroup, kNleNetName, [this] { Act(NetListEdit_TypeNetName); });
    nameGrid->addWidget(netName_, 0, 0, 1, 2);
    nameGrid->addWidget(Button(nameGroup, kNleAddNet, "追加", NetListEdit_AddNet), 1, 0);
    nameGrid->addWidget(Button(nameGroup, kNleDeleteNet, "削除", NetListEdit_DeleteNet), 1, 1);
    search_ = new QGroupBox(QStringLiteral("検索"), nameGroup);
    search_->setObjectName(QString::number(kNleSearchGroup));
    auto* searchGrid = new QGridLayout(search_);
    netSearch_ = new ClickBox(search_, kNleNetSearch, [this] { Act([](NetListEditModel* m) { NetListEdit_TypeSearch(m, true); }); });
    searchGrid->addWidget(netSearch_, 0, 0, 1, 2);
    netDown_ = Button(search_, kNleNetDown, "▼", [](NetListEditModel* m) { NetListEdit_SearchNet(m, false); });
    netUp_ = Button(search_, kNleNetUp, "▲", [](NetListEditModel* m) { NetListEdit_SearchNet(m, true); });
    searchGrid->addWidget(netDown_, 1, 0);
    searchGrid->addWidget(netUp_, 1, 1);
    byName_ = new QRadioButton(QStringLiteral("ネット名"), search_);
    byName_->setObjectName(QString::number(kNleByName));
    byTerminal_ = new QRadioButton(QStringLiteral("ｱｻｲﾝ‐ﾋﾟﾝ"), search_);
    byTerminal_->setObjectName(QString::number(kNleByTerminal));
    byName_->setChecked(true);
    searchGrid->addWidget(byName_, 2, 0);
    searchGrid->addWidget(byTerminal_, 2, 1);
    // One connection serves both buttons: radio buttons under one parent exclude each other, so
    // choosing the name button toggles this one off and stores false.
    connect(byTerminal_, &QRadioButton::toggled, this, [this](bool on) { m_->byTerminal = on; });
    nameGrid->addWidget(search_, 2, 0, 1, 2);
    grid->addWidget(nameGroup, 0, 1);

    auto* termGroup = new QGroupBox(QStringLiteral("アサイン－ピン"), this);
    auto* termGrid = new QGridLayout(termGroup);
    terms_ = new QListWidget(termGroup);
    terms_->setObjectName(QString::number(kNleTerminals));
    termGrid->addWidget(terms_, 0, 0, 5, 1);
    connect(terms_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
      NetListEdit_SelectTerminal(m_, terms_->row(item));
      Show();
    });
    termGrid->addWidget(Button(termGroup, kNleAddTerm, "追加", NetListEdit_AddTerminal), 0, 1);
    termGrid->addWidget(Button(termGroup, kNleMoveTerm, "移動", NetListEdit_MoveTerminal), 1, 1);
    termGrid->addWidget(Button(termGroup, kNleChangeTerm, "変更", NetListEdit_ChangeTerminal), 2, 1);
    termGrid->addWidget(Button(termGroup, kNleDeleteTerm, "削除", NetListEdit_DeleteTerminal), 3, 1);
    termGrid->addWidget(Button(termGroup, kNleSwapTerm, "交換", NetListEdit_ExchangeTerminal), 4, 1);
    auto* termSearch = new QGroupBox(QStringLiteral("検索"), termGroup);
    auto* termSearchGrid = new QGridLayout(termSearch);
    termSearch_ = new ClickBox(termSearch, kNleTermSearch, [this] { Act([](NetListEditModel* m) { NetListEdit_TypeSearch(m, false); }); });
    termSearchGrid->addWidget(termSearch_, 0, 0, 1, 2);
    termSearchGrid->addWidget(Button(termSearch, kNleTermDown, "▼", [](NetListEditModel* m) { NetListEdit_SearchTerminal(m, false); }), 1, 0);
    termSearchGrid->addWidget(Button(termSearch, kNleTermUp, "▲", [](NetListEditModel* m) { NetListEdit_SearchTerminal(m, true); }), 1, 1);
    termGrid->addWidget(termSearch, 5, 0, 1, 2);
    grid->addWidget(termGroup, 1, 1);

    auto* logGroup = new QGroupBox(QStringLiteral("ログファイル名"), this);
    auto* logGrid = new QGridLayout(logGroup);
    logPath_ = new ClickBox(logGroup, kNleLogPath, [this] { Act(NetListEdit_TypeLogPath); });
    logGrid->addWidget(logPath_, 0, 0);
    logGrid->addWidget(Button(logGroup, kNleLogBrowse, "…", NetListEdit_BrowseLog), 0, 1);
    append_ = new QCheckBox(QStringLiteral("追加"), logGroup);
    append_->setObjectName(QString::number(kNleAppend));
    logGrid->addWidget(append_, 0, 2);
    connect(append_, &QCheckBox::toggled, this, [this](bool on) { m_->append = on; });
    grid->addWidget(logGroup, 2, 1);

    auto* ratsGroup = new QGroupBox(QStringLiteral("ラッツ設定"), this);
    auto* ratsGrid = new QGridLayout(ratsGroup);
    ratsGrid->addWidget(new QLabel(QStringLiteral("ﾚﾍﾞﾙ番号"), ratsGroup), 0, 0);
    ratsGrid->addWidget(new QLabel(QStringLiteral("ﾗｲﾝ番号"), ratsGroup), 0, 1);
    level_ = new QComboBox(ratsGroup);
    level_->setObjectName(QString::number(kNleLevel));
    line_ = new QComboBox(ratsGroup);
    line_->setObjectName(QString::number(kNleLine));
    ratsGrid->addWidget(level_, 1, 0);
    ratsGrid->addWidget(line_, 1, 1);
    // The activated signal is sent for a choice by the user and not for changes made by code. With
    // currentIndexChanged, the clear and refill in Show would overwrite the level and line in the
    // model.
    connect(level_, &QComboBox::activated, this, [this](int i) { NetListEdit_ChooseLevel(m_, i); });
    connect(line_, &QComboBox::activated, this, [this](int i) { NetListEdit_ChooseLine(m_, i); });
    clearRoutes_ = new QCheckBox(QStringLiteral("ﾈｯﾄ単位で配線ｸﾘｱ"), ratsGroup);
    clearRoutes_->setObjectName(QString::number(kNleClearRoutes));
    ratsGrid->addWidget(clearRoutes_, 2, 0, 1, 2);
    connect(clearRoutes_, &QCheckBox::toggled, this, [this](bool on) { m_->clearRoutes = on; });
    grid->addWidget(ratsGroup, 3, 1);

    prompt_ = new QLabel(this);
    prompt_->setObjectName(QString::number(kNlePrompt));
    grid->addWidget(prompt_, 4, 0);
    // When the model accepts OK, accept hides the dialog, so Act skips its redraw. When OK is
    // refused the dialog stays open and is redrawn.
    auto* ok = Button(this, kNleOk, "ＯＫ", [this](NetListEditModel* m) {
      if (NetListEdit_Ok(m)) accept();
    });
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QString::number(kNleCancel));
    cancel->setAutoDefault(false);
    // The call is virtual and reaches the override below, as do the Escape key and the window's
    // close button. All three therefore ask before the edits are dropped, and a refusal keeps the
    // dialog open.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 1);
    // The model calls this while a keyboard box is open in the middle of an operation, so it sets
    // the label alone and leaves the lists as they are.
    m_->promptShown = [this] { prompt_->setText(Q(m_->prompt)); };
  }

  // Characters a netlist row holds in the list's width.
  int RowChars() const {
    const int avg = QFontMetrics(netList_->font()).averageCharWidth();
    // Before the first layout the viewport may be narrower than the list will be, so the minimum
    // width less both frames is the lower bound. With a frame of 1 that is 358 pixels; at 7 pixels
    // a character it gives 51, less 4 makes 47. The result is at least 8.
    const int width = std::max(netList_->viewport()->width(), netList_->minimumWidth() - 2 * netList_->frameWidth());
    const int chars = avg > 0 ? width / avg - 4 : 60;
    return chars > 8 ? chars : 8;
  }

  void Show() {
    // A failed model ends the dialog with result 0 through done, which goes past reject and its
    // question. The rest of the redraw is skipped.
    if (m_->failed) {
      done(0);
      return;
    }
    netList_->clear();
    for (const std::string& row : m_->rows) netList_->addItem(Q(row));
    if (m_->row >= 0) netList_->setCurrentRow(m_->row);
    terms_->clear();
    for (const std::string& t : m_->terminals) terms_->addItem(Q(t));
    if (m_->terminalRow >= 0) terms_->setCurrentRow(m_->terminalRow);
    netName_->setText(Q(m_->net));
    netSearch_->setText(Q(m_->netSearch));
    termSearch_->setText(Q(m_->termSearch));
    logPath_->setText(Q(m_->logPath));
    append_->setChecked(m_->append);
    clearRoutes_->setEnabled(m_->clearRoutesEnabled);
    clearRoutes_->setChecked(m_->clearRoutes);
    const bool search = NetListEdit_SearchEnabled(*m_);
    for (QWidget* w : std::initializer_list<QWidget*>{search_, netSearch_, netDown_, netUp_, byName_, byTerminal_})
      w->setEnabled(search);
    level_->clear();
    for (const NetListEditItem& item : m_->levelItems) level_->addItem(Q(item.text));
    // The call may also change the model: a level that is not in the list is set to -1 there.
    // Index -1 leaves the combo box without a selection.
    level_->setCurrentIndex(NetListEdit_LevelIndex(m_));
    line_->clear();
    for (const NetListEditItem& item : m_->lineItems) line_->addItem(Q(item.text));
    line_->setCurrentIndex(NetListEdit_LineIndex(*m_));
    prompt_->setText(Q(m_->prompt));
  }

  void reject() override {
    if (NetListEdit_Cancel(m_)) QDialog::reject();
  }

 private:
  template <typename F>
  QPushButton* Button(QWidget* parent, int id, const char* text, F action) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::number(id));
    // Keeps the Enter key from pressing a button that merely has the focus, such as delete or OK.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, action] { Act(action); });
    return b;
  }
  template <typename F>
  void Act(F action) {
    action(m_);
    // The action may have closed the dialog through accept; a hidden dialog needs no redraw.
    if (isVisible()) Show();
  }

  // Not owned. It is declared before the dialog in NetListEditDlg_Run and so outlives it; the
  // widgets below belong to their Qt parents.
  NetListEditModel* m_;
  QListWidget* netList_;
  QListWidget* terms_;
  ClickBox* netName_;
  ClickBox* netSearch_;
  ClickBox* termSearch_;
  ClickBox* logPath_;
  QGroupBox* search_;
  QPushButton* netDown_;
  QPushButton* netUp_;
  QRadioButton* byName_;
  QRadioButton* byTerminal_;
  QCheckBox* append_;
  QCheckBox* clearRoutes_;
  QComboBox* level_;
  QComboBox* line_;
  QLabel* prompt_;
};

}  // namespace

int NetListEditDlg_Run(plat::Hwnd owner, DDMContext* ctx, plat::Hwnd view, std::string* logPath) {
  NetListEditModel m;
  NetListEditDialog d(static_cast<QWidget*>(owner), &m);
  d.adjustSize();
  // Must come before NetListEdit_Open, which already folds the terminal rows to this width.
  m.width = d.RowChars();
  if (!NetListEdit_Open(&m, ctx, &d, view, logPath ? *logPath : std::string())) {
    NetListEdit_Close(&m);
    return 0;
  }
  d.Show();
  const int result = d.exec() == QDialog::Accepted ? 1 : 0;
  // The path goes back to the caller after Cancel as well, so a changed log name is remembered
  // either way.
  if (logPath) *logPath = m.logPath;
  // The hook captures the dialog, which is destroyed before the model, so it is dropped here.
  m.promptShown = nullptr;
  NetListEdit_Close(&m);
  return result;
}
