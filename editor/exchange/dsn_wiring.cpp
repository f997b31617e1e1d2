// The wiring section of the routing-tool export (see the header).
//
// NOTES ON THE DESIGN
// (1) Lines and vias are grouped by net through an index from net number to
//     the list's entries, in the order each net first appears: the same
//     groups, in the same order, as a scan of the list for every net, without
//     its square cost on large boards. The written marks live in that index,
//     so the design and its lists are only read.
// (2) Net names come from the net groups; a number no group has is written
//     as its decimal text rather than an empty name.
// (3) Text goes out in large chunks (Sink): a write per line costs two
//     system calls, most of the time on large boards. A failed chunk gives 3.
// (4) The board simulator's section closes its own "(wiring" also after a
//     zero-width line stopped it, so the design file stays balanced when the
//     command adds its closing line.
#include "editor/exchange/dsn_wiring.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/outline_trace.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_status.h"
#include "core/select/select_obj.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_table.h"
#include "editor/exchange/all_nets.h"
#include "editor/exchange/dsn_planes.h"
#include "editor/shell/engine_env.h"

namespace {

constexpr uint32_t kNotWritten = 0x80000000u;  // entry status: left out

// A design context on the work store, closed when the holder goes.
class Context {
 public:
  Context() : ctx_(ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr) {}
  ~Context() {
    if (ctx_) DDM_Close(ctx_);
  }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  DDMContext* get() const { return ctx_; }

 private:
  DDMContext* ctx_;
};

struct HeldList {
  DDMLHead* p;
  ~HeldList() { MemFree(nullptr, p, "DsnWiring"); }
};

// The entries to write (status bit 31 clear, a net), grouped by net in the
// order the nets first appear, each group in list order.
struct NetGroups {
  std::vector<int32_t> order;
  std::unordered_map<int32_t, std::vector<int32_t>> entries;
};
NetGroups GroupByNet(const DDMLHead* list) {
  NetGroups g;
  const DDMLRec* recs = DDML_Records(list);
  for (int32_t i = 0, n = DDM_GetDDMLDataNum(list); i < n; ++i) {
    const QNFigRec& f = recs[i].fig;
    if ((f.status & kNotWritten) || f.lgNet == -1 || f.lgNet == 0) continue;
    std::vector<int32_t>& e = g.entries[f.lgNet];
    if (e.empty()) g.order.push_back(f.lgNet);
    e.push_back(i);
  }
  return g;
}

std::string NetName(DDMContext* ctx, int32_t net) {
  char name[256] = {};
  if (!ctx) return std::to_string(net);
  SigLin_GetNetNo2NetName(ctx, net, name);
  name[sizeof name - 1] = '\0';
  return name;
}

std::string Mm(int32_t v) { return DsnFmt("%.3lf", v / kUnitsPerMm); }

int Put(DsnFile* f, const std::string& s) { return DsnPut(f, s) ? 0 : kDsnWriteFailed; }

// Text bound for the file, written in large chunks: one write per line
// costs two system calls on boards of a hundred thousand wires. Add gives 3
// once a chunk could not be written; the owner flushes at its end.
class Sink {
 public:
  explicit Sink(DsnFile* f) : f_(f) {}
  int Add(const std::string& s) {
    text_ += s;
    return text_.size() >= kChunk ? Flush() : failed_;
  }
  int Flush() {
    if (!text_.empty() && !failed_ && !DsnPut(f_, text_)) failed_ = kDsnWriteFailed;
    text_.clear();
    return failed_;
  }

