// The part-file drawing, on screen and on paper.
//
// NOTES ON THE DESIGN
// (1) The scales divide by a whole number of 0.1 mm (0.08 mm on paper) that
//     is at least 1, so a part smaller than that still gets a finite scale.
// (2) The file is loaded under a name no shape of the design has (not the
//     usual "********" when the user has a shape of that name), so the shape
//     that is drawn and deleted afterwards is always the loaded one.
// (3) Defined vias are converted on one work record through the whole
//     drawing, each conversion starting from the via row of the one before;
//     the result goes into the loaded shape's pad, never into the design's
//     parts. The conversion may add via-table rows, as it does for placed
//     parts.
// (4) A pad is drawn once when any of the via display slots has a level; its
//     painter draws every such slot itself.
#include "editor/info/chi_preview_draw.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "core/base/font/font.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/environ_access.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/part_rubber_build.h"
#include "core/db/parts/shape_delete.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/display/display_context.h"
#include "core/tables/defvia_table.h"
#include "core/tables/display_mode.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"
#include "editor/info/chi_facts.h"
#include "editor/info/elem_frame.h"
#include "editor/parts/preview_draw.h"
#include "editor/parts/preview_map.h"
#include "editor/shell/editor_strings.h"
#include "platform/paths.h"

namespace {

constexpr plat::ColorRef kPaletteIndex = 0x1000000;
constexpr plat::ColorRef kPrintGrey = plat::Rgb(144, 144, 144);
constexpr int32_t kPreviewSpan = 270;
constexpr int32_t kScreenUnit = 10000;  // 0.1 mm
constexpr int32_t kPrintUnit = 8000;    // 0.08 mm: the part spans 80 % of the page

std::atomic<bool> g_pinNames{false};

// What differs between the square and the page.
struct Target {
  bool print = false;
  ChiPrintLook look;
};

int16_t PageLevel(DataPH* page) { return static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1)); }

template <typename Rec, typename Fn>
void EachLive(int kind, int32_t shapeNo, bool shownOnly, DDMContext* ctx, Fn fn) {
  for (DataPH* p = dam_NextPage(nullptr, kind, 4, shapeNo); p; p = dam_NextPage(p, kind, 4, shapeNo)) {
    if (shownOnly && !LevelIsDisplayed(ctx, PageLevel(p))) continue;
    auto* recs = static_cast<Rec*>(DAM_GetPageData(p));
    for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(Rec)); i < n; ++i)
      if (!(recs[i].status & kFigDeleted)) fn(p, recs[i]);
  }
}

// A table colour as the target draws it: the palette entry on the screen;
// on paper its RGB value in colour, else black.
plat::ColorRef Colour(DDMContext* ctx, const Target& t, int32_t index) {
  if (!t.print) return kPaletteIndex | (uint32_t(index) & 0xFFFF);
  if (!t.look.colour) return 0;
  const SystemTable* sys = ctx ? DDM_Open_SystemTable(ctx) : nullptr;
  if (!sys || index < 0 || index >= kSysPaletteEntries) return 0;
  return sys->palette[index].colour & 0xFFFFFF;
}

// Selects a pen and brush for one painter call and deletes them afterwards.
class Tools {
 public:
  Tools(plat::Dc* dc, plat::GdiObject pen, plat::GdiObject brush)
      : dc_(dc), pen_(pen), brush_(brush), oldPen_(dc->SelectObject(pen)), oldBrush_(dc->SelectObject(brush)) {}
  ~Tools() {
    dc_->SelectObject(oldPen_);
    dc_->SelectObject(oldBrush_);
    plat::DeleteObject(pen_);
    plat::DeleteObject(brush_);
  }
  plat::GdiObject Brush() const { return brush_; }

 private:
  plat::Dc* dc_;
  plat::GdiObject pen_, brush_, oldPen_, oldBrush_;
};

// Scaled widths in device pixels, truncated.
int Pixels(int32_t width, double s) { return static_cast<int>(double(width) / kScreenUnit * s); }

struct Walk {
  DDMContext* ctx;
  plat::Hwnd window;
  plat::Dc* dc;
  Target t;
  int32_t shapeNo;
  int32_t ox, oy;
  double s;
  bool pinNames;
  bool defViaFailed = false;

  void Planes() {
    PreviewState st;
    st.fillMode = SYS_GetFigPlaneMethod_Offset(ctx) ? 1 : 2;
    PreviewEachShownFill(ctx, shapeNo, [&](DataPH*, const PzbRec* recs, int32_t n, int32_t colour) {
      plat::ColorRef col = Colour(ctx, t, colour);
      if (t.print && !t.look.colour && t.look.pdfFill) col = kPrintGrey;
      // The edges are drawn as centre lines with the 2-pixel pen.
      st.strokeWidth = 0;
      plat::GdiObject brush = 0;
      if (t.print && t.look.pdfFill) {
        plat::LogBrush lb;
        lb.style = plat::BS_SOLID;
        lb.color = col;
        brush = plat::CreateBrushIndirect(lb);
      } else {
        brush = PreviewFillBrush(recs[0].head.hatchAngle, col);
      }
      Tools tools(dc, plat::CreatePen(plat::PS_SOLID, 2, col), brush);
      st.brush = tools.Brush();
      PreviewDrawPlane(ctx, window, dc, &st, recs, n, 0, 0, 0, ox, oy, s, 0);
    });
  }

