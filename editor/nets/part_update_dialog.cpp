// The part update dialog over Qt; the request and its rules are in
// part_update_model.h, the updates in editor/parts/sym_update.h. Every
// design access runs while the command thread waits for an answer.
#include "editor/nets/part_update_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>

#include "core/base/view/view_port.h"
#include "core/editops/design_run_kind.h"
#include "core/tables/line_table.h"
#include "editor/common/panel_design.h"
#include "editor/nets/part_update_model.h"
#include "editor/parts/part_table_dialog.h"
#include "editor/parts/plb_table.h"
#include "editor/parts/text_report_dialog.h"
#include "editor/shell/shell_port.h"
#include "platform/file_dialog.h"
#include "platform/resource_images.h"

namespace {

using text_report_dialog::Add;
using text_report_dialog::Q;
using text_report_dialog::Sjis;

// Lets the user pick a placed part from a list, choose its replacement and run the update. The
// widgets hold no state of their own that counts: a handler changes the one request through a
// PartUpdate_ rule, and Show then copies the request back into the boxes. PartUpdate_Open must
// fill the request and the level list from the design before it builds the dialog. Run checks the
// names, then counts, asks, updates and collects again within a single loan of the design.
SymUpdateReq g_req;  // the program's request, reset at every opening
// The index is the mode, so the order must match modeIds and modeNames in the constructor.
constexpr int kModePictures[4] = {340, 344, 345, 346};  // bitmaps, by mode

class PartUpdateDialog : public QDialog {
 public:
  // Builds the controls, fills both combo boxes from the request and only then connects their
  // signals. The request must outlive the dialog.
  PartUpdateDialog(QWidget* owner, SymUpdateReq* req, const std::vector<std::pair<int16_t, std::string>>& levels)
      : QDialog(owner), req_(req) {
    setObjectName("225");
    setWindowTitle(QStringLiteral("部品更新"));
    auto* grid = new QGridLayout(this);
    // Control ids in mode order; the index m, not the id, is what PartUpdate_SetMode receives.
    const int modeIds[4] = {kPuModeSame, kPuModeSymToSym, kPuModePartSym, kPuModePartToPart};
    const char* modeNames[4] = {"ｼﾝﾎﾞﾙ", "異ｼﾝﾎﾞﾙ", "部品名", "異部品"};
    for (int m = 0; m < 4; ++m) {
      modes_[m] = Add<QRadioButton>(this, grid, modeIds[m], modeNames[m], 0, m);
      // Uses clicked because setChecked does not emit it, so checking the first button below
      // leaves the request's names alone.
      connect(modes_[m], &QRadioButton::clicked, this, [this, m] {
        PartUpdate_SetMode(req_, m);
        Show();
      });
      auto* picture = Add<QLabel>(this, grid, kModePictures[m], "", 1, m);
      plat::SetLabelBitmap(picture, kModePictures[m]);
    }
    auto* byPart = Add<QPushButton>(this, grid, kPuSortPart, "部品名", 2, 0);
    auto* bySymbol = Add<QPushButton>(this, grid, kPuSortSymbol, "シンボル名", 2, 1);
    Add<QLabel>(this, grid, -1, "使用数", 2, 3);
    list_ = new QListWidget(this);
    list_->setObjectName(QString::number(kPuList));
    grid->addWidget(list_, 3, 0, 1, 4);
    Add<QLabel>(this, grid, -1, "更新前", 4, 0);
    oldPart_ = Add<QLineEdit>(this, grid, kPuOldPart, "", 4, 1);
    oldSymbol_ = Add<QLineEdit>(this, grid, kPuOldSymbol, "", 4, 2);
    Add<QLabel>(this, grid, -1, "更新後", 5, 0);
    newPart_ = Add<QLineEdit>(this, grid, kPuNewPart, "", 5, 1);
    newSymbol_ = Add<QLineEdit>(this, grid, kPuNewSymbol, "", 5, 2);
    // Names enter the request only through the list and the pickers, so typing is shut off in all
    // four boxes.
    for (QLineEdit* e : {oldPart_, oldSymbol_, newPart_, newSymbol_}) e->setReadOnly(true);
    newPart_->installEventFilter(this);
    newSymbol_->installEventFilter(this);
    description_ = Add<QLabel>(this, grid, kPuDescription, "", 6, 0, 4);
    Add<QLabel>(this, grid, -1, "ラッツレベル", 7, 0);
    level_ = new QComboBox(this);
    level_->setObjectName(QString::number(kPuRatsLevel));
    grid->addWidget(level_, 7, 1);
    Add<QLabel>(this, grid, -1, "ラッツライン", 7, 2);
    line_ = new QComboBox(this);
    line_->setObjectName(QString::number(kPuRatsLine));
    grid->addWidget(line_, 7, 3);
    Add<QLabel>(this, grid, -1,
                "\r\n 部品更新は部品表が選択されて\r\n いないと実行できません。\r\n 内層導通は更新後にクリアされる\r\n "
                "ので、再設定が必要です。",
                8, 0, 4);
    run_ = Add<QPushButton>(this, grid, 1, "実行", 9, 2);
    auto* cancel = Add<QPushButton>(this, grid, 2, "ｷｬﾝｾﾙ", 9, 3);
    run_->setDefault(true);

    // May change the request: a level the design lacks is replaced by the first one offered.
    const int16_t chosen = PartUpdate_PickRatsLevel(req_, levels);
    for (const auto& l : levels) {
      char item[64];
      std::snprintf(item, sizeof item, " %4d  %-s ", static_cast<int>(l.first), l.second.c_str());
      // The level number travels as item data, since the combo index says nothing about it.
      level_->addItem(Q(item), static_cast<int>(l.first));
      if (l.first == chosen) level_->setCurrentIndex(level_->count() - 1);
    }
    void* lines = TLL_Get_TllClass();
    const int32_t rows = lines ? TLL_Get_ZLinTbl_UseNum(lines) : 0;
    for (int32_t i = 1; i <= rows; ++i) {
      char item[16];
      std::snprintf(item, sizeof item, " %3d ", static_cast<int>(i));
      line_->addItem(QString::fromLatin1(item));
    }
    if (req_->ratsLine >= 1 && req_->ratsLine <= rows) line_->setCurrentIndex(req_->ratsLine - 1);
    connect(level_, &QComboBox::currentIndexChanged, this,
            [this](int i) { req_->ratsLevel = static_cast<int16_t>(level_->itemData(i).toInt()); });
    connect(line_, &QComboBox::currentIndexChanged, this, [this](int i) { req_->ratsLine = i + 1; });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
      PartUpdate_Choose(req_, row);
      Show();
    });
    connect(byPart, &QPushButton::clicked, this, [this] { Sort(1); });
    connect(bySymbol, &QPushButton::clicked, this, [this] { Sort(2); });
    connect(run_, &QPushButton::clicked, this, [this] { Run(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    modes_[req_->mode >= 0 && req_->mode < 4 ? req_->mode : 0]->setChecked(true);
    FillList();
    Show();
  }

 protected:
  // Turns focus on an enabled new-name box into its picker. Focus goes to the run button first;
  // otherwise it would return to the box when the picker closes and open the picker again.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusIn && (o == newSymbol_ || o == newPart_)) {
      run_->setFocus();
      if (o == newSymbol_) PickSymbol();
      else PickPart();
      // The box never sees the focus event.
      return true;
    }
    return QDialog::eventFilter(o, e);
  }