 private:
  static constexpr size_t kChunk = 1 << 20;
  DsnFile* f_;
  std::string text_;
  int failed_ = 0;
};

std::string Point(int32_t x, int32_t y, int variant) {
  return variant == 0 ? DsnFmt("%d  %d ", x / 10, y / 10) : DsnFmt("%.3lf  %.3lf ", x / kUnitsPerMm, y / kUnitsPerMm);
}

int Wire(Sink& out, int16_t layer, int32_t width, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
         const std::string& net, int variant) {
  const std::string path = variant == 0 ? DsnFmt("(wire (path L%d %d  \r\n", layer, width / 10)
                                        : DsnFmt("(wire (path L%d %s  \r\n", layer, Mm(width).c_str());
  return out.Add(path + Point(x1, y1, variant) + Point(x2, y2, variant) + ")\r\n(net " + net + ")\r\n" +
                 (variant == 0 ? "(type protect))\r\n" : ")\r\n"));
}

int NetWires(DDMContext* ctx, Sink& out, int32_t net, const DDMLHead* lines, const int32_t* entries, int32_t count,
             int16_t layer, int variant) {
  const std::string name = NetName(ctx, net);
  if (variant == 0 && out.Add("# Net " + name + "\r\n")) return kDsnWriteFailed;
  void* lineTable = TLL_Of(ctx);
  int r = 0;
  for (int32_t k = 0; k < count; ++k) {
    const QNFigRec& f = DDML_Records(lines)[entries[k]].fig;
    const int32_t width = TLL_Get_ZLinWidth(ctx, lineTable, f.tableNo);
    if (f.kind == kFigKindLine) {
      r = Wire(out, layer, width, f.u.ends.x1, f.u.ends.y1, f.u.ends.x2, f.u.ends.y2, name, variant);
      if (r) return r;
      continue;
    }
    int32_t n = 0;
    OutlinePoint* d = ArcDivide(f.kind, f.p.centre.x, f.p.centre.y, f.u.ends.x1, f.u.ends.y1, f.u.ends.x2,
                                f.u.ends.y2, f.length, &n);
    if (!d) continue;
    for (int32_t i = 0; i < n && !r; ++i) r = Wire(out, layer, width, d[i].x, d[i].y, d[i + 1].x, d[i + 1].y, name, variant);
    MemFree(nullptr, d, "DsnNetWiresWrite");
    if (r) return r;
  }
  return r;
}

int Wires(plat::Hwnd owner, DsnFile* file, const DsnLevelList& list, int variant) {
  const Context c;
  DDMContext* ctx = c.get();
  if (!ctx) return 0;
  const AllNets nets(ctx);
  if (!nets.nets()) return 0;
  void* lineTable = TLL_Of(ctx);
  Sink out(file);
  int result = 0;
  for (const DsnLevelEntry& entry : list.entries) {
    if (entry.kind != kDsnSignal || !entry.chosen()) continue;
    const int16_t layer = DsnLayerNo(entry.level, list);
    const HeldList lines{DDM_SigToDDML(ctx, nets.nets(), entry.level, 0)};
    if (!lines.p) continue;
    const NetGroups groups = GroupByNet(lines.p);
    for (const int32_t net : groups.order) {
      const std::vector<int32_t>& e = groups.entries.at(net);
      const int32_t width = TLL_Get_ZLinWidth(ctx, lineTable, DDML_Records(lines.p)[e.front()].fig.tableNo);
      if (width == 0) {
        out.Flush();
        plat::MessageBeep(plat::MB_ICONERROR);
        plat::MessageBox(owner, "ライン幅が０のラインが使用されていますので、終了します", "警告",
                         plat::MB_OK | plat::MB_ICONWARNING);
        return kDsnStoppedAfterMessage;
      }
      if (NetWires(ctx, out, net, lines.p, e.data(), int32_t(e.size()), layer, variant)) result = kDsnWriteFailed;
    }
  }
  return out.Flush() ? kDsnWriteFailed : result;
}

// The DB-conversion number of a via row; with defined vias, that of the
// defined via the row was made from.
int32_t DbNumber(const QNViaTblRec* row, void* defVias) {
  if (!row) return 0;
  if (defVias && TVT_Get_DefViaNo(row) != 0)
    return TDV_GetDBcno(TDV_Get_DefViaTblRec(defVias, TVT_Get_DefViaNo(row)));
  return ViaRec_GetField4(row);
}

// "( contact L%d )" for the first chosen Power level whose via layer has an
// aperture of shape code 4 to 7; empty when none has.
std::string Contact(DDMContext* ctx, const QNViaTblRec* row, const DsnLevelList& list) {
  DataPH* levels = TLV_Of(ctx);
  DataPH* sizes = TSZ_Of(ctx);
  if (!row || !levels || !sizes) return {};
  for (const DsnLevelEntry& e : list.entries) {
    if (e.kind != kDsnPower || !e.chosen()) continue;
    const int32_t viaLayer = TLV_GetViaLayerIdx(levels, e.level);
    const int16_t layer = DsnLayerNo(e.level, list);
    if (viaLayer < 0 || viaLayer >= kViaLayerRows) continue;
    const TszTblRec* size = TSZ_Get_TszTblRec(sizes, TVT_Get_AptNo(row, viaLayer));
    const uint16_t code = size ? TSZ_Get_ShpCode(size) : 0;
    if (code >= 4 && code <= 7) return DsnFmt("( contact L%d )", layer);
  }
  return {};
}

// The vias of both kinds of design: with 'defined' the defined vias give the
// names, a via without a number stops the section and no contact is written.
int Vias(plat::Hwnd owner, DsnFile* file, DsnFile* tmp, const DsnLevelList& list, int variant, bool defined) {
  const Context c;
  DDMContext* ctx = c.get();
  if (!ctx) return 0;
  const AllNets nets(ctx);
  if (!nets.nets()) return 0;
  const HeldList vias{DDM_SigToDDMV(ctx, nets.nets())};
  if (!vias.p) return 0;
  void* viaTable = DDM_Open_ViaTable(ctx);
  void* defVias = defined ? DDM_Open_DefViaTable(ctx) : nullptr;
  const NetGroups groups = GroupByNet(vias.p);
  Sink out(file);
  int result = 0;
  for (const int32_t net : groups.order) {
    const std::string name = NetName(ctx, net);
    if (variant == 0 && out.Add("# Net " + name + "\r\n")) return kDsnWriteFailed;
    for (const int32_t i : groups.entries.at(net)) {
      const QNFigRec& v = DDML_Records(vias.p)[i].fig;
      const QNViaTblRec* row = viaTable ? TVT_Get_QNViaTblRec(viaTable, v.tableNo) : nullptr;
      const int32_t db = DbNumber(row, defVias);
      const int32_t x = v.p.pos.x, y = v.p.pos.y;
      std::string head;
      if (variant == 1) {
        head = DsnFmt("(via VIA%d %s  %s ", v.tableNo, Mm(x).c_str(), Mm(y).c_str());
      } else if (db == 0 && defined) {
        const double mx = x / kUnitsPerMm, my = y / kUnitsPerMm;
        out.Flush();
        DsnPut(tmp, DsnFmt(DsnSjis("DB変換番号の設定されていない信号VIAがありました (%.3lf, %.3lf)\n  ").c_str(), mx, my));
        plat::MessageBeep(plat::MB_ICONWARNING);
        plat::MessageBox(owner, DsnFmt("DB変換番号の設定されていない信号VIAがありましたので終了します (%.3lf, %.3lf)  ", mx, my),
                         "警告", plat::MB_OK | plat::MB_ICONWARNING);
        return kDsnStoppedAfterMessage;
      } else if (db == 0) {
        DsnPut(tmp, DsnFmt(DsnSjis("VIA名称の定義されていない中継VIA(%d)が存在\r\n").c_str(), v.tableNo));
        result = kDsnRelayViaNoName;
        head = DsnFmt("(via VIA0 %d  %d ", x / 10, y / 10);
      } else if (db == 1) {
        head = DsnFmt("(via VIA %d  %d ", x / 10, y / 10);
      } else {
        head = DsnFmt("(via VIA%d %d  %d ", db, x / 10, y / 10);
      }
      if (!defined) head += Contact(ctx, row, list);
      if (out.Add(head + "(net " + name + ")\r\n" + (variant == 0 ? "(type protect))\r\n" : ")\r\n")))
        return kDsnWriteFailed;
    }
  }
  return out.Flush() ? kDsnWriteFailed : result;
}

int Section(plat::Hwnd owner, DsnFile* file, DsnFile* tmp, const DsnLevelList& list, int variant) {
  bool defined = false;
  {
    const Context c;
    defined = c.get() && DDM_GetDefViaUse(c.get()) != 0;
  }
  const int wires = DsnWiresWrite(owner, file, tmp, list, variant);
  if (wires == kDsnStoppedAfterMessage) return wires;
  const int vias = defined ? DsnDefViasWrite(owner, file, tmp, list, variant) : DsnViasWrite(owner, file, tmp, list, variant);
  if (vias == kDsnStoppedAfterMessage) return vias;
  int planes = 0;
  {
    const Context c;
    planes = DsnProtectPlanesWrite(c.get(), owner, file, tmp, list, variant);
  }
  return std::max({wires, vias, planes});
}

}  // namespace

