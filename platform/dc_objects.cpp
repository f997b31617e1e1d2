// The process-wide table of pens, brushes and regions that device contexts
// select. Handles are never reused within a run, so a stale handle is
// "unknown", never another object. Stock objects live outside the table.
#include "platform/dc_objects.h"

#include <QPolygon>

#include <algorithm>
#include <map>
#include <mutex>
#include <variant>

namespace plat {
namespace {

// The top bit marks a stock handle and the bits below it hold the stock number. Add stops before
// this value, so table handles never carry the bit.
constexpr GdiObject kStockBase = 0x80000000u;

using Object = std::variant<PenState, BrushState, LogFont, QRegion>;

// The mutex guards both the map and the counter. Counting starts at 1, which leaves 0 free to mean
// "no object".
struct Table {
  std::mutex mutex;
  std::map<GdiObject, Object> objects;
  GdiObject next = 1;
};

// Built on first use, so it also works for callers that run during static initialisation.
Table& Objects() {
  static Table t;
  return t;
}

// Takes the lock itself; the mutex is not recursive, so a caller must not hold it.
GdiObject Add(Object o) {
  Table& t = Objects();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (t.next >= kStockBase) return 0;  // exhausted
  GdiObject h = t.next++;
  t.objects.emplace(h, std::move(o));
  return h;
}

// Copies the object out under the lock, so the caller's copy outlives a later delete or
// CombineRgn. A handle of another kind fails like an unknown one and leaves *out untouched.
template <typename T>
bool Get(GdiObject h, T* out) {
  Table& t = Objects();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.objects.find(h);
  if (it == t.objects.end() || !std::holds_alternative<T>(it->second)) return false;
  *out = std::get<T>(it->second);
  return true;
}

bool StockPen(int id, PenState* pen) {
  if (id < WHITE_PEN || id > NULL_PEN) return false;
  *pen = SimplePen(id == NULL_PEN, id == WHITE_PEN ? Rgb(255, 255, 255) : 0u);
  return true;
}

bool StockBrush(int id, BrushState* brush) {
  // Indexed by the stock number itself, so the order must follow those numbers. NULL_BRUSH has no
  // entry and must be tested before the lookup.
  static constexpr ColorRef kColors[] = {Rgb(255, 255, 255), Rgb(192, 192, 192), Rgb(128, 128, 128),
                                         Rgb(64, 64, 64), Rgb(0, 0, 0)};
  if (id < WHITE_BRUSH || id > NULL_BRUSH) return false;
  *brush = SimpleBrush(id == NULL_BRUSH, id == NULL_BRUSH ? 0u : kColors[id]);
  return true;
}


}  // namespace

GdiObject GetStockObject(int object) {
  return (object >= WHITE_BRUSH && object <= NULL_PEN) || object == SYSTEM_FONT
             ? kStockBase | static_cast<GdiObject>(object)
             : 0;
}

GdiObject CreateFontIndirect(const LogFont& font) { return Add(font); }

bool GetFontState(GdiObject object, LogFont* font) {
  if (object & kStockBase) {
    // The system font is the one stock handle that is a font; it reads as a default LogFont.
    if (object != GetStockObject(SYSTEM_FONT)) return false;
    *font = LogFont{};
    return true;
  }
  return Get(object, font);
}

GdiObject CreatePen(unsigned style, int width, ColorRef color) {
  PenState p;
  p.style = style & PS_STYLE_MASK;
  p.null = p.style == PS_NULL;
  p.color = color;
  // Widths of 0, 1 and below all become a one-pixel cosmetic pen; 2 and up scale with the mapping.
  p.geometric = width > 1;
  p.width = p.geometric ? width : 1;
  return Add(p);
}

GdiObject ExtCreatePen(unsigned style, int width, const LogBrush& brush, int count, const uint32_t* styles) {
  PenState p;
  // Unlike CreatePen, this keeps the end cap and join bits, which PainterDc::MakePen reads for
  // geometric pens.
  p.style = style & ~PS_GEOMETRIC;
  p.null = (style & PS_STYLE_MASK) == PS_NULL || brush.style == BS_NULL;
  p.color = brush.color;
  p.geometric = (style & PS_GEOMETRIC) != 0;
  p.width = p.geometric ? std::max(width, 1) : 1;
  constexpr unsigned kUserStyle = 7;
  // The dash lengths are copied, so the caller's array may go away afterwards. For other styles
  // dashes stays empty.
  if ((style & PS_STYLE_MASK) == kUserStyle && styles && count > 0) p.dashes.assign(styles, styles + count);
  return Add(p);
}

GdiObject CreateSolidBrush(ColorRef color) { return CreateBrushIndirect(LogBrush{BS_SOLID, color, 0}); }

GdiObject CreateHatchBrush(unsigned hatch, ColorRef color) {
  return CreateBrushIndirect(LogBrush{BS_HATCHED, color, hatch});
}

GdiObject CreateBrushIndirect(const LogBrush& brush) {
  BrushState b;
  b.style = brush.style;
  b.null = brush.style == BS_NULL;
  b.color = brush.color;
  b.hatch = brush.hatch;
  return Add(b);
}

GdiObject CreatePatternBrush(const ColorRef* pixels64) {
  BrushState b;
  b.style = BS_PATTERN;
  // Reads exactly 64 colours, so the array must hold that many: 8 rows of 8, row by row.
  b.pattern.assign(pixels64, pixels64 + 64);
  return Add(b);
}

GdiObject CreatePolygonRgn(const Point* points, int count, int fill_mode) {
  QPolygon poly;
  for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
  return Add(QRegion(poly, fill_mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

GdiObject CreateRectRgn(int left, int top, int right, int bottom) {
  // The corners may come in any order; right and bottom are excluded.
  Rect r = Normalized(Rect{left, top, right, bottom});
  return Add(QRegion(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

int CombineRgn(GdiObject dest, GdiObject a, GdiObject b, int mode) {
  QRegion ra, rb;
  // The sources are copied out before the lock below, because GetRegion takes the same mutex and
  // would deadlock under it. Working on copies also lets dest be a or b.
  if (!GetRegion(a, &ra) || (mode != RGN_COPY && !GetRegion(b, &rb))) return RGN_ERROR;
  QRegion out;
  switch (mode) {
    case RGN_AND: out = ra & rb; break;
    case RGN_OR: out = ra | rb; break;
    case RGN_XOR: out = ra ^ rb; break;
    case RGN_DIFF: out = ra - rb; break;
    case RGN_COPY: out = ra; break;
    // An unknown mode leaves dest as it was.
    default: return RGN_ERROR;
  }
  Table& t = Objects();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.objects.find(dest);
  if (it == t.objects.end() || !std::holds_alternative<QRegion>(it->second)) return RGN_ERROR;
  it->second = out;
  return out.isEmpty() ? NULLREGION : out.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool GetRgnBox(GdiObject region, Rect* box) {
  QRegion r;
  if (!GetRegion(region, &r) || r.isEmpty()) return false;
  // QRect::right() is the last column inside, so one is added: columns 10 to 19 give a box right
  // of 20.
  QRect b = r.boundingRect();
  *box = Rect{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  return true;
}

bool PtInRegion(GdiObject region, int x, int y) {
  QRegion r;
  return GetRegion(region, &r) && r.contains(QPoint(x, y));
}

bool DeleteObject(GdiObject object) {
  // Stock objects are not in the table: deleting one does nothing and succeeds if its number is
  // valid.
  if (object & kStockBase) return GetStockObject(static_cast<int>(object & ~kStockBase)) != 0;
  Table& t = Objects();
  std::lock_guard<std::mutex> lock(t.mutex);
  return t.objects.erase(object) == 1;
}

bool GetPenState(GdiObject object, PenState* pen) {
  if (object & kStockBase) return StockPen(static_cast<int>(object & ~kStockBase), pen);
  return Get(object, pen);
}

bool GetBrushState(GdiObject object, BrushState* brush) {
  if (object & kStockBase) return StockBrush(static_cast<int>(object & ~kStockBase), brush);
  return Get(object, brush);
}

bool GetRegion(GdiObject region, QRegion* out) { return Get(region, out); }

}  // namespace plat
