// The origin dialog (template 243) over Qt: "Ａ" to "Ｈ", "座標選択",
// "閉じる" and "初期化".
#include <QButtonGroup>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "editor/shell/editor_strings.h"
#include "editor/shell/origin_move.h"
#include "editor/shell/view_widget.h"

// Returns 1 only through "座標選択", which ends the dialog with done(1). "閉じる", Escape and the
// window's close box all give 0. The index is written as the radios are clicked, so it can hold a
// new pick even when 0 comes back.
int OriginDialog_Run(int16_t* index) {
  QDialog d(static_cast<QWidget*>(VIEW_GetHwnd()));
  d.setObjectName("243");
  d.setWindowTitle(QString::fromUtf8(EDT_LoadString(EDS_ORIGIN_CAPTION)));
  auto* grid = new QGridLayout(&d);
  auto* box = new QGroupBox(QString::fromUtf8(EDT_LoadString(EDS_ORIGIN_GROUP)), &d);
  auto* radios = new QGridLayout(box);
  auto* group = new QButtonGroup(&d);
  *index = 0;
  for (int i = 0; i < 8; ++i) {
    auto* r = new QRadioButton(QString(QChar(0xFF21 + i)), box);
    r->setObjectName(QString::number(1531 + i));
    r->setChecked(i == 0);
    // The button's id in the group is the origin index itself, so idClicked delivers 0 to 7 with
    // no conversion from the object names 1531 to 1538.
    group->addButton(r, i);
    radios->addWidget(r, i / 4, i % 4);
  }
  // idClicked fires for the user's clicks, not for the setChecked above, so the index has to be
  // set to 0 beforehand to match "Ａ".
  QObject::connect(group, &QButtonGroup::idClicked, &d, [index](int id) { *index = static_cast<int16_t>(id); });
  grid->addWidget(box, 0, 0, 1, 3);
  auto button = [&](int id, int text, int col) {
    auto* b = new QPushButton(QString::fromUtf8(EDT_LoadString(text)), &d);
    b->setObjectName(QString::number(id));
    grid->addWidget(b, 1, col);
    return b;
  };
  QObject::connect(button(1, EDS_ORIGIN_CHOOSE, 0), &QPushButton::clicked, &d, [&d] { d.done(1); });
  QObject::connect(button(2, EDS_ORIGIN_CLOSE, 1), &QPushButton::clicked, &d, [&d] { d.done(0); });
  // The dialog stays open after a reset, and a refused question needs no handling here.
  QObject::connect(button(3, EDS_ORIGIN_RESET, 2), &QPushButton::clicked, &d, [] { ORIGIN_ResetAll(); });
  return d.exec() == 1 ? 1 : 0;
}
