// Dialog windows built from templates.
//
// NOTES ON THE DESIGN
// (1) The base units come from the font as the templates' own system measured
//     them: cx is the width of the 52 Latin letters over 26, halved with
//     rounding; cy is the font's height.
// (2) Template faces are Windows faces; each maps to the IPA face of the same
//     shape (proportional or fixed), so a template lays out as designed.
// (3) Statics wrap at word (or character) boundaries and keep their text
//     plain: a text never turns into markup.
#include "dialogs/template_dialog.h"

#include <QFontMetrics>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>

#include "dialogs/zevdlg_strings.h"
#include "platform/resource_images.h"

namespace zev {

QFont TemplateDialog::FontOf(const char* face, int points) {
  QFont f;
  if (std::strcmp(face, kDlgFontPGothic) == 0)
    f.setFamilies({"IPAPGothic", "IPAGothic"});
  else
    f.setFamilies({"IPAGothic"});
  f.setPointSize(points);
  return f;
}

DlgBaseUnits TemplateDialog::BaseUnitsOf(const char* face, int points) {
  QFontMetrics fm(FontOf(face, points));
  int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {(width / 26 + 1) / 2, fm.height()};
}

TemplateDialog::TemplateDialog(const DlgTemplate& tmpl, QWidget* parent, Qt::WindowFlags flags, const TextOf& text)
    : QDialog(parent, flags), base_(BaseUnitsOf(tmpl.face, tmpl.points)) {
  // QDialog makes a window of a plain widget; a child asked for stays a child
  // of its parent.
  if ((flags & Qt::WindowType_Mask) == Qt::Widget) setWindowFlags(flags);
  setObjectName(QString::number(tmpl.id));
  setFont(FontOf(tmpl.face, tmpl.points));
  if (tmpl.captionId) setWindowTitle(QString::fromUtf8(ZevLoadString(tmpl.captionId)));
  PixelRect client = DlgToPixels(base_, 0, 0, tmpl.width, tmpl.height);
  setFixedSize(client.Width(), client.Height());
  for (int i = 0; i < tmpl.count; ++i) {
    const DlgControl& c = tmpl.controls[i];
    const bool picture = c.kind == DlgKind::Bitmap || c.kind == DlgKind::Icon;
    QString label;
    if (!picture)
      label = QString::fromStdString(text ? text(c) : std::string(c.textId ? ZevLoadString(c.textId) : ""));
    QWidget* w = nullptr;
    switch (c.kind) {
      case DlgKind::PushButton:
      case DlgKind::DefPushButton: {
        auto* b = new QPushButton(label, this);
        b->setAutoDefault(false);
        b->setDefault(c.kind == DlgKind::DefPushButton);
        w = b;
        break;
      }
      case DlgKind::GroupBox: w = new QGroupBox(label, this); break;
      case DlgKind::Static: {
        auto* l = new QLabel(label, this);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setWordWrap(true);
        w = l;
        break;
      }
      case DlgKind::CheckBox: w = new QCheckBox(label, this); break;
      case DlgKind::RadioButton: w = new QRadioButton(label, this); break;
      case DlgKind::Edit: w = new QLineEdit(label, this); break;
      case DlgKind::ListBox: {
        auto* l = new QListWidget(this);
        l->setSelectionMode(QAbstractItemView::MultiSelection);
        w = l;
        break;
      }
      case DlgKind::ComboBox: w = new QComboBox(this); break;
      case DlgKind::Bitmap:
      case DlgKind::Icon: {
        auto* l = new QLabel(this);
        if (c.kind == DlgKind::Bitmap)
          plat::SetLabelBitmap(l, c.textId);
        else
          plat::SetLabelIcon(l, c.textId);
        w = l;
        break;
      }
    }
    w->setObjectName(QString::number(c.id));
    w->setGeometry(ToPixels(c.x, c.y, c.width, c.height));
    // A picture is as large as its image; it is known by its resource id, as
    // most have no control id of their own.
    if (picture) {
      w->resize(static_cast<QLabel*>(w)->pixmap().size());
      w->setProperty(kPictureProperty, c.textId);
    }
    w->setVisible(!c.hidden);
    w->setEnabled(!c.disabled);
  }
}

QRect TemplateDialog::ToPixels(int x, int y, int width, int height) const {
  PixelRect r = DlgToPixels(base_, x, y, width, height);
  return QRect(r.left, r.top, r.Width(), r.Height());
}

QWidget* TemplateDialog::Control(int id) const {
  return findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

}  // namespace zev
