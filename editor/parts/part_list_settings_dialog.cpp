// The parts list settings windows over Qt. What they do is the models'
// (part_list_settings.h); the windows show their state and hand them the
// clicks.
#include "editor/parts/part_list_settings_dialog.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "core/db/parts/part_class.h"
#include "editor/parts/part_list_settings.h"
#include "platform/clipboard.h"

namespace {

QString U(const std::string& s) { return QString::fromStdString(s); }

// The parent owns the widget, so nothing here is freed by hand. The id becomes the object name in
// decimal: 1212 gives "1212".
template <typename W>
W* Make(QWidget* parent, int id, const char* text) {
  auto* w = new W(QString::fromUtf8(text), parent);
  w->setObjectName(QString::number(id));
  return w;
}

// Maps the centre from dialog to screen coordinates: a 400 by 300 dialog gives its position plus
// (200, 150). It needs the shown size, hence the call from showEvent.
void PointerToCentre(QDialog* d) {
  const QPoint p = d->mapToGlobal(QPoint(d->width() / 2, d->height() / 2));
  plat::SetPointerPos(p.x(), p.y());
}

// Edits go straight into the caller's letters through the model, and Cancel only closes the
// window. Whoever opens it must keep a copy and put it back on a result of 0, as ParamDialog does
// with BeginEdit and EndEdit.
class LetterDialog : public QDialog {
 public:
  LetterDialog(QWidget* owner, bool columns, char* letters) : QDialog(owner), model_(columns, letters) {
    setWindowTitle(columns ? QStringLiteral("出力項目設定") : QStringLiteral("ソートキー設定"));
    auto* grid = new QGridLayout(this);
    static const char* const kNames[] = {"一番目", "二番目", "三番目", "四番目", "五番目", "六番目", "七番目"};
    for (int g = 0; g < PartListLetterModel::kGroups; ++g) {
      auto* box = new QGroupBox(QString::fromUtf8(kNames[g]), this);
      auto* lay = new QVBoxLayout(box);
      auto* group = new QButtonGroup(box);
      const auto& items = model_.Items(g);
      for (size_t i = 0; i < items.size(); ++i) {
        auto* r = Make<QRadioButton>(box, items[i].id, items[i].caption);
        lay->addWidget(r);
        group->addButton(r);
        buttons_[size_t(g)].push_back(r);
        // clicked comes from the user and not from setChecked, so Show can set the buttons without
        // calling back into the model. All groups are shown anew, since the model may change the
        // enabling of the others.
        connect(r, &QRadioButton::clicked, this, [this, g, i] {
          model_.Click(g, int(i));
          Show();
        });
      }
      grid->addWidget(box, 0, g);
    }
    auto* ok = Make<QPushButton>(this, 1, "OK");
    auto* cancel = Make<QPushButton>(this, 2, "ｷｬﾝｾﾙ");
    grid->addWidget(ok, 1, 5);
    grid->addWidget(cancel, 1, 6);
    if (columns) {
      auto* init = Make<QPushButton>(this, 3, "初期化");
      grid->addWidget(init, 1, 0);
      connect(init, &QPushButton::clicked, this, [this] {
        model_.Init();
        Show();
      });
    }
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Show();
  }

