// The combination names editor's window.
#include "dialogs/tables/level_names_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cstring>

#include "dialogs/tables/level_row_dialog.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// Lays out a check box and a name edit for each combination, ten to a column, and ties each pair
// to a LevelNamesModel. A click or a focus goes to the model, which may call back into the
// function given by RunLevelNamesEditor to open the keyboard box. ShowName then redraws the pair
// from the model, so a cancelled entry also ends in the right state. The level table copy stays as
// it was until OK calls Write.
constexpr int kColW = 112, kRowH = 14, kTop = 6, kLeft = 6, kCheckW = 24, kEditW = 82;
// Ten rows of 14 below the top margin put the note at 6 + 140 + 4 = 150, and the window height at
// 194.
constexpr int kNoteY = kTop + 10 * kRowH + 4;
constexpr int kWidth = kLeft * 2 + 4 * kColW - 6;
constexpr int kHeight = kNoteY + 44;

constexpr auto MakeControls() {
  std::array<DlgControl, 2 * kLevelPresets + 3> c{};
  // Pair n takes slots 2n and 2n + 1. For n = 23 the column is 2 and the row 3, so x = 230 and y =
  // 48.
  for (int n = 0; n < kLevelPresets; ++n) {
    const int x = kLeft + (n / 10) * kColW, y = kTop + (n % 10) * kRowH;
    c[2 * n] = {DlgKind::CheckBox, kLevelNameIds[n].check, 0, x, y + 1, kCheckW, 10};
    c[2 * n + 1] = {DlgKind::Edit, kLevelNameIds[n].edit, 0, x + kCheckW + 2, y, kEditW, 12};
  }
  c[2 * kLevelPresets] = {DlgKind::Static, -1, kStrLvnNote, kLeft, kNoteY, kWidth - 2 * kLeft - 64, 40};
  c[2 * kLevelPresets + 1] = {DlgKind::DefPushButton, 1, kStrLvlOk, kWidth - kLeft - 54, kNoteY + 4, 54, 14};
  c[2 * kLevelPresets + 2] = {DlgKind::PushButton, 2, kStrLvlCancel, kWidth - kLeft - 54, kNoteY + 22, 54, 14};
  return c;
}
constexpr auto kControls = MakeControls();

// The check boxes have text id 0 in the table, so their labels are built from the combination
// number instead of a string resource.
std::string CheckLabel(const DlgControl& c) {
  for (int n = 0; n < kLevelPresets; ++n)
    if (kLevelNameIds[n].check == c.id) return LevelNameCheckLabel(n);
  return ZevLoadString(c.textId);
}

}  // namespace

const DlgTemplate kLevelNamesTemplate{kLevelNamesDialogId, kDlgFontPGothic, 9, kWidth, kHeight, kStrLvnCaption,
                                      kControls.data(), static_cast<int>(kControls.size())};

LevelNamesDialog::LevelNamesDialog(LevelNamesModel& model, QWidget* parent)
    : TemplateDialog(kLevelNamesTemplate, parent, Qt::Dialog, CheckLabel), model_(model) {
  auto* ok = static_cast<QPushButton*>(Control(1));
  for (int n = 0; n < kLevelPresets; ++n) {
    auto* check = static_cast<QCheckBox*>(Control(kLevelNameIds[n].check));
    auto* edit = static_cast<QLineEdit*>(Control(kLevelNameIds[n].edit));
    edit->setReadOnly(true);
    connect(check, &QCheckBox::clicked, this, [this, n](bool on) {
      model_.CheckClicked(n, on);
      ShowName(n);
    });
    // Focus passes to OK before the box opens, so a later click on the same edit is a new focus-in
    // and opens it again.
    OnFocusIn(edit, ok, [this, n] {
      model_.EditFocused(n);
      ShowName(n);
    });
    ShowName(n);
  }
  connect(ok, &QPushButton::clicked, this, [this] {
    model_.Write();
    accept();
  });
  connect(static_cast<QPushButton*>(Control(2)), &QPushButton::clicked, this, &QDialog::reject);
}

void LevelNamesDialog::ShowName(int n) {
  static_cast<QCheckBox*>(Control(kLevelNameIds[n].check))->setChecked(model_.Checked(n));
  static_cast<QLineEdit*>(Control(kLevelNameIds[n].edit))->setText(QString::fromStdString(model_.Name(n)));
}

bool RunLevelNamesEditor(LevelCopyHead* copy, QWidget* parent) {
  QWidget* owner = parent;
  LevelNamesModel model(copy, [owner](std::string& text, bool showInitial) {
    // The spare zero bytes keep a name cut to kLevelNameBytes terminated.
    char buf[kLevelNameBytes + 8] = {};
    const std::string sjis = plat::ToSjis(text);
    std::memcpy(buf, sjis.data(), std::min<size_t>(sjis.size(), kLevelNameBytes));
    if (QuilletString(owner, buf, kLevelNameBytes, showInitial ? 1 : 0, 0) != 1) return false;
    text = plat::FromSjis(buf);
    return true;
  });
  LevelNamesDialog dlg(model, parent);
  return dlg.exec() == QDialog::Accepted;
}

}  // namespace zev