 private:
  void Say(const char* text) { plat::MessageBox(this, text, kPartUpdateCaption, plat::MB_OK); }
  void PickSymbol() {
    plat::FileDialogCall call;
    call.kind = plat::FileDialogKind::Open;
    call.owner = this;
    call.title = "開く";
    call.filters = {{"ＣＨＩファイル(*.chi)", "*.chi"}, {"全てのファイル(*.*)", "*.*"}};
    call.defaultExt = "CHI";
    call.folder = "c:\\Tolva\\parts";
    call.name = "*.CHI";
    const std::string chosen = plat::RunFileDialog(call);
    // An empty result leaves the request as it was.
    if (chosen.empty()) return;
    // A refusal also leaves the request unchanged, so Show then redraws the earlier names.
    if (const char* refusal = PartUpdate_SymbolChosen(req_, chosen)) Say(refusal);
    Show();
  }
  void PickPart() {
    PlbRow row{};
    if (!PartTableDlg_Pick(this, &row)) return;
    if (const char* refusal = PartUpdate_PartPicked(req_, row)) Say(refusal);
    Show();
  }
  // Key 1 sorts by part name, 2 by symbol name. The key stays in the request so that the next
  // refill collects in the same order.
  void Sort(int key) {
    req_->listSort = key;
    PDP_SymUpdateCollectDataSort(nullptr, req_->collection, key);
    // After the reordering the old index would point at another entry. The copied old names stay.
    req_->chosen = -1;
    FillList();
  }
  void Run() {
    if (const char* refusal = PartUpdate_Check(req_)) return Say(refusal);
    // Modes 0 and 1 select parts by symbol, whatever their part name; modes 2 and 3 go by part
    // name.
    const int bySymbol = req_->mode <= kSymUpdateSymToSym ? 1 : 0;
    PanelWithDesign([&](DDMContext* ctx) {
      const int n = SymUpdate_CountTargets(ctx, this, req_, bySymbol);
      // Without targets there is neither question nor refill, and the chosen names remain.
      if (n <= 0) return;
      // Asked while the design is still on loan, so the parts counted are those of the design that
      // gets updated.
      if (plat::MessageBox(this, PartUpdate_Question(req_, n), kPartUpdateCaption, plat::MB_OKCANCEL) == plat::IDOK) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SymUpdate_Run(ctx, this, req_);
        QApplication::restoreOverrideCursor();
      }
      // Runs after a cancelled question too, which empties the old and new names and drops the
      // chosen row.
      PartUpdate_Refill(ctx, this, req_);
    });
    FillList();
    Show();
  }
  // Row i shows entry i, which PartUpdate_Choose relies on. Signals are blocked so that clearing
  // and filling are not taken for a choice by the user. A null collection gives an empty list.
  void FillList() {
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (int32_t i = 0; req_->collection && i < req_->collection->count; ++i)
      list_->addItem(Q(PartUpdate_Row(req_->collection->entries[i])));
  }
  void Show() {
    description_->setText(QString::fromUtf8(PartUpdate_Description(req_->mode)));
    // In modes 0 and 1 the old part name is blanked on screen only; the request keeps it.
    oldPart_->setText(PartUpdate_ShowsOldPart(req_) ? Q(req_->partName) : QString());
    oldSymbol_->setText(Q(req_->oldSymbol));
    newPart_->setText(Q(req_->newPartName));
    newSymbol_->setText(Q(req_->newSymbol));
    newPart_->setEnabled(PartUpdate_NewPartEnabled(req_));
    newSymbol_->setEnabled(PartUpdate_NewSymbolEnabled(req_));
    oldPart_->setEnabled(false);
    oldSymbol_->setEnabled(false);
  }

  // Not owned; PartUpdate_Open passes g_req.
  SymUpdateReq* req_;
  QRadioButton* modes_[4];
  QListWidget* list_;
  QLineEdit *oldPart_, *oldSymbol_, *newPart_, *newSymbol_;
  QLabel* description_;
  QComboBox *level_, *line_;
  QPushButton* run_;
};

}  // namespace

