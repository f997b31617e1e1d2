#include "editor/exchange/dxf_in_text.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/geometry/rotation.h"
#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/db/figures/text_record.h"
#include "core/tables/text_line_table.h"
#include "editor/exchange/dxf_in_geometry.h"
#include "platform/sjis.h"

namespace {

constexpr size_t kPieceBytes = 60;

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || c >= 0xE0; }
bool Fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

struct TextEntity {
  double x = 0.0, y = 0.0;
  int64_t height = 0;
  int32_t milli = 0;
  int32_t attachment = 0;  // MTEXT: 1-9, top left to bottom right; 0 none
  std::string raw;  // the value line with its line end
  int32_t textLine = 0;
};

// The piece's advance along the text; logs the characters the font lacks
// when told to.
DxfPt Advance(DxfSource& s, const std::string& piece, const TextEntity& t, PlaceFlags flags, bool log = true) {
  const int gap = TTL_GetFontGap(s.ctx, s.lineNo);
  const double scale = TTL_GetWidthScale(s.ctx, s.lineNo);
  const int32_t height = static_cast<int32_t>(t.height);
  DxfPt pen;
  for (size_t i = 0; i < piece.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(piece[i]);
    int code = c;
    unsigned char shown = c;
    if (IsLead(c) && i + 1 < piece.size()) {
      shown = static_cast<unsigned char>(piece[++i]);
      code = c * 256 + shown;
    }
    if (const FontGlyph* g = FNT_GetFontInformation(code)) {
      const FmtXY step = FNT_ConvFntPoint(g->points[0].x + gap, g->points[0].y, height, scale, 0, 0, flags);
      pen.x += step.x;
      pen.y += step.y;
      continue;
    }
    if (!log) continue;
    char text[300];
    const std::string missing = plat::ToSjis("文字ﾌｫﾝﾄ無し ｺｰﾄﾞ");
    if (s.TopLevel())
      std::snprintf(text, sizeof text, "L%3d: %s %x %c\n", t.textLine, missing.c_str(), code, shown);
    else
      std::snprintf(text, sizeof text, "%s,%s %x %c\n", s.place->name.c_str(), missing.c_str(), code, shown);
    s.Log(text);
    DxfInRun().skipped = 1;
  }
  return pen;
}

// The value in pieces of at most 60 bytes, a double-byte character kept
// whole.
std::vector<std::string> Pieces(const std::string& value) {
  std::vector<std::string> out;
  const size_t count = (value.size() + kPieceBytes - 1) / kPieceBytes;
  size_t pos = 0;
  for (size_t p = 0; p < count; ++p) {
    const size_t start = pos;
    while (pos < value.size() && pos - start < kPieceBytes) {
      const bool lead = IsLead(static_cast<unsigned char>(value[pos++]));
      if (lead && pos < value.size()) ++pos;
    }
    if (pos == start) break;  // a double-byte character ended the text early
    out.push_back(value.substr(start, pos - start));
  }
  return out;
}

// The origin (the start of the base line) of a text whose attachment point
// lies at 'at': moved back along the text by none, half or all of its
// advance, and down by none, half or all of its height, turned with the text.
DxfPt Attached(DxfSource& s, const TextEntity& t, const std::vector<std::string>& pieces, DxfPt at, int32_t milli) {
  if (t.attachment < 1 || t.attachment > 9 || !DxfInArea(at)) return at;
  const int column = (t.attachment - 1) % 3, row = (t.attachment - 1) / 3;
  int64_t width = 0;
  for (const std::string& piece : pieces) width += Advance(s, piece, t, MakePlaceFlags(0, 0), false).x;
  const int64_t dx = -width * column / 2, dy = -t.height * (2 - row) / 2;
  if (std::llabs(dx) > kDxfAreaLimit || std::llabs(dy) > kDxfAreaLimit) return at;
  auto x = static_cast<int32_t>(dx), y = static_cast<int32_t>(dy);
  sym_mir_rot(0, milli, 0, 0, &x, &y);
  return {DxfAdd(at.x, x), DxfAdd(at.y, y)};
}

