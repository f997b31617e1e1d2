// The basic page of the plot dialog.
#include "dialogs/options/plot_basic.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/base/geometry/geometry_types.h"
#include "dialogs/options/plot_model.h"
#include "keyin/quillet.h"

namespace zev {
namespace {

// The setting holds the scale as the factor times 100000, so 200000 is 2.0. Show ticks the
// two-times box on exact equality with this value, so a typed 2.0 turns into the tick, with an
// empty scale text, at the next Show.
constexpr int32_t kTwoTimes = 200000;

std::string Format(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// A radio button: the field it sets and the value it stands for.
struct Radio {
  int id;
  int value;
};

}  // namespace

// The order inside a group is data: RadioValue takes a button's place as its stored value, apart
// from the line ends and the hatching. PlotDialog also makes one exclusive button group from each
// inner list.
const std::vector<std::vector<int>>& PlotBasicModel::RadioGroups() {
  static const std::vector<std::vector<int>> groups = {
      {kPlotHpgl, kPlotHpgl2},
      {kPlotMirrorOff, kPlotMirrorOff + 1, kPlotMirrorOff + 2},
      {kPlotRot0, kPlotRot0 + 1, kPlotRot0 + 2, kPlotRot0 + 3},
      {kPlotFixedLen, kPlotVarLen},
      {kPlotSingleOff, kPlotSingleOn},
      {kPlotViaCheckOff, kPlotViaCheckOn},
      {kPlotFillOff, kPlotFillOn},
      {kPlotSortX, kPlotSortY},
      {kPlotCrLf, kPlotNoLineEnd, kPlotLf},
      {kPlotSolid, kPlotStriped},
  };
  return groups;
}

namespace {

// The value a radio button stands for (its place in its group, but for the
// line ends and the hatching).
int RadioValue(int id) {
  // These five must be caught before the search by place. kPlotCrLf stands first in its group but
  // means 1, while kPlotNoLineEnd stands second and means 0. For the rest the place counts:
  // kPlotRot0 + 2 is third in its group and gives 2. An id in no group gives -1.
  switch (id) {
    case kPlotCrLf: return 1;
    case kPlotNoLineEnd: return 0;
    case kPlotLf: return 2;
    case kPlotSolid: return 1;
    case kPlotStriped: return 0;
    default: break;
  }
  for (const std::vector<int>& g : PlotBasicModel::RadioGroups())
    for (size_t i = 0; i < g.size(); ++i)
      if (g[i] == id) return static_cast<int>(i);
  return -1;
}

// The field of the setting a radio button writes, widened.
int32_t RadioField(const PlotSet& s, int id) {
  switch (id) {
    case kPlotHpgl: case kPlotHpgl2: return s.format;
    case kPlotMirrorOff: case kPlotMirrorOff + 1: case kPlotMirrorOff + 2: return s.mirror;
    case kPlotRot0: case kPlotRot0 + 1: case kPlotRot0 + 2: case kPlotRot0 + 3: return s.rotation;
    case kPlotFixedLen: case kPlotVarLen: return s.recordMode;
    case kPlotSingleOff: case kPlotSingleOn: return s.singleLine;
    case kPlotViaCheckOff: case kPlotViaCheckOn: return s.viaOverlapCheck;
    case kPlotFillOff: case kPlotFillOn: return s.fillOutline;
    case kPlotSortX: case kPlotSortY: return s.sortAxis;
    case kPlotCrLf: case kPlotNoLineEnd: case kPlotLf: return s.lineEnd;
    // The two hatching buttons end here, but so would an unknown id; Checked and Click therefore
    // test RadioValue for -1 before they touch a field.
    default: return s.hatch;
  }
}

void SetRadioField(PlotSet* s, int id, int v) {
  const auto v16 = static_cast<int16_t>(v);
  switch (id) {
    case kPlotHpgl: case kPlotHpgl2: s->format = v16; break;
    case kPlotMirrorOff: case kPlotMirrorOff + 1: case kPlotMirrorOff + 2: s->mirror = v16; break;
    case kPlotRot0: case kPlotRot0 + 1: case kPlotRot0 + 2: case kPlotRot0 + 3: s->rotation = v; break;
    case kPlotFixedLen: case kPlotVarLen: s->recordMode = v16; break;
    case kPlotSingleOff: case kPlotSingleOn: s->singleLine = v16; break;
    case kPlotViaCheckOff: case kPlotViaCheckOn: s->viaOverlapCheck = v16; break;
    case kPlotFillOff: case kPlotFillOn: s->fillOutline = v16; break;
    case kPlotSortX: case kPlotSortY: s->sortAxis = v16; break;
    case kPlotCrLf: case kPlotNoLineEnd: case kPlotLf: s->lineEnd = v16; break;
    default: s->hatch = v16; break;
  }
}

}  // namespace

// Derives the flags and texts afresh from the setting. It has to run when another setting is
// shown, because Checked and Enabled answer from twoTimes_ and offsetOff_, not from the scale and
// offsets. One offset other than zero is enough to leave both offset boxes enabled; the zero one
// stays empty.
void PlotBasicModel::Show() {
  const PlotSet& s = host_.Shown();
  twoTimes_ = s.scale == kTwoTimes;
  texts_[kPlotScale] = twoTimes_ ? std::string() : Format(s.scale / 100000.0);
  offsetOff_ = s.offsetX == 0 && s.offsetY == 0;
  texts_[kPlotOffsetX] = s.offsetX ? Format(s.offsetX / kUnitsPerMm) : std::string();
  texts_[kPlotOffsetY] = s.offsetY ? Format(s.offsetY / kUnitsPerMm) : std::string();
  texts_[kPlotSortWidth] = Format(s.sortWidth / kUnitsPerMm);
}

bool PlotBasicModel::Checked(int id) const {
  const PlotSet& s = host_.Shown();
  if (id == kPlotTwoTimes) return twoTimes_;
  if (id == kPlotOffsetOff) return offsetOff_;
  if (id == kPlotNetPen) return s.netPen == 1;
  return RadioValue(id) >= 0 && RadioField(s, id) == RadioValue(id);
}

bool PlotBasicModel::Enabled(int id) const {
  switch (id) {
    case kPlotScale: return !twoTimes_;
    case kPlotOffsetX:
    case kPlotOffsetY: return !offsetOff_;
    case kPlotSolid:
    // The hatching can be chosen only while the format is 1, the place of kPlotHpgl2 in its group.
    case kPlotStriped: return host_.Shown().format == 1;
    default: return true;
  }
}

std::string PlotBasicModel::Text(int id) const {
  const auto it = texts_.find(id);
  return it == texts_.end() ? std::string() : it->second;
}

// An empty or missing text reads as 0, since atof gives 0 when there is no number to convert.
double PlotBasicModel::BoxValue(int id) const { return std::atof(Text(id).c_str()); }

void PlotBasicModel::Click(int id, bool checked) {
  PlotSet& s = host_.Shown();
  switch (id) {
    case kPlotTwoTimes:
      if (checked) {
        s.scale = kTwoTimes;
        twoTimes_ = true;
        texts_[kPlotScale].clear();
      } else {
        // What the box shows (empty while it was switched off) becomes the scale.
        twoTimes_ = false;
        s.scale = static_cast<int32_t>(std::trunc(BoxValue(kPlotScale) * 100000));
      }
      return;
    case kPlotOffsetOff:
      offsetOff_ = checked;
      if (checked) {
        s.offsetX = s.offsetY = 0;
        texts_[kPlotOffsetX].clear();
        texts_[kPlotOffsetY].clear();
      } else {
        s.offsetX = static_cast<int32_t>(std::trunc(BoxValue(kPlotOffsetX) * kUnitsPerMm));
        s.offsetY = static_cast<int32_t>(std::trunc(BoxValue(kPlotOffsetY) * kUnitsPerMm));
      }
      return;
    case kPlotNetPen:
      s.netPen = checked ? 1 : 0;
      return;
    default:
      // A radio button writes its field only when it becomes checked; the button that loses the
      // choice needs no call, as both share one field.
      if (checked && RadioValue(id) >= 0) SetRadioField(&s, id, RadioValue(id));
  }
}

bool PlotBasicModel::Enter(int id, plat::Hwnd owner) {
  PlotSet& s = host_.Shown();
  double v = 0;
  if (id == kPlotScale) {
    // Any answer but 1 leaves both the setting and the shown text as they were. A taken value of
    // 1.5 is stored as 150000, and even 9999 gives 999900000, which fits in int32_t.
    if (QuilletFloat(owner, &v, 0, 9999, 1, 0) != 1) return false;
    s.scale = static_cast<int32_t>(std::trunc(v * 100000));
    texts_[id] = Format(v);
    return true;
  }
  // Other ids, kPlotSortWidth among them, take no value here.
  if (id != kPlotOffsetX && id != kPlotOffsetY) return false;
  if (QuilletFloat(owner, &v, -12700, 12700, 1, 0) != 1) return false;
  (id == kPlotOffsetX ? s.offsetX : s.offsetY) = static_cast<int32_t>(std::trunc(v * kUnitsPerMm));
  // A zero offset is shown as an empty box, as in Show. offsetOff_ is not touched, so entering
  // zero in both boxes leaves them enabled until the next Show.
  texts_[id] = v != 0 ? Format(v) : std::string();
  return true;
}

}  // namespace zev
