// Option-panel templates as one column of controls, top to bottom.
//
// A panel's template lists its controls in order; the column places them one
// under the other in the panel's width, a group box around the rows it
// spans. A row marked beside shares the line of the row before it: the
// line's controls split its width by their weights. The result is an
// ordinary dialog template.
#pragma once
#include <vector>

#include "dialogs/dialog_template.h"

struct PanelRow {
  zev::DlgKind kind;
  int id;      // -1: nothing refers to it
  int textId;  // the editor's string, 0 for none
  bool hidden = false;
  int span = 0;  // a group box: how many of the following rows it encloses
  bool beside = false;
  int weight = 1;  // its share of a line's width
};

// The row on the line of the row before it, with its share of the width.
inline PanelRow Beside(PanelRow r, int weight = 1) {
  r.beside = true;
  r.weight = weight;
  return r;
}

class PanelTemplate {
 public:
  // width: of the column, dialog units.
  PanelTemplate(int id, int width, const std::vector<PanelRow>& rows);
  PanelTemplate(const PanelTemplate&) = delete;
  PanelTemplate& operator=(const PanelTemplate&) = delete;
  const zev::DlgTemplate& Template() const { return tmpl_; }

 private:
  std::vector<zev::DlgControl> controls_;
  zev::DlgTemplate tmpl_;
};

// The text of a panel control: the editor's string of its text id.
const char* PanelControlText(const zev::DlgControl& c);
