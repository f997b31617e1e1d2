// A design for the catch tests: four levels, each on its own layer and via
// layer, apertures, line rows and the environment, with helpers that store
// rats lines, strings and vias of a net and read back what an entry names.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/base/view/view_port_recording.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sym_pages_internal.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/record_bytes.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/via_table_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace select_test {

struct Pt {
  uint16_t kind;
  int32_t x, y;
  int32_t value = 0;
};

struct PinPlan {
  int32_t viaNo, x, y, lgNet, elementNo;
};

struct SelectDesign : tables2_test::DesignTables {
  EnvironTable* env = nullptr;
  RecordingViewPort port;
  int window = 0;
  plat::Hwnd view = &window;
  TzmcReportRecorder reports;

  void SetUp() override {
    DesignTables::SetUp();
    MakeApertures(16);
    MakeLevels(4);
    for (int16_t k = 1; k <= 4; ++k) {
      SetLevel(k, k, 2);
      tables2_test::Put<int32_t>(Level(k), 12, k);
    }
    TablesUp();
    env = tolva::test::NewEnvTable(ctx);
    for (int32_t k = 1; k <= 4; ++k) SetWidth(k, 0);
    VPT_Register(view, &port);
    TZMC_TestTakeReports();
  }

  // Via row k's aperture on level k2 (via layer k2), and the via display slots.
  void ViaPad(int32_t viaNo, int16_t level, int32_t aperture) { Via(viaNo)->apt[level] = uint32_t(aperture); }
  void DisplaySlots(std::initializer_list<int16_t> levels) {
    int s = 0;
    for (int16_t l : levels) VT_Head(Vias())->slots[s++].level = l;
  }