int DsnPointWrite(DsnFile* file, int32_t x, int32_t y) { return Put(file, Point(x, y, 0)); }

int DsnPointWriteMm(DsnFile* file, int32_t x, int32_t y) { return Put(file, Point(x, y, 1)); }

int DsnNetWiresWrite(DDMContext* ctx, DsnFile* file, int32_t net, const DDMLHead* lines, const int32_t* entries,
                     int32_t count, int16_t layer, int variant) {
  Sink out(file);
  const int r = NetWires(ctx, out, net, lines, entries, count, layer, variant);
  return out.Flush() ? kDsnWriteFailed : r;
}

int DsnWiresWrite(plat::Hwnd owner, DsnFile* file, DsnFile*, const DsnLevelList& list, int variant) {
  return Wires(owner, file, list, variant);
}

int DsnViasWrite(plat::Hwnd owner, DsnFile* file, DsnFile* tmp, const DsnLevelList& list, int variant) {
  return Vias(owner, file, tmp, list, variant, false);
}

int DsnDefViasWrite(plat::Hwnd owner, DsnFile* file, DsnFile* tmp, const DsnLevelList& list, int variant) {
  return Vias(owner, file, tmp, list, variant, true);
}

int DsnProtectPlanesWrite(DDMContext* ctx, plat::Hwnd owner, DsnFile* file, DsnFile* tmp, const DsnLevelList& list,
                          int variant) {
  const auto point = [&](const DsnContourElem& e) {
    return variant == 0 ? DsnFmt("  %d  %d", e.x / 10, e.y / 10) : "  " + Mm(e.x) + "  " + Mm(e.y);
  };
  int result = 0;
  DsnPlaneMarksClear();
  for (const DsnLevelEntry& entry : list.entries) {
    if (entry.kind != kDsnSignal || !entry.chosen()) continue;
    const int16_t layer = DsnLayerNo(entry.level, list);
    if (layer == 0) continue;
    for (const DsnPlaneContour& plane : DsnPlaneContours(owner, entry.level, ctx)) {
      if (plane.net == -1 || plane.net == 0) continue;
      const std::string name = NetName(ctx, plane.net);
      std::string out = variant == 0 ? "# Net " + name + "\r\n" : std::string();
      bool atStart = true, window = false;
      DsnContourElem first{};
      for (size_t i = 0; i < plane.elems.size(); ++i) {
        const DsnContourElem& e = plane.elems[i];
        if (atStart) {
          first = e;
          window = i > 0 && (e.flags & kDsnElemWindow);
          if (i == 0) out += DsnFmt("  (wire (poly  L%d 0 \r\n", layer);
          else if (window) out += DsnFmt("  (window (poly  L%d 0 \r\n", layer);
          atStart = false;
        }
        out += point(e);
        if (e.flags & kDsnElemContourEnd) {
          out += "\r\n" + point(first) + (window ? ") )\r\n" : ")\r\n");
          atStart = true;
        } else {
          out += "\r\n";
        }
      }
      out += variant == 0 ? "  (net " + name + ")(type protect))\r\n" : "  (net " + name + "))\r\n";
      if (Put(file, out)) {
        result = kDsnWriteFailed;
        break;
      }
    }
    if (result) break;
  }
  DsnPlaneMarksClear();
  DsnPut(tmp, "\r\n");
  return result;
}

int DsnWiringWrite(plat::Hwnd owner, DsnFile* wiring, DsnFile* tmp, const DsnLevelList& list) {
  if (Put(wiring, DsnFmt("(wiring\r\n (resolution MM %d)\r\n", 10000))) return kDsnWriteFailed;
  const int r = Section(owner, wiring, tmp, list, 0);
  if (r == kDsnStoppedAfterMessage) return r;
  return Put(wiring, ")\r\n") ? kDsnWriteFailed : r;
}

int DsnWiringWriteBoardSim(plat::Hwnd owner, DsnFile* dsn, DsnFile* tmp, const DsnLevelList& list) {
  if (Put(dsn, "(wiring\r\n")) return kDsnWriteFailed;
  const int r = Section(owner, dsn, tmp, list, 1);
  if (Put(dsn, ")\r\n")) return kDsnWriteFailed;
  return r;
}
