// The font table: the process-wide list of glyphs in file order, their
// lookups, the walk of FNT_Search and the glyphs entered at run time.
//
// NOTES ON THE DESIGN
// (1) Entries keep the order they were read or entered in, and a lookup scans
//     them from the first, so the first entry of a code wins.
// (2) The table is written only while the font is loaded at start-up or a
//     board of the earlier product is imported, and read from every thread
//     afterwards without a lock, as the rest of the system expects.
// (3) The table owns its glyphs: emptying it frees them, overwriting a glyph
//     re-sizes its record in place of the old one.
#include <cstring>

#include "core/base/font/font.h"
#include "core/base/font/font_internal.h"
#include "core/base/heap/heap.h"

namespace {

struct FontEntry {
  int32_t code;
  FontGlyph* glyph;
};

struct FontTable {
  FontEntry entries[kFntMaxEntries];
  int count = 0;
  int cursor = 0;  // the next entry FNT_Search gives
};

FontTable g_table;

size_t GlyphBytes(int count) { return sizeof(FontGlyph) + sizeof(FontPoint) * static_cast<size_t>(count); }

}  // namespace

void FntClearTable() {
  for (int i = 0; i < g_table.count; ++i) MemFree(nullptr, g_table.entries[i].glyph, "FNT_Initialize");
  g_table.count = 0;
  g_table.cursor = 0;
}

int FntAppend(FontGlyph* glyph) {
  if (g_table.count >= kFntMaxEntries) {
    MemFree(nullptr, glyph, "FNT_Entry");
    return 0;
  }
  g_table.entries[g_table.count++] = {glyph->code, glyph};
  return 1;
}

FontGlyph* FNT_FindEntry(int code, int* index) {
  for (int i = 0; i < g_table.count; ++i) {
    if (g_table.entries[i].code == code) {
      if (index) *index = i;
      return g_table.entries[i].glyph;
    }
  }
  return nullptr;
}

FontGlyph* FNT_GetFontInformation(int code) { return FNT_FindEntry(code, nullptr); }

FontPoint* FNT_Point(FontGlyph* glyph, int* count) {
  if (count) *count = glyph ? glyph->count : 0;
  return glyph ? glyph->points : nullptr;
}

FontGlyph* FNT_Search(int restart) {
  if (restart) g_table.cursor = 0;
  if (g_table.cursor < 0 || g_table.cursor >= g_table.count) return nullptr;
  return g_table.entries[g_table.cursor++].glyph;
}

int FNT_Entry(int code, int count, const FontPoint* points) {
  if (count < 1 || !points) return 0;
  int index = -1;
  FontGlyph* glyph = FNT_FindEntry(code, &index);
  if (glyph) {
    glyph = static_cast<FontGlyph*>(MemReAlloc(nullptr, glyph, GlyphBytes(count), "FNT_Entry"));
    if (!glyph) return 0;
    g_table.entries[index].glyph = glyph;
  } else {
    if (g_table.count >= kFntMaxEntries) return 0;
    glyph = static_cast<FontGlyph*>(MemAlloc(nullptr, GlyphBytes(count), "FNT_Entry"));
    if (!glyph) return 0;
    g_table.entries[g_table.count++] = {code, glyph};
  }
  glyph->code = code;
  glyph->count = count;
  std::memcpy(glyph->points, points, sizeof(FontPoint) * static_cast<size_t>(count));
  return 1;
}
