// A board for the trace-copy tests: four levels, a round pad of 600 on every
// level for via row 1 (pins and vias), row 2 with a pad on level 2 only, and
// helpers for pins with a net, strings, vias, copy entries and chain objects.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/editops/sig_copy_chain.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"
#include "core/select/select_obj.h"
#include "tests/core/base/geometry/geometry_test_util.h"
#include "tests/core/select/select_fixture.h"

namespace sig_copy_test {

using select_test::Pt;

struct CopyBoard : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 600, 0);
    for (int16_t l = 1; l <= 4; ++l) ViaPad(1, l, 2);
    ViaPad(2, 2, 2);
  }
  void TearDown() override {
    for (SigCopyChainObj* o : objs_) DDM_SigLineCopy_FreeChainObj(ctx, o);
    SelectDesign::TearDown();
  }

  // A part of one pin at (x, y) with via row viaNo; net above 0 gives it a
  // pin reference in that net. The part pin.
  SymPin* Pin(int32_t net, int32_t x, int32_t y, int32_t viaNo = 1) {
    SymPlace* part = DDM_SymPlaceCreate(ctx, nullptr, nullptr, 0);
    std::strcpy(part->assignName, "U");
    const DAMPageNo partNo = No(part);
    void* pinPage = DAM_CreatePage(dam(), 10, kPageCodeSymPin, 16 + 78 + 4);
    SymPin pin{};
    pin.length = 78;
    pin.kind = 1;
    pin.viaNo = viaNo;
    pin.x = x;
    pin.y = y;
    char* at = static_cast<char*>(pinPage) + 16;
    std::memcpy(at, &pin, sizeof pin);
    RecPut<uint16_t>(at + 78, 0, 4);
    RecPut<uint16_t>(at + 78, 2, 0xFFFF);
    DAM_SetCount(dam(), pinPage, 1);
    void* figPage = DAM_CreatePage(dam(), 7, kPageCodePinFigure, 120);
    auto* rec = static_cast<QNFigRec*>(figPage);
    rec->kind = kFigKindVia;
    rec->tableNo = viaNo;
    rec->p.pos = {x, y};
    rec->phNet = -1;
    rec->lgNet = net > 0 ? net : -1;
    rec->pinNo = 1;
    DAM_SetCount(dam(), figPage, 1);
    part = DDM_SymAddPageNo(ctx, static_cast<SymPlace*>(DAM_GetPage(dam(), partNo)), pinPage);
    part = DDM_SymAddPageNo(ctx, part, figPage);
    EXPECT_GT(DDM_PCBInf_AddSymPage(ctx, part), 0);
    auto* stored = reinterpret_cast<SymPin*>(static_cast<char*>(DAM_GetPage(dam(), No(pinPage))) + 16);
    if (net > 0) {
      PinRef ref{};
      DDM_MakeFmtPinRef(&ref, ctx, partNo, 0, -1);
      DDM_RegistorPinRef(ctx, &ref, net, Name(net).c_str(), "");
      stored = reinterpret_cast<SymPin*>(static_cast<char*>(DAM_GetPage(dam(), No(pinPage))) + 16);
      stored->netPages[0] = No(Net(net));
    }
    TZMC_TestTakeReports();
    return stored;
  }
  // A straight two-point string of the net on the level.
  void Line(int32_t net, int16_t level, FmtXY a, FmtXY b) {
    AddString(net, level, 1, {{kSigPointFirst, a.x, a.y}, {kSigPointLine, b.x, b.y}});
  }
  SigVia* Via(int32_t net, int32_t viaNo, FmtXY c) {
    SigVia* v = AddVia(net, viaNo, c.x, c.y);
    TZMC_TestTakeReports();
    return v;
  }
  using SelectDesign::Via;

  // String n of the net over all its string pages (in page order), with the
  // page holding it, or null.
  SigStringData* NthString(int32_t net, int32_t n, void** page = nullptr, int32_t* index = nullptr) {
    NetGrpData* grp = Net(net);
    for (int32_t i = 0; i < grp->count; ++i) {
      void* pg = NetGrpDataPage(ctx, grp, i, kPageCodeSigString);
      for (int32_t k = 0; pg; ++k) {
        auto* str = static_cast<SigStringData*>(SigVarRecord(pg, k));
        if (!str || str->kind != kSigKindString) break;
        if (n-- == 0) {
          if (page) *page = pg;
          if (index) *index = k;
          return str;
        }
      }
    }
    return nullptr;
  }
  // Copy entries: segment 'seg' of string n of the net (NthString), and via
  // 'index' of its first via page.
  SelectObj* LineEntry(SelectObj* to, int32_t net, int32_t n, int32_t seg, uint32_t flags = kCopyLineStraightOpen) {
    void* page = nullptr;
    int32_t index = 0;
    EXPECT_NE(NthString(net, n, &page, &index), nullptr);
    SelectObj* out = DDM_SelectObj_AddData(ctx, to, int32_t(flags), int32_t(No(page)), index, seg, 0, 0,
                                           int32_t(No(Net(net))), 0, 0, 0, 0);
    return to ? out : Keep(out);
  }
  SelectObj* ViaEntry(SelectObj* to, int32_t net, int32_t index) {
    SelectObj* out = Sel(net, kPageCodeSigVia, index, 0, to);
    out->grp[0]->data[out->grp[0]->count - 1].flags = int32_t(kCopyViaCaught);
    return out;
  }
  // Chains of the entries as an object (kept for freeing), or null.
  SigCopyChainObj* Chains(SelectObj* lines, SelectObj* vias, int mode = kSigCopyIntoPinNet, uint32_t* refusal = nullptr) {
    SigCopyChainsFound found;
    uint32_t bits = 0;
    const int32_t n = DDM_SigLineCopy_MakeChain(view, ctx, lines, vias, &found, refusal ? refusal : &bits, mode);
    SigCopyChainObj* obj = DDM_SigLineCopy_MakeChainObj(view, ctx, n, lines, vias, found);
    if (obj) objs_.push_back(obj);
    return obj;
  }
  static int32_t Count(const SelectObj* s) { return s ? s->grp[0]->count : 0; }

 private:
  std::vector<SigCopyChainObj*> objs_;
};

}  // namespace sig_copy_test