  // The via row of a pad: its defined via's when the design uses defined
  // vias and the land is there (note 3), else its own.
  int32_t PadVia(const QNFigRec& pad, QNFigRec* work) {
    const int32_t own = pad.tableNo & 0xFFFF;
    const int32_t def = static_cast<int16_t>(static_cast<uint32_t>(pad.tableNo) >> 16);
    if (def < 1 || DDM_GetDefViaUse(ctx) != 1) return own;
    if (DDM_dRC_SetViaNewViaNo(ctx, -1, work, def, 0, 0, 0, 0, 1) > 0) return work->tableNo & 0xFFFF;
    defViaFailed = true;
    return own;
  }

  void PinName(const QNFigRec& pad, int32_t height) {
    const char* name = pad.u.via.name;
    const int bytes = static_cast<int>(strnlen(name, sizeof pad.u.via.name));
    if (bytes < 1) return;
    uint16_t codes[sizeof pad.u.via.name] = {};
    const int count = Char2Short(codes, name, bytes);
    const FmtXY size = FNT_CalcStrWidth(ctx, 0, codes, height, count);
    PreviewState st;
    st.fillMode = 3;  // strokes as centre lines in the pen
    Tools tools(dc, t.print ? plat::CreatePen(plat::PS_SOLID, 2, 0) : plat::CreatePen(plat::PS_SOLID, 0, plat::Rgb(255, 255, 255)),
                plat::CreateSolidBrush(0));
    PreviewDrawText(dc, codes, size.x, height, 1.0, count, pad.p.pos.x, pad.p.pos.y, 0, TTL_GetFontGap(ctx, 0), 0, 0, 0,
                    &st, ctx, ox, oy, s);
  }

  void Pads() {
    void* vias = TVT_Of(ctx);
    bool anySlot = false;
    for (int slot = 0; vias && slot < kViaDispSlots; ++slot) anySlot |= TVT_Get_QNVia_DspLevel(vias, slot) > 0;
    const int32_t nameHeight = ENV_GetPinNameHeight(ctx);
    QNFigRec work{};
    PreviewState st;
    st.fillMode = WIN_GetViaDispMode(ctx);
    if (t.print && t.look.colour) DSP_SelectDesignPalette(dc);  // the slots' colours resolve through it
    EachLive<QNFigRec>(kKindShapeVia, shapeNo, false, ctx, [&](DataPH*, QNFigRec& pad) {
      if (anySlot) {
        pad.tableNo = PadVia(pad, &work);  // into the loaded shape only
        if (t.print)
          PreviewDrawViaPrint(ctx, dc, window, &st, &pad, ox, oy, s, t.look.colour ? 1 : 0);
        else
          PreviewDrawVia(ctx, dc, window, &st, &pad, ox, oy, s);
      }
      if (pinNames) PinName(pad, nameHeight);
    });
  }

  void Lines() {
    void* table = TLL_Of(ctx);
    EachLive<QNFigRec>(kKindShapeLine, shapeNo, true, ctx, [&](DataPH* page, const QNFigRec& r) {
      FmtXY a{}, b{}, c{};
      int32_t radius = 0, given = 0;
      if (!PreviewGetLineData(ctx, &r, &a, &b, &c, &radius, &given)) return;
      const int mode = TLL_GetDispMode(ctx, r.tableNo);
      const int squareEnd = table ? TLL_GetTantenKeijyou(ctx, table, r.tableNo) : 0;
      int32_t width = mode == 1 ? 0 : mode == 2 ? given : (table ? TLL_Get_ZLinWidth(ctx, table, r.tableNo) : 0);
      const plat::ColorRef col = Colour(ctx, t, table ? TLL_Get_ZLinTbl_color(ctx, table, r.tableNo, PageLevel(page)) : 0);
      int penWidth = t.print ? 2 : 1;
      if (mode == 3 && width > 0) {
        if (squareEnd == 0) {
          penWidth = Pixels(width, s);
          width = 0;  // the pen draws the width
        } else if (t.print) {
          penWidth = 1;
        }
      }
      Tools tools(dc, plat::CreatePen(plat::PS_SOLID, penWidth, col),
                  mode == 3 ? plat::CreateSolidBrush(col) : plat::GetStockObject(plat::NULL_BRUSH));
      PreviewDrawLine(ctx, dc, r.kind, mode, squareEnd, width, a, b, c, radius, ox, oy, s);
    });
  }

