/*
 * Turns one leader entry into figure records on the drawing and into the rubber shown while its
 * points are given. LeaderAddRecords has to succeed before LeaderBuild, which fills the
 * placeholders kept in the entry's recs; LeaderErase later deletes those same records. Build and
 * rubber share the arrowhead geometry and the text width.
 */
#include "editor/artwork/leader_records.h"

#include <cstring>
#include <vector>

#include "core/base/font/font.h"
#include "core/tables/text_line_table.h"
#include "editor/artwork/dimension_line_cmd.h"
#include "editor/artwork/leader_geometry.h"

namespace {

constexpr const char* kCaption = "LeaderMakeRubber";

// The buffer allows one code per byte, then shrinks to the count Char2Short returns.
std::vector<uint16_t> Codes(const std::string& sjis) {
  std::vector<uint16_t> codes(sjis.size() + 1);
  codes.resize(static_cast<size_t>(Char2Short(codes.data(), sjis.c_str(), static_cast<int>(sjis.size()))));
  return codes;
}

int32_t TextWidth(DDMContext* ctx, const std::vector<uint16_t>& codes, int32_t h) {
  if (codes.empty()) return 0;
  return FNT_CalcStrWidth(ctx, DimActiveTextLine(ctx), codes.data(), h, static_cast<int>(codes.size())).x;
}

// A new rubber list of the steps.
RubberList* NewList(const std::vector<RubberStep>& steps) {
  const auto n = static_cast<int32_t>(steps.size());
  auto* list = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(n), kCaption));
  if (!list) return nullptr;
  list->colour = RUBBER_COLOUR_WHITE;
  list->stepCount = n;
  std::memcpy(RubberListSteps(list), steps.data(), steps.size() * sizeof(RubberStep));
  return list;
}

RubberStep Step(RubberStepKind kind, FmtXY p) {
  RubberStep s{};
  s.kind = kind, s.x = p.x, s.y = p.y;
  return s;
}

}  // namespace

bool LeaderAddRecords(DDMContext* ctx, int code, LeaderEntry* entry, bool textWanted) {
  // With three lines, lines[3] stays empty, which LeaderBuild reads as no tail. A text needs
  // kLeaderWithTail, because its geometry has four lines.
  return DimInsertPlaceholders(DimActiveLevel(ctx), code == kLeaderNoTail ? 3 : 4, &entry->recs,
                               textWanted || entry->text);
}

int LeaderBuild(DDMContext* ctx, plat::Hwnd view, LeaderEntry* entry, bool textWanted) {
  LeaderGeomIn in;
  in.s = entry->s, in.b = entry->b, in.h = entry->h;
  in.text = textWanted || entry->text;
  const std::vector<uint16_t> codes = Codes(entry->label);
  if (in.text) {
    in.t = entry->t;
    in.width = TextWidth(ctx, codes, entry->h);
  } else {
    in.t = entry->e;
    in.tail = !entry->recs.lines[3].Empty();
  }
  const LeaderGeomOut out = LeaderBuildGeom(in);
  const int32_t lineNo = DimActiveLineNo(ctx);
  for (int i = 0; i < out.lineCount; ++i) DimFillLine(entry->recs.lines[i], lineNo, out.lines[i].a, out.lines[i].b);
  if (in.text) {
    DimFillText(ctx, entry->recs.text, entry->label, out.origin, DimActiveTextLine(ctx), out.angle, entry->h);
    // The user's point is overwritten, so building the same entry twice would move the text. With
    // bend x 0, text x 1000, width 400 and height 100, the gap is 75 and x becomes 525; a second
    // build would give 75.
    entry->t = out.origin;
  }
  DimShowRecords(ctx, view, entry->recs);
  return 1;
}

RubberList* LeaderMakeRubber(DDMContext* ctx, int stage, const LeaderEntry& entry) {
  // No bend exists yet, so the arrowhead has no direction.
  if (stage == 1) return DimMakeRubber(entry.s, {}, 1);
  const auto head = LeaderArrowhead(entry.s, entry.b, entry.h);
  // The last step, a zero relative line from the bend, is the part that follows the cursor.
  std::vector<RubberStep> steps{Step(RUBBER_MOVE, head[0].a), Step(RUBBER_LINE, head[0].b),
                                Step(RUBBER_MOVE, head[1].a), Step(RUBBER_LINE, head[1].b),
                                Step(RUBBER_MOVE, entry.s),   Step(RUBBER_LINE, entry.b),
                                Step(RUBBER_MOVE, entry.b),   Step(RUBBER_REL_LINE, {0, 0})};
  RubberList* list = NewList(steps);
  if (!list || !entry.text) return list;
  const std::vector<uint16_t> codes = Codes(entry.label);
  if (codes.empty()) return list;
  const int32_t row = DimActiveTextLine(ctx);
  return FNT_TextRubber(list, codes.data(), TextWidth(ctx, codes, entry.h), entry.h, TTL_GetWidthScale(ctx, row),
                        static_cast<int>(codes.size()), 0, 0, 0, TTL_GetFontGap(ctx, row), 0, 0, 0);
}

void LeaderErase(DDMContext* ctx, plat::Hwnd view, const LeaderEntry& entry) {
  // The entry still refers to the deleted records, so the caller must drop it afterwards.
  DimEraseRecords(ctx, view, entry.recs);
}
