// A dialog window built from a template: the template's font (drawn with the
// IPA face standing in for it), its client size and its controls, placed by
// the dialog-unit mapping of dialog_template.h. Controls are named after their
// ids, so tests and the derived dialogs find them (Control(id)).
#pragma once
#include <QDialog>
#include <QRect>
#include <functional>
#include <string>

#include "dialogs/dialog_template.h"
#include "dialogs/zevdlg_api.h"

namespace zev {

// The property that holds a picture control's resource id.
inline constexpr const char* kPictureProperty = "picture";

// Exported: the editor builds its option panels from templates too.
class ZEVDLG_API TemplateDialog : public QDialog {
 public:
  // text: the text a control shows; empty: the string table's text of its
  // textId. The caption, when the template has one, is set too. flags
  // Qt::Widget makes a child widget of parent (the option panels).
  using TextOf = std::function<std::string(const DlgControl&)>;
  TemplateDialog(const DlgTemplate& tmpl, QWidget* parent, Qt::WindowFlags flags, const TextOf& text = {});

  DlgBaseUnits BaseUnits() const { return base_; }
  // A template rectangle in pixels of the client area.
  QRect ToPixels(int x, int y, int width, int height) const;
  // The control of that id (the first, for -1), or null.
  QWidget* Control(int id) const;

  // The base units of the template font face at its size.
  static DlgBaseUnits BaseUnitsOf(const char* face, int points);
  static QFont FontOf(const char* face, int points);

 private:
  DlgBaseUnits base_;
};

}  // namespace zev