 private:
  void Show() {
    for (int g = 0; g < PartListLetterModel::kGroups; ++g)
      for (size_t i = 0; i < buttons_[size_t(g)].size(); ++i) {
        QRadioButton* r = buttons_[size_t(g)][i];
        // The checked button of an exclusive group cannot be unchecked directly: false has no
        // effect on it, and it goes off when the model's new choice gets true. Each group
        // therefore needs one checked item in the model.
        r->setChecked(model_.Checked(g) == int(i));
        r->setEnabled(model_.ItemEnabled(g, int(i)));
      }
  }
  PartListLetterModel model_;
  // buttons_[g][i] stands for item i of Items(g); Show relies on the two orders agreeing.
  std::array<std::vector<QRadioButton*>, PartListLetterModel::kGroups> buttons_;
};

class ParamDialog : public QDialog {
 public:
  ParamDialog(QWidget* owner, PdpClass* cls) : QDialog(owner), model_(cls) {
    setWindowTitle(QStringLiteral("部品リストパラメータ"));
    auto* grid = new QGridLayout(this);
    auto* dir = new QGroupBox(QStringLiteral("ソート方向"), this);
    auto* dirLay = new QHBoxLayout(dir);
    up_ = Make<QRadioButton>(dir, 1212, "昇順");
    down_ = Make<QRadioButton>(dir, 1213, "降順");
    none_ = Make<QRadioButton>(dir, 1214, "なし");
    for (QRadioButton* r : {up_, down_, none_}) dirLay->addWidget(r);
    (model_.direction == 0 ? none_ : model_.direction == 2 ? down_ : up_)->setChecked(true);
    grid->addWidget(dir, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("ソート順"), this), 1, 0);
    keys_ = Make<QLabel>(this, 1162, "");
    grid->addWidget(keys_, 1, 1);
    auto* keyChange = Make<QPushButton>(this, 1035, "変更");
    grid->addWidget(keyChange, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("出力項目"), this), 2, 0);
    columns_ = Make<QLabel>(this, 1163, "");
    grid->addWidget(columns_, 2, 1);
    auto* columnChange = Make<QPushButton>(this, 1036, "変更");
    grid->addWidget(columnChange, 2, 2);
    auto* side = new QGroupBox(QStringLiteral("配置"), this);
    auto* sideLay = new QHBoxLayout(side);
    all_ = Make<QRadioButton>(side, 1215, "全て出力");
    comp_ = Make<QRadioButton>(side, 1216, "部品面");
    solder_ = Make<QRadioButton>(side, 1217, "半田面");
    for (QRadioButton* r : {all_, comp_, solder_}) sideLay->addWidget(r);
    all_->setChecked(true);
    grid->addWidget(side, 3, 0, 1, 3);
    auto* cmp = Make<QPushButton>(this, 1, "ＣＭＰ出力");
    auto* mo = Make<QPushButton>(this, 1728, "ＭＯ出力");
    auto* cancel = Make<QPushButton>(this, 2, "ｷｬﾝｾﾙ");
    grid->addWidget(cmp, 4, 0);
    grid->addWidget(mo, 4, 1);
    grid->addWidget(cancel, 4, 2);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could start an
    // output or open a letter dialog.
    for (QPushButton* b : {keyChange, columnChange, cmp, mo, cancel}) b->setAutoDefault(false);
    connect(keyChange, &QPushButton::clicked, this, [this] { Change(false); });
    connect(columnChange, &QPushButton::clicked, this, [this] { Change(true); });
    connect(cmp, &QPushButton::clicked, this, [this] { Finish(false); });
    connect(mo, &QPushButton::clicked, this, [this] { Finish(true); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Captions();
  }
  // Stays 0 until Finish sets it; PartListParamDlg_Run reads it after the dialog has closed.
  int kind = 0;

 protected:
  void showEvent(QShowEvent* e) override {
    QDialog::showEvent(e);
    PointerToCentre(this);
  }

 private:
  void Captions() {
    keys_->setText(U(model_.KeyCaption()));
    columns_->setText(U(model_.ColumnCaption()));
  }
  void Change(bool columns) {
    model_.BeginEdit(columns);
    // The letter dialog runs to its end before EndEdit is entered, as its result is the argument:
    // 1 keeps the edited letters, 0 brings back those BeginEdit kept. The captions follow, so they
    // show whichever letters stand.
    model_.EndEdit(columns, PartListLetterDlg_Run(this, columns, model_.Letters(columns)));
    Captions();
  }
  // The radio buttons are read into the model first because its Finish stores the direction; 降順
  // with 部品面 gives direction 2 and side 1. kind must be set before accept ends the dialog.
  void Finish(bool mounter) {
    model_.direction = up_->isChecked() ? 1 : down_->isChecked() ? 2 : 0;
    model_.side = comp_->isChecked() ? 1 : solder_->isChecked() ? 2 : 0;
    kind = model_.Finish(mounter);
    accept();
  }
  PartListParamModel model_;
  QRadioButton *up_, *down_, *none_, *all_, *comp_, *solder_;
  QLabel *keys_, *columns_;
};

}  // namespace

int PartListLetterDlg_Run(plat::Hwnd owner, bool columns, char* letters) {
  LetterDialog d(static_cast<QWidget*>(owner), columns, letters);
  return d.exec() == QDialog::Accepted ? 1 : 0;
}

// kind must not be null: it is written on cancel as well, so the caller need not clear it
// beforehand.
int PartListParamDlg_Run(plat::Hwnd owner, int16_t* kind) {
  DataPH* c = PDP_Get_PdpClass();
  ParamDialog d(static_cast<QWidget*>(owner), c ? PdpRecords<PdpClass>(c) : nullptr);
  const int r = d.exec() == QDialog::Accepted ? 1 : 0;
  *kind = int16_t(r ? d.kind : 0);
  return r;
}