int MakeText(DxfSource& s, const TextEntity& t, DxfPt origin, int32_t milli) {
  // A height beyond the work area cannot give a piece inside it.
  if (!DxfInArea(origin) || t.height == kDxfBad || t.height > kDxfAreaLimit || t.height < -kDxfAreaLimit) {
    s.Log(plat::ToSjis("範囲外文字データ ") + t.raw + " \n");
    DxfInRun().outOfArea = 1;
    return 0;
  }
  const std::string value = t.raw.empty() ? t.raw : t.raw.substr(0, t.raw.size() - 1);
  const PlaceFlags flags = MakePlaceFlags(0, milli);
  const std::vector<std::string> pieces = Pieces(value);
  origin = Attached(s, t, pieces, origin, milli);
  for (const std::string& piece : pieces) {
    const DxfPt step = Advance(s, piece, t, flags);
    if (Fits32(origin.x) && Fits32(origin.y)) {
      TextRec rec{};
      PDT_SetNewData(s.ctx, &rec, piece.c_str(), static_cast<int32_t>(origin.x), static_cast<int32_t>(origin.y),
                     s.lineNo, flags, static_cast<int32_t>(t.height));
      const bool out = rec.corner[3].x < -kDxfAreaLimit || rec.x > kDxfAreaLimit ||
                       rec.corner[0].y < -kDxfAreaLimit || rec.y > kDxfAreaLimit;
      if (out) {
        DxfInRun().outOfArea = 1;
      } else {
        DataPH* page = nullptr;
        if (s.measure) {
          if (!s.measure->Add(true)) return 0;
        } else if (!PDT_InsertNewData(s.level, &rec, &page)) {
          DxfInRun().addFailed = 1;
          return 0;
        }
      }
    } else {
      DxfInRun().outOfArea = 1;
    }
    origin = {DxfAdd(origin.x, step.x), DxfAdd(origin.y, step.y)};
  }
  return 1;
}

int ConvText(DxfSource& s, bool mtext) {
  TextEntity t;
  bool ended = false;
  // A TEXT's group 71 is its mirroring, left out; an MTEXT's is where its
  // insertion point lies on the text.
  const std::initializer_list<const char*> skip = {"2",  "3",  "4",  "5",  "6",  "7",  "8",  "30", "41",
                                                   "62", "67", "68", "69", "70", "72", "73"};
  const bool complete = DxfGroups(s, skip, [&]() -> DxfGroupAnswer {
    if (s.Is("0")) return kDxfDone;
    const bool x = s.Is("10"), y = s.Is("20"), h = s.Is("40"), a = s.Is("50"), value = s.Is("1"),
               attach = s.Is("71");
    if (!x && !y && !h && !a && !value && !attach) return kDxfOther;
    double v = 0.0;
    if (!DxfValue(s, &v)) return ended = true, kDxfDone;
    if (attach && mtext) t.attachment = s.Whole();
    if (x) t.x = v;
    if (y) t.y = v;
    if (h) t.height = DxfToDesign(v);
    if (a) t.milli = DxfMilliDegrees(v);
    if (value) {
      t.raw = s.line;
      if (mtext) DxfMTextStripPrefix(t.raw);
      if (s.counter) t.textLine = *s.counter;
    }
    return kDxfUsed;
  });
  if (!complete || ended) return 1;  // cut by the end of the file: nothing made
  int32_t milli = t.milli;
  // An MTEXT in a block turns with the insert; a TEXT keeps its own angle.
  if (mtext && !s.TopLevel()) milli = static_cast<int32_t>(static_cast<uint32_t>(milli) +
                                                            static_cast<uint32_t>(DxfMilliDegrees(s.place->angle)));
  return MakeText(s, t, s.Point(t.x, t.y), milli);
}

}  // namespace

int DxfMTextStripPrefix(std::string& text) {
  if (text.size() >= 2 && text[0] == '\\' && text[1] == 'A') {
    const size_t semi = text.find(';');
    if (semi != std::string::npos) text.erase(0, semi + 1);
  }
  return 1;
}

int DxfConvText(DxfSource& s) { return ConvText(s, false); }
int DxfConvMText(DxfSource& s) { return ConvText(s, true); }
