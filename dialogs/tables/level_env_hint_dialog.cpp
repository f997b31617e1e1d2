// The hint boxes of the level environment row editor.
#include "dialogs/tables/level_env_hint_dialog.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

#include "dialogs/zevdlg_strings.h"

namespace zev {
namespace {

constexpr int kText = 1725;

constexpr DlgControl kControls[] = {
    {DlgKind::Edit, kText, 0, 7, 7, 276, 130},
    {DlgKind::DefPushButton, 1, kStrLenHintClose, 233, 142, 50, 14},
};

constexpr DlgTemplate kTemplates[kLevelEnvHintCount] = {
    {322, kDlgFontPGothic, 9, 290, 163, kStrLenHintCaption, kControls, 2},
    {323, kDlgFontPGothic, 9, 290, 163, kStrLenHintCaption, kControls, 2},
    {324, kDlgFontPGothic, 9, 290, 163, kStrLenHintCaption, kControls, 2},
    {325, kDlgFontPGothic, 9, 290, 163, kStrLenHintCaption, kControls, 2},
    {326, kDlgFontPGothic, 9, 290, 163, kStrLenHintCaption, kControls, 2},
};

}  // namespace

const DlgTemplate& LevelEnvHintTemplate(int n) { return kTemplates[std::clamp(n, 0, kLevelEnvHintCount - 1)]; }

LevelEnvHintDialog::LevelEnvHintDialog(int n, QWidget* parent)
    : TemplateDialog(LevelEnvHintTemplate(n), parent, Qt::Dialog) {
  // The one-line field of the template becomes the read-only text box.
  QWidget* field = Control(kText);
  auto* text = new QPlainTextEdit(this);
  text->setObjectName(QString::number(kText));
  text->setGeometry(field->geometry());
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The texts keep their CR LF line ends; the box breaks lines at LF.
  text->setPlainText(QString::fromUtf8(ZevLoadString(kStrLenHintFirst + std::clamp(n, 0, kLevelEnvHintCount - 1)))
                         .remove(QLatin1Char('\r')));
  delete field;
  auto* close = static_cast<QPushButton*>(Control(1));
  connect(close, &QPushButton::clicked, this, [this] { accept(); });
  close->setFocus();
}

void RunLevelEnvHint(int n, QWidget* parent) {
  LevelEnvHintDialog dlg(n, parent);
  dlg.setWindowModality(Qt::ApplicationModal);
  dlg.exec();
}

}  // namespace zev
