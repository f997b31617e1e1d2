// The part table dialogs over Qt: the header buttons that sort, the list of
// live rows, the buttons of the form, and the preview square (171 x 161
// pixels standing for (600, 10) to (770, 170), centre (685, 90)), which
// draws the selected row's part.
#include "editor/parts/part_table_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/display/display_context.h"
#include "editor/parts/part_table_model.h"
#include "editor/parts/plb_row_dialog.h"
#include "editor/parts/preview_draw.h"
#include "editor/parts/preview_map.h"
#include "editor/shell/engine_env.h"
#include "platform/dc_painter.h"
#include "platform/sjis.h"

namespace {

constexpr int kPreviewWidth = 171, kPreviewHeight = 161;

// Keeps no copy of the row: each paint asks the model for its preview row, so the dialog's
// update() is enough to show a new selection.
class PreviewWidget : public QWidget {
 public:
  PreviewWidget(QWidget* parent, const PartTableModel& model) : QWidget(parent), model_(model) {
    setFixedSize(kPreviewWidth, kPreviewHeight);
    setObjectName("preview");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Drawn in the widget's own pixels: its centre stands for the preview
    // centre of the dialog.
    plat::ImageDc dc(kPreviewWidth, kPreviewHeight);
    DSP_SelectDesignPalette(&dc);
    // The square is blacked first, so a row that cannot be drawn leaves it black instead of
    // showing the part before.
    dc.SelectStockObject(plat::BLACK_BRUSH);
    dc.SelectStockObject(plat::BLACK_PEN);
    dc.Rectangle(0, 0, kPreviewWidth, kPreviewHeight);
    Draw(&dc);
    QPainter painter(this);
    painter.drawImage(0, 0, dc.Image());
  }

 private:
  void Draw(plat::Dc* dc) {
    // The preview row counts from 1 and 0 means none: preview row 3 is Item(2).
    const int32_t n = model_.PreviewRow();
    if (n < 1 || n > model_.ItemCount()) return;
    const PlbRow& row = model_.Item(n - 1);
    if (!row.symbolName[0] || !ENGENV_WorkStore()) return;
    PreviewRequest req{};
    const char* folder = ENV_GetPLBpathfile(ENV_Of(DDM_SessionContext()))->folder;
    // The request is zeroed and at most its size less one is copied, so the folder always ends in
    // a zero; the symbol likewise.
    std::memcpy(req.folder, folder, strnlen(folder, sizeof req.folder - 1));
    std::strncpy(req.symbol, row.symbolName, sizeof req.symbol - 1);
    // The centre is state shared with the other preview drawing. It moves to (85, 80), the middle
    // of this widget, and must be put back after the drawing, also when no context could be
    // opened.
    PreviewSetCentre(kPreviewWidth / 2, kPreviewHeight / 2);
    if (DDMContext* ctx = DDM_Open(ENGENV_WorkStore())) {
      SymPreviewDraw(ctx, this, dc, &req);
      DDM_Close(ctx);
    }
    PreviewSetCentre(kPreviewCentreX, kPreviewCentreY);
  }

