// The palette dialog's window and its export.
#include "dialogs/tables/palette_dialog.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>

#include "dialogs/tables/table_frame.h"
#include "platform/dc_painter.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

// A swatch: the button's own look is replaced by the palette colour and bevel.
class SwatchButton : public QPushButton {
 public:
  SwatchButton(int number, QWidget* parent) : QPushButton(parent), number_(number) {}

 protected:
  // QPushButton's own painting is never called, so the number, bevel and pressed look all come
  // from DrawPaletteSwatch. It uses the button colour passed as window only for number 0, which no
  // swatch between 4 and 99 has.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    plat::PainterDc dc(&painter);
    const QColor w = palette().color(QPalette::Button);
    DrawPaletteSwatch(&dc, {0, 0, width(), height()}, number_, isDown(),
                      plat::Rgb(w.red(), w.green(), w.blue()));
  }

 private:
  int number_;
};

}  // namespace

PaletteDialog::PaletteDialog(PaletteModel& model)
    : TableEditorDialog(kPaletteTemplate, model.State()), model_(model) {
  std::vector<int> swatches;
  for (int id = kPaletteFirstSwatch; id <= kPaletteLastSwatch; ++id) {
    // The template's button gives way to an owner-drawn one in its place.
    QWidget* old = Control(id);
    // The new button takes over the id as object name and the geometry, which must be read before
    // the old button is deleted. Id 1841 becomes colour 4 and id 1936 colour 99.
    auto* swatch = new SwatchButton(PaletteColourOfSwatch(id), this);
    swatch->setObjectName(QString::number(id));
    swatch->setGeometry(old->geometry());
    swatch->setAutoDefault(false);
    delete old;
    // id is captured by value because the loop variable is gone when the click arrives. A
    // cancelled chooser returns false and causes no repaint.
    connect(swatch, &QPushButton::clicked, this, [this, id] {
      if (model_.ChooseColour(id, this)) update();
    });
    swatches.push_back(id);
  }
  auto* close = static_cast<QPushButton*>(Control(kPaletteCloseId));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  ApplyLimitMarking(swatches);
  close->setFocus();
}

}  // namespace zev

int DLG_Palette(WpsHeader* wps) {
  zev::TableEditorSteps steps;
  steps.dialogId = zev::kPaletteDialogId;
  steps.carried = true;
  steps.run = [](DDMContext* ctx, int level) {
    // Cancel is the preset result, and the UI-thread call overwrites it through the reference.
    // Model and dialog live only inside that call, the model declared first because the dialog
    // refers to it.
    int result = zev::kModalCancel;
    plat::CallOnUiThread([&] {
      zev::PaletteModel model(ctx, level);
      zev::PaletteDialog dlg(model);
      result = dlg.RunModal();
    });
    return result;
  };
  return zev::RunTableEditor(wps, steps);
}