  void Texts() {
    void* table = TTL_Of(ctx);
    EachLive<TextRec>(kKindShapeText, shapeNo, true, ctx, [&](DataPH* page, const TextRec& r) {
      const int mode = TTL_GetDispMode(ctx, r.textLineNo);
      int32_t stroke = mode == 1 ? 0 : (table ? TTL_Get_TextLinWidth(ctx, table, r.textLineNo) : 0);
      if (mode != 1 && s < 0.5) stroke = 1;  // thin strokes once the part is small
      const plat::ColorRef col =
          Colour(ctx, t, table ? TTL_Get_TLtblDsts_color(ctx, table, r.textLineNo, PageLevel(page)) : 0);
      const int penWidth = mode == 3 && (!t.print || stroke > 0) ? Pixels(stroke, s) : (t.print ? 2 : 0);
      PreviewState st;
      st.fillMode = mode;
      st.strokeWidth = mode == 3 ? 0 : stroke;
      Tools tools(dc, plat::CreatePen(plat::PS_SOLID, penWidth, col), plat::CreateSolidBrush(0));
      PreviewDrawText(dc, r.codes, r.width, r.height, TTL_GetWidthScale(ctx, r.textLineNo),
                      std::clamp<int32_t>(r.count, 0, kTextMaxCodes), r.x, r.y, r.flags,
                      TTL_GetFontGap(ctx, r.textLineNo), 0, 0, 0, &st, ctx, ox, oy, s);
    });
  }
};

// Loads the file, sets the walk's shape and offsets and the extent; null when
// the file cannot be loaded.
DataPH* Load(DDMContext* ctx, const std::string& folder, const std::string& name, Walk* w, int32_t* extent) {
  if (!ctx || name.empty()) return nullptr;
  const std::string temp = PreviewFreeShapeName();
  if (!ChiShapeLoadAs(ctx, folder.c_str(), name.c_str(), temp.c_str(), 1, nullptr)) return nullptr;
  int32_t shapeNo = -1;
  DataPH* shape = PDP_SameShapeUseCheck(temp.c_str(), &shapeNo);
  if (!shape) return nullptr;
  const ShapeRec& rec = *static_cast<const ShapeRec*>(DAM_GetPageData(shape));
  const int32_t wBody = rec.body[2] - rec.body[0], hBody = rec.body[3] - rec.body[1];
  w->shapeNo = shapeNo;
  w->ox = -(rec.body[0] + wBody / 2);
  w->oy = -(rec.body[1] + hBody / 2);
  *extent = std::max(wBody, hBody);
  return shape;
}

void Run(Walk& w) {
  w.Planes();
  w.Pads();
  w.Lines();
  w.Texts();
}

}  // namespace

double ChiPreview_Scale(int32_t extent, int32_t margin) {
  const int64_t units = (int64_t(extent) + margin) / kScreenUnit;
  return double(kPreviewSpan) / double(std::max<int64_t>(units, 1));
}

double ChiPrint_Scale(int32_t extent, int pageWidth, int pageHeight) {
  const int32_t units = std::max(extent / kPrintUnit, int32_t{1});
  return double(std::min(pageWidth, pageHeight)) / units;
}

bool ChiPreview_PinNames() { return g_pinNames.load(); }
void ChiPreview_SetPinNames(bool on) { g_pinNames.store(on); }

int ChiPreview_Draw(DDMContext* ctx, plat::Hwnd window, plat::Dc* dc, const std::string& folder,
                    const std::string& name, std::string* message) {
  if (!ctx || !dc) return 0;
  Walk w{ctx, window, dc, Target{}, -1, 0, 0, 1.0, ChiPreview_PinNames()};
  int32_t extent = 0;
  DataPH* shape = Load(ctx, folder, name, &w, &extent);
  if (!shape) return 0;
  // The margin is the widest pad or line of the file itself.
  ChiFileFacts facts;
  std::string error;
  const std::string file = plat::ResolveExisting(plat::NativePath(folder + name + ".chi"));
  ChiFacts_ReadFile(plat::WindowsPath(file), ChiFacts_DesignWidths(ctx), &facts, &error);
  w.s = ChiPreview_Scale(extent, std::max(facts.padWidth, facts.lineWidth));
  Run(w);
  ChiShapeDelete(ctx, shape);
  if (w.defViaFailed && message) *message = EDT_LoadString(EDS_CHPR_DEFVIA_SQUARE);
  return 1;
}

int ChiPrint_DrawPart(DDMContext* ctx, plat::Hwnd window, plat::Dc* dc, const std::string& folder,
                      const std::string& name, int pageWidth, int pageHeight, const ChiPrintLook& look,
                      bool* defViaFailed) {
  if (defViaFailed) *defViaFailed = false;
  if (!ctx || !dc) return 0;
  Walk w{ctx, window, dc, Target{true, look}, -1, 0, 0, 1.0, ChiPreview_PinNames()};
  int32_t extent = 0;
  DataPH* shape = Load(ctx, folder, name, &w, &extent);
  if (!shape) return 0;
  w.s = ChiPrint_Scale(extent, pageWidth, pageHeight);
  PreviewSetCentre(pageWidth / 2, pageHeight / 2);
  Run(w);
  ChiShapeDelete(ctx, shape);
  if (defViaFailed) *defViaFailed = w.defViaFailed;
  return 1;
}