  const PartTableModel& model_;
};

// The window holds no table state of its own: each button passes its id to the model's Command,
// and Sync then shows whatever the model holds. The ids also serve as the object names.
class PartTableDialog : public QDialog {
 public:
  PartTableDialog(QWidget* owner, PartTableModel& model) : QDialog(owner), model_(model) {
    // Set before Start, whose heap and file calls already use the owner.
    model_.SetOwner(this);
    setObjectName("166");
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* heads = new QHBoxLayout;
    Button(heads, kPtSortPart, "部品名");
    Button(heads, kPtSortSymbol, "シンボル名");
    Button(heads, kPtSortComment, "コメント");
    left->addLayout(heads);
    list_ = new QListWidget(this);
    list_->setObjectName(QString::number(kPtList));
    // The columns are padded with blanks, so they line up only in a fixed-width font.
    list_->setFont(QFont("monospace"));
    // The columns: part name and symbol name 38 characters, comment 30.
    list_->setMinimumWidth(list_->fontMetrics().averageCharWidth() * 112);
    left->addWidget(list_);
    top->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new PreviewWidget(this, model_));
    const bool edit = model_.Mode() == PartTableMode::Edit;
    const struct {
      int id;
      const char* text;
      bool shown;
    } buttons[] = {{kPtAdd, "追加", edit},          {kPtDelete, "削除", edit},
                   {kPtChange, "変更", edit},       {kPtSearch, "検索", true},
                   {kPtChoose, "PLB選択...", true}, {kPtSaveAs, "名前を付けて登録...", edit},
                   {kPtOk, "OK", true},             {kPtCancel, "ｷｬﾝｾﾙ", true}};
    for (const auto& b : buttons) {
      // The editing buttons are made in both forms and hidden in the pick form; the model refuses
      // their commands there too.
      QPushButton* w = Button(right, b.id, b.text);
      w->setVisible(b.shown);
    }
    right->addStretch(1);
    top->addLayout(right);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
      // Sync's clearing and refilling of the list also raise this signal; without the guard they
      // would overwrite the model's selection before Sync has read it.
      if (syncing_) return;
      model_.Select(row);
      update();
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { Run(kPtList, true); });
    // With no table read, the file choice comes up as soon as the dialog's event loop runs. Run
    // from the constructor, a cancelled choice would reject a dialog that exec() then opens all
    // the same.
    if (!model_.Start()) QTimer::singleShot(0, this, [this] { Run(kPtChoose); });
    Sync();
  }

 private:
  QPushButton* Button(QBoxLayout* layout, int id, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QString::number(id));
    // Keeps Enter from pressing whichever button has the focus or comes first.
    b->setAutoDefault(false);
    layout->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, id] { Run(id); });
    return b;
  }
  void Run(int id, bool doubleClick = false) {
    const PartTableEnd end = model_.Command(id, doubleClick);
    if (end == PartTableEnd::Ok) return accept();
    if (end == PartTableEnd::Cancel) return reject();
    // Any command may have changed the rows, the selection or the table's path, so all of it is
    // shown anew.
    Sync();
  }
  void Sync() {
    syncing_ = true;
    list_->clear();
    // List row i is model item i, so a row number from the list can go to Select as it is.
    for (int32_t i = 0; i < model_.ItemCount(); ++i) {
      const PlbRow& r = model_.Item(i);
      // Names are turned from CP932 into Unicode before padding, so 38 counts characters, not
      // bytes; a longer name is not cut.
      const QString text = QString::fromUtf8(plat::FromSjis(r.partName)).leftJustified(38) + "  " +
                           QString::fromUtf8(plat::FromSjis(r.symbolName)).leftJustified(38) + "  " +
                           QString::fromUtf8(plat::FromSjis(r.comment));
      list_->addItem(text);
    }
    list_->setCurrentRow(model_.Selected());
    syncing_ = false;
    setWindowTitle(QString::fromUtf8(model_.Caption()));
    update();
  }

  PartTableModel& model_;
  QListWidget* list_ = nullptr;
  bool syncing_ = false;
};

int RunDialog(plat::Hwnd owner, PartTableMode mode, PlbRow* row) {
  PreviewSetCentre(kPreviewCentreX, kPreviewCentreY);
  // Declared before the dialog, so it outlives the references that the dialog and its preview
  // hold.
  PartTableModel model(mode, row, PlbRowDlg_Run);
  PartTableDialog d(static_cast<QWidget*>(owner), model);
  return d.exec() == QDialog::Accepted ? 1 : 0;
}

}  // namespace

int PartTableDlg_Open(plat::Hwnd owner) { return RunDialog(owner, PartTableMode::Edit, nullptr); }

int PartTableDlg_Pick(plat::Hwnd owner, void* row) {
  return RunDialog(owner, PartTableMode::Pick, static_cast<PlbRow*>(row));
}
