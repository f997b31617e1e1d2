// Cutting a text into the pieces a part-library text record can hold.
//
// A piece holds at most 13 bytes, or 14 when a double-byte character starts
// at its 13th. Only Shift-JIS lead bytes (0x81-0x9F, 0xE0-0xFC) pair with the
// next byte: half-width kana stay single, and a lead byte at the very end
// pairs with nothing. Only the pieces the text fills are made.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/text_kind.h"
#include "core/editops/chi_writer.h"
#include "core/tables/text_line_table.h"

namespace {

constexpr int kPieceBytes = 13;

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// {start, length} of each piece.
std::vector<std::pair<int, int>> Pieces(const char* bytes, int n) {
  std::vector<std::pair<int, int>> out;
  int at = 0;
  while (at < n) {
    const int start = at;
    while (at < n && at - start < kPieceBytes) at += (IsLead(uint8_t(bytes[at])) && at + 1 < n) ? 2 : 1;
    out.push_back({start, at - start});
  }
  return out;
}

// The pen's advance over the piece's characters, in design units.
FmtXY Advance(DDMContext* ctx, const TextRec& t, const char* bytes, int n) {
  const int gap = TTL_GetFontGap(ctx, t.textLineNo);
  const double scale = TTL_GetWidthScale(ctx, t.textLineNo);
  FmtXY sum{0, 0};
  for (int i = 0; i < n;) {
    int code = uint8_t(bytes[i]);
    if (IsLead(uint8_t(bytes[i])) && i + 1 < n) code = code * 256 + uint8_t(bytes[++i]);
    ++i;
    const FontGlyph* glyph = FNT_GetFontInformation(code);
    if (!glyph || glyph->count < 1) continue;
    const FmtXY p = FNT_ConvFntPoint(glyph->points[0].x + gap, glyph->points[0].y, t.height, scale, 0, 0, t.flags);
    sum.x += p.x;
    sum.y += p.y;
  }
  return sum;
}

}  // namespace

TextRec* ChiTextSplit(DDMContext* ctx, const PartRegistList* texts, int32_t* count) {
  *count = 0;
  if (!texts || !texts->items || texts->count <= 0) return nullptr;
  const TextRec& t = *static_cast<const TextRec*>(texts->items[texts->count - 1].record);
  char bytes[2 * kTextMaxCodes + 1] = {};
  const int n = Short2Char(bytes, t.codes, std::clamp<int>(t.count, 0, kTextMaxCodes));
  const auto pieces = Pieces(bytes, n);
  if (pieces.empty()) return nullptr;
  auto* out = static_cast<TextRec*>(MemAlloc(nullptr, sizeof(TextRec) * pieces.size(), "ChiTextSplit"));
  if (!out) return nullptr;
  FmtXY origin{t.x, t.y};
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (k > 0) {
      const FmtXY a = Advance(ctx, t, bytes + pieces[k - 1].first, pieces[k - 1].second);
      origin.x += a.x;
      origin.y += a.y;
    }
    char piece[2 * kPieceBytes] = {};
    std::memcpy(piece, bytes + pieces[k].first, size_t(pieces[k].second));
    PDT_SetNewData(ctx, &out[k], piece, origin.x, origin.y, t.textLineNo, t.flags, t.height);
  }
  *count = int32_t(pieces.size());
  return out;
}
