// Owner-drawn multi-column lists.
//
// NOTES ON THE DESIGN
// (1) A cell is filled the way a solid rectangle is filled on a context: an
//     opaque ExtTextOut of no text in the background colour.
// (2) Colours are chosen again only when a column's kind differs from the one
//     before it, so adjacent key columns share one choice. A colour cell
//     without a colour is a normal cell, also for that comparison.
#include "dialogs/tables/lb_columns.h"

#include <cstring>

#include "core/display/display_context.h"
#include "platform/invariant.h"

namespace zev {
namespace {

// Draws rows of fixed-width columns, places their headers, finds the column under a point and
// draws the colour choice list. A null column pointer counts as an empty table, and a width of 0
// ends one. Row texts travel as one run of zero-terminated strings, which LbTexts builds and
// LBDrawColumns walks in step with the columns. The drawing functions share the fill and the
// choice of a readable text colour, and put the background mode back when done.
plat::Rect Deflate(const plat::Rect& r, int l, int t, int rt, int b) {
  return {r.left + l, r.top + t, r.right - rt, r.bottom - b};
}

void Fill(plat::Dc* dc, const plat::Rect& r, plat::ColorRef colour) {
  dc->SetBkColor(colour);
  dc->ExtTextOut(r.left, r.top, plat::ETO_OPAQUE, &r, "");
}

// DT_NOPREFIX keeps an ampersand in a name as a character instead of an underline mark; DT_VCENTER
// works only together with DT_SINGLELINE.
constexpr unsigned kCellText = plat::DT_SINGLELINE | plat::DT_VCENTER | plat::DT_NOPREFIX;

// The number on a colour: black on a light colour, white on a dark one (the
// palette's unused colours are black), so it stays readable.
plat::ColorRef TextOn(const plat::Dc* dc, plat::ColorRef colour) {
  // Resolved first, because a palette colour does not carry its red, green and blue directly.
  const plat::ColorRef rgb = dc->Resolve(colour);
  const unsigned r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  // The weights add up to 1000, so the limit is a brightness of 128. Pure green gives 149685 and
  // black text, pure red 76245 and white text.
  return 299 * r + 587 * g + 114 * b < 128 * 1000 ? plat::Rgb(255, 255, 255) : plat::Rgb(0, 0, 0);
}

}  // namespace

// An empty cell still adds its zero byte, which keeps later texts in their columns: "A", "" and
// "B" become five bytes.
std::string LbTexts(const std::vector<std::string>& cells) {
  std::string out;
  for (const std::string& c : cells) {
    out += c;
    out += '\0';
  }
  return out;
}

int LBColumnCount(const LBColumn* columns) {
  int n = 0;
  while (columns && columns[n].width != 0) ++n;
  return n;
}

// texts must hold a string for each column, or be null for blank cells. A selected row changes its
// normal cells only; key and colour cells look the same.
void LBDrawColumns(plat::Dc* dc, const LBColumn* columns, const char* texts, const LbItem& item, int32_t colour,
                   const LbSysColours& sys) {
  const plat::GdiObject oldPen = dc->SelectObject(plat::GetStockObject(plat::WHITE_PEN));
  const plat::GdiObject grey = plat::CreatePen(plat::PS_SOLID, 1, kLbGrey);
  const int oldMode = dc->SetBkMode(plat::TRANSPARENT);
  DSP_SelectDesignPalette(dc);

  plat::Rect cell = item.rect;
  int previousKind = -1;
  plat::ColorRef background = sys.window;
  for (const LBColumn* c = columns; c && c->width != 0; ++c) {
    cell.right = cell.left + c->width * kLbCharWidth;
    const int kind = c->colourKind == kLbCellColour && colour == 0 ? kLbCellNormal : c->colourKind;
    if (kind != previousKind) {
      if (kind == kLbCellKey) {
        dc->SetTextColor(plat::Rgb(0, 0, 0));
        background = kLbGrey;
      } else if (kind == kLbCellColour) {
        background = LbPaletteColour(colour);
        dc->SetTextColor(TextOn(dc, background));
      } else {
        dc->SetTextColor(item.selected ? sys.highlightText : sys.windowText);
        background = item.selected ? sys.highlight : sys.window;
      }
      previousKind = kind;
    }
    Fill(dc, cell, background);
    // Ends at the next zero byte, so this is the text of the current column alone.
    const std::string_view text = texts ? std::string_view(texts) : std::string_view();
    switch (c->alignment) {
      case 'L': dc->DrawText(text, Deflate(cell, 5, 1, 1, 1), kCellText | plat::DT_LEFT); break;
      case 'C': dc->DrawText(text, Deflate(cell, 0, 1, 1, 1), kCellText | plat::DT_CENTER); break;
      case 'R': dc->DrawText(text, Deflate(cell, 0, 1, 6, 1), kCellText | plat::DT_RIGHT); break;
      default: TOLVA_INVARIANT(false, "a column is aligned 'L', 'C' or 'R'"); break;
    }
    // Key cells look raised: white along the left and top, black along the bottom and right. Other
    // cells get grey lines at the bottom and right.
    if (kind == kLbCellKey) {
      dc->SelectStockObject(plat::WHITE_PEN);
      dc->MoveTo(cell.left, cell.bottom - 1);
      dc->LineTo(cell.left, cell.top);
      dc->LineTo(cell.right, cell.top);
      dc->SelectStockObject(plat::BLACK_PEN);
    } else {
      dc->SelectObject(grey);
    }
    dc->MoveTo(cell.right - 1, cell.top);
    dc->LineTo(cell.right - 1, cell.bottom - 1);
    // LineTo leaves out its end point, so aiming at left - 1 paints the pixel at left.
    dc->LineTo(cell.left - 1, cell.bottom - 1);
    if (texts) texts += text.size() + 1;
    cell.left = cell.right + c->gap;
  }

  dc->SetBkMode(oldMode);
  // The old pen goes back before grey is deleted, since a pen still selected into a context cannot
  // be deleted.
  dc->SelectObject(oldPen);
  plat::DeleteObject(grey);
}

// Returns a place for each column, with a flag that is false when the header would enter the right
// margin. A clientWidth of 0 or less switches that test off.
std::vector<LbHeaderPlace> LBLayoutHeaders(const LBColumn* columns, const plat::Rect& list, int clientWidth) {
  std::vector<LbHeaderPlace> places;
  int left = list.left + 2;
  for (const LBColumn* c = columns; c && c->width != 0; ++c) {
    plat::Rect r{left, list.top - 16, left + c->width * kLbCharWidth, list.top + 2};
    places.push_back({c->header, r, clientWidth <= 0 || r.right <= clientWidth - kLbRightMargin});
    left = r.right + c->gap;
  }
  return places;
}

int LBHitColumn(const LBColumn* columns, int x) {
  int sum = 0;
  for (int i = 0; columns && columns[i].width != 0; ++i) {
    sum += columns[i].width * kLbCharWidth;
    // A point on the boundary goes to the left column: with a first width of 5, x = 5 *
    // kLbCharWidth still gives 0. Beyond the last column the result is -1.
    if (sum >= x) return i;
  }
  return -1;
}

// Item 0 for no colour and 96 items for colours 4 to 99.
int LBColorItemCount(int /*mode*/) { return 97; }
// Colours 1 to 3 have no item, so callers pass 0 or 4 to 99: colour 4 is item 1 and 99 is item 96.
int LBColorToItem(int32_t colour, int /*mode*/) { return colour == 0 ? 0 : colour - 3; }
int32_t LBItemToColor(int item, int /*mode*/) { return item == 0 ? 0 : item + 3; }

void LBDrawColorItem(plat::Dc* dc, const LbItem& item, int index, int mode, const LbSysColours& sys) {
  const int oldMode = dc->SetBkMode(plat::TRANSPARENT);
  DSP_SelectDesignPalette(dc);
  // Fills the whole item first; the smaller colour field drawn over it leaves a rim that shows the
  // selection.
  Fill(dc, item.rect, item.selected ? sys.highlight : sys.window);
  const plat::Rect textRect = Deflate(item.rect, 6, 1, 2, 1);
  // Item 0 and a negative index both get the text for no colour.
  if (index > 0) {
    const int32_t colour = LBItemToColor(index, mode);
    Fill(dc, Deflate(item.rect, 2, 1, 2, 1), LbPaletteColour(colour));
    dc->SetTextColor(TextOn(dc, LbPaletteColour(colour)));
    dc->DrawText(std::to_string(colour), textRect, kCellText | plat::DT_LEFT);
  } else {
    dc->SetTextColor(item.selected ? sys.highlightText : sys.windowText);
    dc->DrawText("指定なし", textRect, kCellText | plat::DT_LEFT);
  }
  dc->SetBkMode(oldMode);
}

}  // namespace zev
