// Printer and preview contexts, and the print preview.
#include "core/display/print_contexts.h"

#include <algorithm>
#include <cstring>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/db_lock.h"
#include "core/display/draw_tools.h"
#include "core/display/page_walk.h"
#include "core/display/print_passes.h"
#include "core/tables/system_table.h"
#include "core/base/res/string_table.h"
#include "platform/screen.h"
#include "platform/sjis.h"

namespace {

// Taken off the window's width and height in pixels, which leaves about 6 on each side of a
// centred sheet at zoom 1, room for the shadow DDM_PrintPreview draws 5 pixels off.
constexpr int kPreviewSpare = 12;
constexpr int kStrHeaderDate = 1604, kStrHeaderTime = 1605;
// Distances of the header from the right and top margins; PRN_DrawHeader turns them into twips by
// way of 25.4 mm to the inch.
constexpr double kHeaderRightMm = 2.0, kHeaderTopMm = 1.5625, kTwipsPerInch = 1440.0;
// Ten points in twips, in the Gothic face of the Japanese system.
constexpr int kHeaderFontHeight = -200;
constexpr const char* kHeaderFace = "ＭＳ ゴシック";
// Both DDM_Print and DDM_PrintPreview return 0 before drawing anything when DDM_TablesListed
// refuses these.
constexpr uint32_t kPrintTables[] = {0x2030, 0x2040, 0x2070, 0x2080, 0x2090, 0x20A0, 0x2100, 0x2300};

DisplaySC* NewContext(plat::Hwnd owner) {
  return static_cast<DisplaySC*>(MemAlloc(owner, sizeof(DisplaySC), "GetDisplaySC"));
}

// Mapping with the page centre at the origin and y upwards, palette, black
// pen, copy operation, transparent text.
void MapPage(DisplaySC* sc, plat::Dc* dc, int w, int h, const PrintSetup& setup) {
  sc->dc = dc;
  sc->callerOwned = 1;
  sc->colourFlag = 0;
  // A monochrome setup leaves the design palette unselected.
  sc->paletteFlag = setup.monochrome == 0;
  sc->viewMode = setup.viewMode;
  DSP_MapCentred(dc, w, h);
  if (sc->paletteFlag) DSP_SelectDesignPalette(dc);
  dc->SelectStockObject(plat::BLACK_PEN);
  dc->SetROP2(plat::R2_COPYPEN);
  dc->SetBkMode(plat::TRANSPARENT);
}

// The page's display area and centre into the context.
void PutPage(DisplaySC* sc, const PrintPageRect& page) {
  sc->x1 = page.rect.x1, sc->y1 = page.rect.y1, sc->x2 = page.rect.x2, sc->y2 = page.rect.y2;
  sc->centreX = page.centre.x, sc->centreY = page.centre.y;
}

// The boxes are given in the mapped coordinates of the dc, where y grows upwards, so y1 is the
// upper edge. The stock brush needs no deleting, the region does.
void FillBox(plat::Dc* dc, int x1, int y1, int x2, int y2, int stockBrush) {
  const plat::GdiObject r = plat::CreateRectRgn(x1, y1, x2, y2);
  dc->FillRgn(r, plat::GetStockObject(stockBrush));
  plat::DeleteObject(r);
}

// Limits drawing to the page: its corners on the device, the bottom right
// one pixel further. The region to delete after the page.
plat::GdiObject ClipToPage(DisplaySC* sc) {
  // Two conversions are needed: design units to the dc's logical units, then those to device
  // pixels, because a clip region is measured in device pixels. The mapping must therefore be set
  // before this is called.
  const FmtXY a = DSP_LPtoDPz(sc, sc->x1, sc->y1), b = DSP_LPtoDPz(sc, sc->x2, sc->y2);
  const plat::Point p = sc->dc->LPtoDP(plat::Point{a.x, a.y}), q = sc->dc->LPtoDP(plat::Point{b.x, b.y});
  const plat::GdiObject r = plat::CreateRectRgn(p.x, p.y, q.x + 1, q.y + 1);
  sc->dc->SelectClipRgn(r);
  return r;
}

// A settings text field (CP932, NUL-terminated within its size) as UTF-8.
template <size_t N>
std::string Field(const char (&f)[N]) {
  // strnlen stops at the array's end, so a field filled to its last byte without a NUL is still
  // read within bounds.
  return plat::FromSjis(std::string_view(f, strnlen(f, N)));
}

// The format's three %s filled in order.
std::string Three(int id, const std::string& a, const std::string& b, const std::string& c) {
  // The format "%s-%s-%s" with 1, 2 and 3 gives "1-2-3". A fourth %s would be copied as it stands,
  // and a %s inside an argument is not filled, since only the format is scanned.
  std::string out, fmt = QNT_LoadString(id);
  const std::string* args[3] = {&a, &b, &c};
  int k = 0;
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt.compare(i, 2, "%s") == 0 && k < 3) {
      out += *args[k++];
      ++i;
    } else {
      out += fmt[i];
    }
  }
  return out;
}

}  // namespace