  void SetWidth(int32_t lineNo, int32_t width) {
    auto* row = reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                           size_t(lineNo) * 72);
    row->aptNo = 0;
    row->width = width;
  }

  std::string Name(int32_t net) { return "N" + std::to_string(net); }

  NetGrpData* Net(int32_t net) {
    if (NetGrpData* g = NetGrpFind(ctx, net)) return g;
    DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, net, Name(net).c_str(), "", 4));
    return NetGrpFind(ctx, net);
  }

  void AddRats(int32_t net, int16_t level, int32_t lineNo, FmtXY a, FmtXY b, uint32_t status = 0) {
    Rats r{};
    DDM_MakeFmtRats(ctx, level, lineNo, a.x, a.y, b.x, b.y, 0, 0, &r);
    r.status = status;
    Net(net);
    ASSERT_GT(DDM_RegistorRats(ctx, &r, net, Name(net).c_str(), ""), 0);
  }

  // A string on a page of its own when fresh is set (else the net's first
  // page with room).
  void AddString(int32_t net, int16_t level, int32_t lineNo, const std::vector<Pt>& pts) {
    tolva::test::StringBuf s(int32_t(pts.size()));
    for (const Pt& p : pts) s.Add(p.kind, p.x, p.y, p.value);
    s.head()->level = level;
    s.head()->lineNo = lineNo;
    Net(net);
    DAMPageNo no{};
    ASSERT_GE(DDM_RegistorSigLine2(ctx, s.data(), net, Name(net).c_str(), "", &no), 0);
  }

  SigVia* AddVia(int32_t net, int32_t viaNo, int32_t x, int32_t y) {
    SigVia v{};
    DDM_MakeFmtSigVia(ctx, viaNo, -1, 0, x, y, &v);
    Net(net);
    return static_cast<SigVia*>(DDM_RegistorSigVia(ctx, &v, net, Name(net).c_str(), "", nullptr));
  }

  // A placed part: pin figure records numbered 1.. with the given vias,
  // positions, nets and element numbers, a part pin for each, and a pin
  // reference in each pin's net (when above 0). Returns the part page.
  SymPlace* AddPart(const std::vector<PinPlan>& pins) {
    SymPlace* part = DDM_SymPlaceCreate(ctx, nullptr, nullptr, 0);
    const DAMPageNo partNo = No(part);
    void* pinPage = DAM_CreatePage(dam(), 10, kPageCodeSymPin, uint32_t(16 + 78 * pins.size() + 4));
    void* figPage = DAM_CreatePage(dam(), 7, kPageCodePinFigure, uint32_t(60 * pins.size() + 60));
    char* at = static_cast<char*>(pinPage) + 16;
    int16_t n = 0;
    for (const PinPlan& p : pins) {
      SymPin pin{};
      pin.length = 78;
      pin.kind = 1;
      pin.viaNo = p.viaNo;
      pin.x = p.x;
      pin.y = p.y;
      std::memcpy(at, &pin, sizeof pin);
      at += 78;
      auto* rec = reinterpret_cast<QNFigRec*>(static_cast<char*>(figPage) + 60 * n);
      rec->tableNo = p.viaNo;
      rec->p.pos = {p.x, p.y};
      rec->lgNet = p.lgNet;
      rec->pinNo = static_cast<int16_t>(n + 1);
      rec->elementNo = p.elementNo;
      ++n;
    }
    RecPut<uint16_t>(at, 0, 4);
    RecPut<uint16_t>(at, 2, 0xFFFF);
    DAM_SetCount(dam(), figPage, n);
    part = DDM_SymAddPageNo(ctx, static_cast<SymPlace*>(DAM_GetPage(dam(), partNo)), pinPage);
    part = DDM_SymAddPageNo(ctx, part, figPage);
    EXPECT_GT(DDM_PCBInf_AddSymPage(ctx, part), 0);
    int32_t k = 0;
    for (const PinPlan& p : pins) {
      if (p.lgNet > 0) {
        PinRef ref{};
        DDM_MakeFmtPinRef(&ref, ctx, partNo, k, -1);
        Net(p.lgNet);
        DDM_RegistorPinRef(ctx, &ref, p.lgNet, Name(p.lgNet).c_str(), "");
      }
      ++k;
    }
    return static_cast<SymPlace*>(DAM_GetPage(dam(), partNo));
  }

  void Lock(int32_t net) { Net(net)->status |= kNetGrpLocked; }

  // The string 'index' of the net's first string page.
  SigStringData* StringOf(int32_t net, int32_t index = 0) {
    NetGrpData* grp = Net(net);
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        return static_cast<SigStringData*>(SigVarRecord(page, index));
    return nullptr;
  }
  // A taper of the given side on point 'point' of a string of the net.
  SigTaper* AddTaper(int32_t net, SigStringData* s, int32_t point, uint32_t side) {
    SigTaper t{};  // no stack bytes left in the record's unused words
    DDM_MakeFmtSigTaper(ctx, s->level, s->lineNo, 0, 5000, 0, 1000, 0, 0, 0, 0, 0, 0, 100, 0, 0, 400, side, &t);
    return static_cast<SigTaper*>(DDM_RegistorSigTaper(ctx, &t, net, &SigStringPoint(s, point)->taperPage));
  }

  SelCondition* Cond(int32_t pageCode = 0, int16_t level = 0, int32_t number = 0, int32_t net = 0) {
    SelCondition* c = DDM_CleateSelCondition(ctx, nullptr, pageCode, level, number, net, nullptr, nullptr, 0);
    conds_.push_back(c);
    return c;
  }

  // The record entry c of a list names, and its page's code.
  void* Record(const SelectObj* sel, int32_t c = 0, uint32_t* code = nullptr) {
    return SelEntryRecord(ctx, SelEntry(sel, 0, c), code);
  }
  const SelectGrpData& Entry(const SelectObj* sel, int32_t c = 0) { return sel->grp[0]->data[c]; }
  int32_t NetOf(const SelectObj* sel, int32_t c = 0) { return SelEntryNet(ctx, &Entry(sel, c))->netNo; }

  // Appends an entry naming record 'index' (point 'point') of the net's first
  // data page of that code to 'to' (a new list for null); kept for freeing.
  SelectObj* Sel(int32_t net, uint32_t code, int32_t index, int32_t point = 0, SelectObj* to = nullptr) {
    NetGrpData* grp = Net(net);
    for (int32_t i = 0; i < grp->count; ++i) {
      void* page = DAM_GetPage(dam(), NetGrpPageAt(grp, i));
      if (DAM_GetPageCode(page) != code) continue;
      SelectObj* sel = DDM_SelectObj_AddData(ctx, to, 0, int32_t(No(page)), index, point, 0, 0, int32_t(No(grp)), 0,
                                             0, 0, 0);
      return to ? sel : Keep(sel);
    }
    return to;
  }

  // Takes a list for freeing at the end of the test.
  SelectObj* Keep(SelectObj* sel) {
    lists_.push_back(sel);
    return sel;
  }

  void TearDown() override {
    VPT_Register(view, nullptr);
    for (SelectObj* s : lists_) DDM_SelectObjFree(ctx, s);
    for (SelCondition* c : conds_) DDM_DelSelCondition(ctx, c);
    DesignTables::TearDown();
  }

 private:
  std::vector<SelectObj*> lists_;
  std::vector<SelCondition*> conds_;
};

}  // namespace select_test
