/*
 * Lays out a panel's rows in one pass, with y moving down the column while each row becomes a
 * control with its position and size. Rows marked beside go back to the last line and divide its
 * width anew. A group box is entered first with no height and gets it once its last row is placed.
 * The finished template points into the object's own control list.
 */
#include "editor/shell/panel_template.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "editor/shell/editor_strings.h"

namespace {

using zev::DlgKind;

constexpr int kMargin = 3;  // around the column and inside a group box
constexpr int kGap = 2;
constexpr int kGroupHead = 9;

int RowHeight(DlgKind kind) {
  switch (kind) {
    case DlgKind::PushButton:
    case DlgKind::DefPushButton: return 13;
    case DlgKind::Edit:
    case DlgKind::ComboBox: return 12;
    case DlgKind::Static: return 8;
    case DlgKind::ListBox: return 40;
    default: return 10;
  }
}

}  // namespace

PanelTemplate::PanelTemplate(int id, int width, const std::vector<PanelRow>& rows) {
  std::size_t group = 0;  // the open group box's control
  int left = 0;      // its rows still to come
  int y = kMargin;
  std::size_t line = 0;  // the first control of the last line
  std::vector<int> weights;  // of the last line's controls
  for (const PanelRow& r : rows) {
    const int indent = left > 0 ? 2 * kMargin : kMargin;
    const int w = width - 2 * indent;
    // A group box met while another is open is not nested: it is placed as an ordinary row of the
    // default height.
    if (r.kind == DlgKind::GroupBox && r.span > 0 && left == 0) {
      controls_.push_back({r.kind, r.id, r.textId, indent, y, w, 0, r.hidden});
      group = controls_.size() - 1;
      left = r.span;
      y += kGroupHead;
      continue;
    }
    if (r.beside && line < controls_.size()) {
      controls_.push_back({r.kind, r.id, r.textId, indent, controls_[line].y, w, RowHeight(r.kind), r.hidden});
      // A weight below 1 counts as 1, so the total is never zero in the division below.
      weights.push_back(std::max(r.weight, 1));
      const int n = static_cast<int>(controls_.size() - line);
      int total = 0;
      for (int k : weights) total += k;
      const int room = w - (n - 1) * kGap;
      int x = indent, bottom = 0, before = 0;
      for (int i = 0; i < n; ++i) {
        zev::DlgControl& c = controls_[line + std::size_t(i)];
        before += weights[std::size_t(i)];
        // Edges come from the running sum of weights, so rounding losses do not add up. With
        // indent 3, w 94 and weights 1 and 2, room is 92: the first control spans 3 to 33, the
        // second 35 to 97.
        const int right = indent + room * before / total + i * kGap;  // the last one ends at the line's end
        c.x = x;
        c.width = right - x;
        x = right + kGap;
        bottom = std::max(bottom, c.y + c.height);
      }
      y = bottom + kGap;
    } else {
      line = controls_.size();
      weights.assign(1, std::max(r.weight, 1));
      controls_.push_back({r.kind, r.id, r.textId, indent, y, w, RowHeight(r.kind), r.hidden});
      y += RowHeight(r.kind) + kGap;
    }
    // Beside rows count towards the span too. The gap after the last row is exchanged for the
    // inner margin: a box at y 3 around one Edit ends at 27, and the next row starts at 29.
    if (left > 0 && --left == 0) {
      y += kMargin - kGap;
      controls_[group].height = y - controls_[group].y;
      y += kGap;
    }
  }
  // Taken only after the last push_back, since growing the vector could move the controls and
  // leave the pointer stale.
  tmpl_ = {id, zev::kDlgFontPGothic, 9, width, y - kGap + kMargin, 0, controls_.data(),
           static_cast<int>(controls_.size())};
}

const char* PanelControlText(const zev::DlgControl& c) { return c.textId ? EDT_LoadString(c.textId) : ""; }