// Joins the parts that are switched on in the order text, date, time, with no separator added;
// empty when all three are off.
std::string PRN_HeaderText(const PrintSetup& s) {
  std::string text;
  if (s.headerOn) text += Field(s.headerText);
  if (s.dateOn) text += Three(kStrHeaderDate, Field(s.year), Field(s.month), Field(s.day));
  if (s.timeOn) text += Three(kStrHeaderTime, Field(s.hour), Field(s.minute), Field(s.second));
  return text;
}

int PRN_DrawHeader(DisplaySC* sc, const PrintSetup& s) {
  if (!sc || !sc->dc) return 1;
  plat::Dc* dc = sc->dc;
  // Replaces the page-centred mapping by twips from the page's top left corner and does not put it
  // back, even when there is no text. The caller must map the page again before drawing figures.
  dc->SetMapMode(plat::MM_TWIPS);
  dc->SetViewportOrgEx(0, 0);
  dc->SetWindowOrgEx(0, 0);
  const std::string text = PRN_HeaderText(s);
  if (text.empty()) return 1;
  dc->SelectStockObject(plat::BLACK_PEN);
  dc->SetTextColor(0);
  plat::LogFont lf;
  lf.height = kHeaderFontHeight;
  lf.face = kHeaderFace;
  const plat::GdiObject font = plat::CreateFontIndirect(lf);
  const plat::GdiObject old = dc->SelectObject(font);
  int width = 0, height = 0;
  dc->GetTextExtentPoint32(text, &width, &height);
  // Right-aligned by subtracting the text's width: paper 210 mm wide with a 10 mm right margin
  // puts the right end at 198 / 25.4 * 1440, about 11225 twips, so a text 2000 wide starts at
  // about 9225.
  const int x = dtol((s.paperWidth - s.marginRight - kHeaderRightMm) / 25.4 * kTwipsPerInch - width);
  // Negative because y grows upwards in MM_TWIPS and the origin is the top of the page.
  const int y = -dtol((s.marginTop + kHeaderTopMm) / 25.4 * kTwipsPerInch);
  dc->TextOut(x, y, text);
  // The font must be out of the dc before it is deleted.
  dc->SelectObject(old);
  plat::DeleteObject(font);
  return 1;
}

DisplaySC* PRN_SetPrinterSC(DisplaySC* sc, plat::Hwnd, plat::Dc* dc, const PrintSetup& s) {
  if (!sc || !dc) return sc;
  // Design units per printer pixel: the paper's size spread over the printable pixel count.
  // PRN_GetPrinterSC refuses sizes of zero or less before this divides by them; a direct caller
  // must see to that itself.
  sc->unitsX = dtol(s.paperWidth * kUnitsPerMm / s.printableWidth);
  sc->unitsY = dtol(s.paperHeight * kUnitsPerMm / s.printableHeight);
  sc->zoom = s.zoom;
  MapPage(sc, dc, s.printableWidth, s.printableHeight, s);
  return sc;
}

