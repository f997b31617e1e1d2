// The connection tolerances' window and the export.
#include "dialogs/options/limit_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

#include "dialogs/tables/level_row_dialog.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

using K = DlgKind;
constexpr int kX0 = 50, kPitchX = 46, kY0 = 46, kPitchY = 14;

// Row and column of each cell of the grid, the ten values first.
struct CellPlace {
  int id, row, column;
};
// The ten value cells, in the order of kLimitCells, lie on and right of the diagonal; the six
// after them are those of kLimitBlankCells.
constexpr CellPlace kPlaces[] = {
    {1380, 0, 0}, {1381, 0, 1}, {1662, 0, 2}, {1382, 0, 3}, {1393, 1, 1}, {1396, 1, 2}, {1311, 1, 3}, {1376, 2, 2},
    {1377, 2, 3}, {1294, 3, 3}, {1308, 1, 0}, {1318, 2, 0}, {1319, 2, 1}, {1406, 3, 0}, {1408, 3, 1}, {1293, 3, 2},
};

const std::vector<DlgControl>& Controls() {
  static const std::vector<DlgControl> c = [] {
    std::vector<DlgControl> v = {
        {K::Edit, kLimitAllField, 0, 13, 6, 60, 12},
        {K::PushButton, kLimitAllButton, kStrLimAll, 77, 5, 40, 14},
        {K::GroupBox, -1, kStrLimCaption, 7, 24, 236, 82},
    };
    // The same four texts head the columns and the rows, since each cell belongs to a pair.
    for (int i = 0; i < 4; ++i) {
      v.push_back({K::Static, -1, kStrLimRowFirst + i, kX0 + i * kPitchX, 35, 42, 10});
      v.push_back({K::Static, -1, kStrLimRowFirst + i, 13, kY0 + 2 + i * kPitchY, 34, 10});
    }
    // Cell 1396 in row 1, column 2 lands at x = 50 + 2 * 46 = 142 and y = 46 + 14 = 60.
    for (const CellPlace& p : kPlaces)
      v.push_back({K::Edit, p.id, 0, kX0 + p.column * kPitchX, kY0 + p.row * kPitchY, 42, 12});
    v.push_back({K::DefPushButton, 1, kStrLimOk, 138, 112, 50, 14});
    v.push_back({K::PushButton, 2, kStrLimCancel, 193, 112, 50, 14});
    return v;
  }();
  return c;
}

// The template gets a bare pointer to the controls, so Controls() keeps them in a static vector
// that outlives this call.
DlgTemplate Template() {
  return {kLimitDialogId, kDlgFontPGothic, 9, 250, 132, kStrLimCaption, Controls().data(), int(Controls().size())};
}

}  // namespace

// Wires the controls to the model: a handler changes the model, then Refresh copies its texts back
// into the fields. The model is held by reference and must outlive the window.
LimitDialog::LimitDialog(LimitModel& model) : TemplateDialog(Template(), nullptr, Qt::Dialog), model_(model) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QWidget* ok = Control(1);
  for (int i = 0; i < kDrcTolerances; ++i) {
    static_cast<QLineEdit*>(Control(kLimitCells[i]))->setReadOnly(true);
    OnFocusIn(Control(kLimitCells[i]), ok, [this, i] {
      model_.Enter(this, i);
      Refresh();
    });
  }
  for (int id : kLimitBlankCells) Control(id)->setEnabled(false);
  static_cast<QLineEdit*>(Control(kLimitAllField))->setReadOnly(true);
  OnFocusIn(Control(kLimitAllField), ok, [this] {
    // Index -1 stands for the "all" field; the grid keeps its values until ApplyAll runs.
    model_.Enter(this, -1);
    Refresh();
  });
  connect(static_cast<QPushButton*>(Control(kLimitAllButton)), &QPushButton::clicked, this, [this] {
    model_.ApplyAll();
    Refresh();
  });
  connect(static_cast<QPushButton*>(ok), &QPushButton::clicked, this, [this] {
    // The record must hold the values before the dialog ends, because DLG_Limit passes it on to
    // the design after an OK.
    model_.Ok();
    done(kModalOk);
  });
  connect(static_cast<QPushButton*>(Control(2)), &QPushButton::clicked, this, [this] { reject(); });
  Refresh();
  // Focus starts on OK because a field opens its keyboard box on gaining focus.
  ok->setFocus();
  QApplication::restoreOverrideCursor();
}

void LimitDialog::Refresh() {
  for (int i = 0; i < kDrcTolerances; ++i)
    static_cast<QLineEdit*>(Control(kLimitCells[i]))->setText(QString::fromStdString(model_.CellText(i)));
  static_cast<QLineEdit*>(Control(kLimitAllField))->setText(QString::fromStdString(model_.AllText()));
}

// The Cancel button arrives here too. When the model refuses, done() is not called and the window
// stays open.
void LimitDialog::reject() {
  if (model_.Cancel()) done(kModalCancel);
}

int RunLimitDialog(DDMContext* ctx) {
  LimitModel model(ctx);
  // Widgets need a QApplication; with a plain QCoreApplication or none, the run counts as
  // cancelled.
  if (!model.Ready() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return kModalCancel;
  int result = kModalCancel;
  // The lambda uses model and result by reference, so the call has to finish before this function
  // goes on.
  plat::CallOnUiThread([&] {
    LimitDialog dlg(model);
    dlg.setWindowModality(Qt::ApplicationModal);
    result = dlg.exec();
  });
  return result;
}

}  // namespace zev

namespace {
int (*g_limitHook)(DRCParam* copy) = nullptr;
}  // namespace

void DLG_LimitSetTestHook(int (*answer)(DRCParam* copy)) { g_limitHook = answer; }

int DLG_Limit(WpsHeader* wps) {
  try {
    DDMContext* ctx = DDM_Open(wps);
    if (!ctx) {
      zev::ZevMessage(zev::kMsgInternalError, "DDM_Open");
      return 0;
    }
    // Closes the context on every later way out, including an exception.
    struct Closer {
      DDMContext* ctx;
      ~Closer() { DDM_Close(ctx); }
    } closer{ctx};
    DRCParam* copy = DDM_OpenDRCParam(ctx);
    if (!copy) {
      zev::ZevMessage(zev::kMsgInternalError, "DDM_OpenDRCParam");
      return 0;
    }
    // The window is not handed copy: its model calls DDM_OpenDRCParam on the same context, and the
    // update below relies on both calls giving the same record.
    const int modal = g_limitHook ? g_limitHook(copy) : zev::RunLimitDialog(ctx);
    if (modal != zev::kModalOk) return 0;
    // The values reach the design: the context's copy is dropped with it.
    DDM_UpdateDRCParam(ctx, copy);
    return 1;
  } catch (...) {
    return 0;
  }
}
