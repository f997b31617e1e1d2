// The checks "チャイルド登録" and "作業画面に展開" run before a part is
// written, in their order: each generator's own first steps, then the shared
// ones (prefix, pad elements, silk and outline lines). Comparisons are made
// on the millimetre values. Last, the part is built once, so that whatever
// the file cannot hold (16-bit counts, rows without a size, mask lines of no
// length, a chamfer longer than its side) is refused before anything is
// written.
#include <cstring>
#include <utility>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "dialogs/footprint/chi_gen_engine.h"
#include "dialogs/footprint/chi_gen_shapes.h"
#include "dialogs/zevdlg_strings.h"

namespace {

using namespace zev;

bool RowExists(const std::vector<ChiGenLineRow>& rows, int32_t index) {
  return index >= 0 && size_t(index) < rows.size();
}
double Mm(int32_t size) { return size / kUnitsPerMm; }

// The texts of one pad element's checks.
struct ElementTexts {
  int lineOver, lineEqual, widthPitch, fillOverWidth, fillOverLen;
};
constexpr ElementTexts kTexts[4] = {
    {kStrChiTermLineOver, kStrChiTermLineEqual, kStrChiTermWidthPitch, kStrChiTermFillOverWidth,
     kStrChiTermFillOverLen},
    {0, 0, kStrChiResistWidthPitch, kStrChiResistFillOverWidth, kStrChiResistFillOverLen},
    {kStrChiMaskLineOver, kStrChiMaskLineEqual, kStrChiMaskWidthPitch, kStrChiMaskFillOverWidth,
     kStrChiMaskFillOverLen},
    {kStrChiOtherLineOver, kStrChiOtherLineEqual, kStrChiOtherWidthPitch, kStrChiOtherFillOverWidth,
     kStrChiOtherFillOverLen},
};

// The labels naming a field, for the refusal of a value not entered.
using Field = std::vector<int>;
constexpr int kRowLabels[4] = {kStrChiTermRow, kStrChiResistRow, kStrChiMaskRow, kStrChiOtherRow};

// kStrChiMissing with the field it names in *field.
int Missing(Field* field, Field named) {
  *field = std::move(named);
  return kStrChiMissing;
}

// The silk or outline box's empty side, if any.
bool BoxSideMissing(const ChiGenParam& p, Field* field) {
  if (p.silkLevel && p.silkX == 0) return Missing(field, {kStrChiSilkX});
  if (p.silkLevel && p.silkY == 0) return Missing(field, {kStrChiSilkY});
  if (p.outlineLevel && p.outlineX == 0) return Missing(field, {kStrChiOutlineX});
  if (p.outlineLevel && p.outlineY == 0) return Missing(field, {kStrChiOutlineY});
  return false;
}

// The first of the values every generator needs that is not set.
int PadValuesMissing(const ChiGenParam& p, Field* field) {
  if (p.termLevel == 0) return Missing(field, {kStrChiTermRow, kStrChiLevelHead});
  if (p.dummyViaNo == 0) return Missing(field, {kStrChiDummyVia});
  return 0;
}

// The generator's own first steps: 0 or the refusal (the field named when a
// value is not entered).
int FirstSteps(ChiGenKind kind, const ChiGenParam& p, Field* field) {
  const double L = p.termLen;
  switch (kind) {
    case ChiGenKind::Qfp:
      if (L == 0) return Missing(field, {kStrChiTermLen});
      if (2 * L > p.termSpanY) return kStrChiYTwiceL;
      if (2 * L > p.termSpanX) return kStrChiXTwiceL;
      if (p.pitch == 0) return Missing(field, {kStrChiPitch});
      if (p.termSpanX == 0) return Missing(field, {kStrChiSpanX});
      if (p.termSpanY == 0) return Missing(field, {kStrChiSpanY});
      if (BoxSideMissing(p, field)) return kStrChiMissing;
      if (p.pinCountX == 0) return Missing(field, {kStrChiCountX});
      if (p.pinCountY == 0) return Missing(field, {kStrChiCountY});
      return PadValuesMissing(p, field);
    case ChiGenKind::Sop:
      if (L == 0) return Missing(field, {kStrChiTermLen});
      if (2 * L > p.termSpanY) return kStrChiYTwiceL;
      if (p.pitch == 0) return Missing(field, {kStrChiPitch});
      if (p.termSpanY == 0) return Missing(field, {kStrChiSpanY});
      if (p.silkLevel && p.silkX == 0) return Missing(field, {kStrChiSilkX});
      if (p.silkLevel && p.silkY == 0) return Missing(field, {kStrChiSilkY});
      if (p.silkLevel && 2 * p.silkChamfer > p.silkY) return kStrChiSilkRadius;
      if (p.outlineLevel && 2 * p.outlineChamfer > p.outlineY) return kStrChiOutlineRadius;
      if (p.pinCountX == 0) return Missing(field, {kStrChiSopCount});
      return PadValuesMissing(p, field);
    case ChiGenKind::Chip:
      if (L == 0) return Missing(field, {kStrChiTermLen});
      if (2 * L > p.termSpanX) return kStrChiXTwiceL;
      if (p.termSpanX == 0) return Missing(field, {kStrChiSpanX});
      if (BoxSideMissing(p, field)) return kStrChiMissing;
      return PadValuesMissing(p, field);
    case ChiGenKind::Bga: break;
  }
  return 0;
}

int32_t PinCount(ChiGenKind kind, const ChiGenParam& p) {
  switch (kind) {
    case ChiGenKind::Qfp: return 2 * (p.pinCountX + p.pinCountY);
    case ChiGenKind::Sop: return 2 * p.pinCountX;
    default: return 2;
  }
}

// The pad elements in line or fill mode: notices go into r, the refusal out.
int ElementSteps(ChiGenKind kind, const ChiGenParam& p, const ChiGenTables& t, ChiGenAction action,
                 ChiGenCheckResult* r, Field* field) {
  const double L = p.termLen;
  const bool pitchChecks = kind != ChiGenKind::Chip;
  for (const chigen::Element& e : chigen::ElementsOn(p)) {
    const ElementTexts& tx = kTexts[e.kind];
    if (p.padMode == 0) {
      const Field line = {kRowLabels[e.kind], kStrChiLineHead};
      if (e.kind == 1) {  // the resist line's size is not tested
        if (!RowExists(t.lines, e.line)) return Missing(field, line);
        continue;
      }
      const int32_t size = ChiGenRowSize(t, t.lines, e.line);
      if (size < 0) return Missing(field, line);
      const double w = Mm(size);
      if (w > L) return tx.lineOver;
      if (w == L) return tx.lineEqual;
      // The shortened mask line is L - w - 2d long: nothing is left of it
      // from w >= L - 2d on.
      if (e.kind == 2 && p.maskShortenOn && w >= L - 2 * p.maskShorten) return kStrChiMaskLineShorten;
      continue;
    }
    const int32_t size = ChiGenRowSize(t, t.planeLines, e.fill);
    if (size < 0 || e.width == 0) return Missing(field, {kRowLabels[e.kind], kStrChiFillHead});
    if (pitchChecks && (e.kind == 0 ? e.width >= p.pitch : e.width > p.pitch)) return tx.widthPitch;
    // The other element's notices end the SOP's expand.
    const bool notice = !(kind == ChiGenKind::Sop && action == ChiGenAction::Expand && e.kind == 3);
    const double f = Mm(size);
    for (const auto& [over, id] : {std::pair{f > e.width, tx.fillOverWidth}, std::pair{f > L, tx.fillOverLen}}) {
      if (!over) continue;
      if (!notice) return id;
      r->notices.push_back(id);
    }
  }
  return 0;
}

int BgaSteps(const ChiGenParam& p, const ChiGenTables& t, Field* field) {
  const ChiGenBgaBlock& g = p.bga;
  if (g.pitchX == 0) return Missing(field, {kStrChiBgaPitchX});
  if (g.pitchY == 0) return Missing(field, {kStrChiBgaPitchY});
  if (g.columnCount == 0) return Missing(field, {kStrChiBgaColumns});
  if (g.rowCount == 0) return Missing(field, {kStrChiBgaRows});
  if (p.padMode != 0) {
    if (p.termLevel == 0) return Missing(field, {kStrChiTermLevel});
    if (!RowExists(t.planeLines, p.termFill) || p.termWidth == 0)
      return Missing(field, {kStrChiTermRow, kStrChiBgaPadGroup});
    if (p.dummyViaNo == 0) return Missing(field, {kStrChiDummyVia});
    for (const chigen::Element& e : chigen::ElementsOn(p))
      if (e.kind && (!RowExists(t.planeLines, e.fill) || e.width == 0))
        return Missing(field, {kRowLabels[e.kind], kStrChiBgaPadGroup});
  }
  if (BoxSideMissing(p, field)) return kStrChiMissing;
  return 0;
}

}  // namespace