DisplaySC* PRN_GetPrinterSC(plat::Hwnd owner, plat::Dc* dc, const PrintSetup& s) {
  // Written as a negated comparison, the zoom test also turns away a NaN.
  if (!dc || s.paperWidth <= 0 || s.paperHeight <= 0 || s.printableWidth <= 0 || s.printableHeight <= 0 ||
      !(s.zoom > 0.0))
    return nullptr;
  DisplaySC* sc = NewContext(owner);
  return sc ? PRN_SetPrinterSC(sc, owner, dc, s) : nullptr;
}

DisplaySC* PRN_SetPreviewSC(DisplaySC* sc, plat::Hwnd, plat::Dc* dc, PrintSetup& s, plat::Rect client) {
  if (!sc || !dc) return sc;
  const plat::ScreenSize px = plat::PrimaryScreenSize(), mm = plat::PrimaryScreenMillimetres();
  // Design units per screen pixel, from the screen's physical size: 508 mm over 1920 pixels gives
  // 26458. The inner limit avoids a division by zero, the outer one a scale of 0.
  sc->unitsX = std::max(1, int(int64_t(mm.width) * 100000 / std::max(px.width, 1)));
  sc->unitsY = std::max(1, int(int64_t(mm.height) * 100000 / std::max(px.height, 1)));
  const int w = client.right - client.left, h = client.bottom - client.top;
  MapPage(sc, dc, w, h, s);
  // DDM_PrintPreview lays out its pages with this value, so a preview context has to be set up
  // before the page walk starts.
  s.previewZoom = s.zoom;
  // One sheet fits the window with pixels to spare; a window smaller than
  // the spare still gets a positive zoom.
  const double fx = std::max(w - kPreviewSpare, 1) * double(sc->unitsX) / (s.paperWidth * kUnitsPerMm);
  const double fy = std::max(h - kPreviewSpare, 1) * double(sc->unitsY) / (s.paperHeight * kUnitsPerMm);
  // The smaller factor makes the whole sheet fit in both directions: 0.5 across and 0.4 down at a
  // setup zoom of 2 give 0.8.
  sc->zoom = std::min(fx, fy) * s.zoom;
  return sc;
}

DisplaySC* PRN_GetPreviewSC(plat::Hwnd window, plat::Dc* dc, PrintSetup& s, plat::Rect client) {
  if (!dc || s.paperWidth <= 0 || s.paperHeight <= 0 || !(s.zoom > 0.0) || client.right - client.left < 2 ||
      client.bottom - client.top < 2)
    return nullptr;
  DisplaySC* sc = NewContext(window);
  return sc ? PRN_SetPreviewSC(sc, window, dc, s, client) : nullptr;
}

// Gives 0 for a null context, so the callers' destructors may run after a failed creation.
int PRN_ReleaseSC(plat::Hwnd owner, DisplaySC* sc) {
  if (!sc) return 0;
  return MemFree(owner, sc, "ReleaseSC") ? 1 : 0;
}