// Gathers everything from the design in one loan, then shows messages and the dialog outside it.
int PartUpdate_Open(plat::Hwnd owner) {
  std::vector<std::pair<int16_t, std::string>> levels;
  bool haveParts = false;
  PartUpdate_Reset(&g_req);
  PanelWithDesign([&](DDMContext* ctx) {
    levels = PartUpdate_RatsLevels(ctx);
    if (levels.empty()) return;
    PartUpdate_Refill(ctx, owner, &g_req);
    // The refill turns an empty collection into null, so this one test covers a design without
    // parts.
    haveParts = g_req.collection != nullptr;
  });
  if (levels.empty()) {
    plat::MessageBox(owner, "ラッツ層の設定がありません。", "警　告", plat::MB_OK | plat::MB_ICONINFORMATION);
    return 0;
  }
  if (!haveParts) return 1;
  SHELL_Port().ViewReleaseCursor();
  {
    // The inner scope destroys the dialog before the reset below frees the collection its list was
    // filled from.
    PartUpdateDialog d(static_cast<QWidget*>(owner), &g_req, levels);
    d.exec();
  }
  PartUpdate_Reset(&g_req);
  // The parts the dialog updated were reported as it stored them.
  DesignRun_End(nullptr, VPT_DefaultWindow(), false);
  return 1;
}