ChiGenCheckResult ChiGenCheck(ChiGenKind kind, ChiGenParam* p, const ChiGenTables& t, ChiGenAction action) {
  ChiGenCheckResult r;
  auto refuse = [&r](int id) {
    r.refusal = id;
    return r;
  };
  if (kind == ChiGenKind::Bga) {
    if (const int id = BgaSteps(*p, t, &r.missing)) return refuse(id);
  } else {
    if (const int id = FirstSteps(kind, *p, &r.missing)) return refuse(id);
    if (p->prefixOn) {
      if (p->prefix[0] == ' ') std::memset(p->prefix, 0, sizeof p->prefix);
      if (p->prefix[0] == '\0') return refuse(kStrChiPrefixMissing);
    }
    if (!chigen::PinNamesFit(*p, PinCount(kind, *p))) return refuse(kStrChiPinNameLong);
    if (const int id = ElementSteps(kind, *p, t, action, &r, &r.missing)) return refuse(id);
  }
  if (p->silkLevel && !RowExists(t.lines, p->silkLine)) return refuse(Missing(&r.missing, {kStrChiSilkGroup}));
  // The QFP's and the BGA's expand write an outline without a line.
  const bool outlineTested = action == ChiGenAction::Register || kind == ChiGenKind::Sop || kind == ChiGenKind::Chip;
  if (outlineTested && p->outlineLevel && !RowExists(t.lines, p->outlineLine))
    return refuse(Missing(&r.missing, {kStrChiOutlineGroup}));
  ChiGenPart part;
  if (const int id = ChiGenBuild(kind, *p, t, &part)) return refuse(id);
  return r;
}