int DDM_PrintPreview(DDMContext* ctx, plat::Hwnd window, PrintSetup& setup, plat::Dc* dc, plat::Rect client) {
  TablePageList* list = DDM_FindTablePageList(ctx);
  if (!list) return 1;
  if (!DDM_TablesListed(ctx, list, kPrintTables, std::size(kPrintTables))) return 0;
  // The preview never waits for the editor: busy, it is painted again later.
  if (!DDM_TryEnterCriticalSection()) return 1;
  // Frees the context and then leaves the critical section on every way out from here, including
  // the return for a context that could not be made.
  struct Hold {
    plat::Hwnd window;
    DisplaySC* sc;
    ~Hold() {
      PRN_ReleaseSC(window, sc);
      DDM_LeaveCriticalSection();
    }
  } hold{window, PRN_GetPreviewSC(window, dc, setup, client)};
  DisplaySC* sc = hold.sc;
  if (!sc) return 1;
  DDM_ForPrintPages(setup, setup.previewZoom, [&](int32_t number, const PrintPageRect& page) {
    // Returning true goes on to the next page; the page wanted is drawn and ends the walk with
    // false.
    if (number != setup.previewPage) return true;
    // ClipToPage reads this area from the context, so it has to be stored first.
    PutPage(sc, page);
    PRN_SetPreviewSC(sc, window, dc, setup, client);
    // Half the sheet in design units at the preview zoom: 210 mm at zoom 2 is 21000000 / 2 / 2 =
    // 5250000.
    const double hw = int64_t(setup.paperWidth * 100000) / 2 / setup.previewZoom;
    const double hh = int64_t(setup.paperHeight * 100000) / 2 / setup.previewZoom;
    const FmtXY a = DSP_LPtoDPz(sc, dtol(page.centre.x - hw), dtol(page.centre.y + hh));
    const FmtXY b = DSP_LPtoDPz(sc, dtol(page.centre.x + hw), dtol(page.centre.y - hh));
    // The shadow goes first, shifted right and down, so that the white sheet covers all but its
    // right and lower edges.
    FillBox(dc, a.x + 5, a.y - 5, b.x + 6, b.y - 6, plat::DKGRAY_BRUSH);
    FillBox(dc, a.x, a.y, b.x + 1, b.y - 1, plat::WHITE_BRUSH);
    const plat::GdiObject clip = ClipToPage(sc);
    DrawState ds = NewDrawState();
    DDM_PrintPage(ctx, nullptr, sc, &ds, setup, 0);
    // The clip is lifted before its region is deleted, and before the next paint uses the dc.
    dc->SelectClipRgn(0);
    plat::DeleteObject(clip);
    ds.dataCode = 0;
    DDM_SelectDrawingTool(ctx, nullptr, sc, &ds, nullptr);
    return false;
  });
  return 1;
}

// Returns 1 only when each page was finished and EndDoc succeeded. Each page runs in a fixed
// order: start, header, mapping, clip, figures, end.
int DDM_Print(DDMContext* ctx, plat::Hwnd owner, PrintSetup& setup, const volatile int* abort) {
  plat::Dc* dc = setup.printerDc;
  // The caller started the document: every way out that prints no complete
  // document drops it and says so, so no half-written file is left behind
  // and no failure passes for a print.
  auto unfinished = [dc] {
    if (dc) dc->AbortDoc();
    return 0;
  };
  TablePageList* list = DDM_FindTablePageList(ctx);
  if (!list || !DDM_TablesListed(ctx, list, kPrintTables, std::size(kPrintTables))) return unfinished();
  // Releases the context on every return, after the document has been ended or dropped.
  struct Release {
    plat::Hwnd owner;
    DisplaySC* sc;
    ~Release() { PRN_ReleaseSC(owner, sc); }
  } release{owner, PRN_GetPrinterSC(owner, dc, setup)};
  DisplaySC* sc = release.sc;
  if (!sc) return unfinished();
  DrawState ds = NewDrawState();
  bool stopped = false;
  DDM_ForPrintPages(setup, setup.zoom, [&](int32_t, const PrintPageRect& page) {
    PutPage(sc, page);
    if (!dc->StartPage()) {
      stopped = true;
      return false;
    }
    // The header comes before the mapping because it leaves the dc in twips; it is also drawn
    // before the clip is set, so the page area does not cut it.
    PRN_DrawHeader(sc, setup);
    PRN_SetPrinterSC(sc, owner, dc, setup);
    const plat::GdiObject clip = ClipToPage(sc);
    {
      // Other threads grow the page lists the passes walk.
      DDM_LockGuard lock;
      // The lock covers the drawing of one page only, which lets other threads in between pages
      // and while the printer takes the page.
      DDM_PrintPage(ctx, nullptr, sc, &ds, setup, 1);
    }
    dc->SelectClipRgn(0);
    plat::DeleteObject(clip);
    // The abort flag is looked at once a page has ended, so the page in hand is always completed
    // first. Set during the last page, it still drops the whole document.
    stopped = !dc->EndPage() || (abort && *abort != 0);
    return !stopped;
  });
  // One draw state serves all pages, so this closing tool selection comes once, after the walk and
  // while the context still exists.
  ds.dataCode = 0;
  DDM_SelectDrawingTool(ctx, nullptr, sc, &ds, nullptr);
  // After a stop EndDoc is not called at all; unfinished drops the document instead, as it does
  // when EndDoc itself fails.
  if (stopped || !dc->EndDoc()) return unfinished();
  return 1;
}
