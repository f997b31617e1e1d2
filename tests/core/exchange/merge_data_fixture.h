// Two designs for the merge of figure and signal data: wiring levels, signal
// strings, vias and texts built through the design's own calls, and readers
// of what the open design holds after a merge.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_via.h"
#include "core/tables/level_table.h"
#include "tests/core/base/geometry/geometry_test_util.h"
#include "tests/core/exchange/merge_frame_fixture.h"

namespace merge_frame_test {

// Builds nets, strings, vias and texts in the open design and reads back what is there after a
// merge. The builders format a record with the design's own calls and then register it under a net
// that should already exist, because the net's name is looked up for the registration. The readers
// go from the net's data or from the store's page chains to the records and return copies, so
// their results do not depend on pages that change later. Levels 1 to 4 must be set up as wiring
// levels in each new design.
struct DataDesign : FrameDesign {
  void SetUp() override {
    FrameDesign::SetUp();
    WiringLevels();
  }

  // The rows follow the table's head, and the row index is the level number. The address is
  // fetched on each call, so it belongs to the design open at that moment.
  LevelRec* Levels() {
    return reinterpret_cast<LevelRec*>(static_cast<char*>(DAM_GetPageData(TLV_Get_TlvClass())) + kLevelRowsOffset);
  }
  // Levels 1 to 4 are positive wiring levels; 1 and 2 swap.
  void WiringLevels() {
    for (int16_t k = 1; k <= 4; ++k) {
      LevelRec& r = Levels()[k];
      r.number = k;
      r.layer = k;
      r.levelCode = 2;
      r.flags = 0;
      r.pairLevel = k == 1 ? 2 : k == 2 ? 1 : 0;
    }
    static_cast<LevelTableHead*>(DAM_GetPageData(TLV_Get_TlvClass()))->levelUseNum = 4;
  }
  // The level rows written by SetUp belong to the design that was open then, so they are written
  // again after Fresh.
  void FreshWithLevels() {
    Fresh();
    WiringLevels();
  }

  // A string of the points on the level in the net; kinds replace the
  // first/line kinds where given.
  void String(int32_t net, int16_t level, const std::vector<FmtXY>& points, const std::vector<uint16_t>& kinds = {},
              int32_t radius = 0) {
    const int32_t n = int32_t(points.size());
    std::vector<uint8_t> buf(size_t(SigStringBytes(n)));
    DDM_MakeFmtSigLine(ctx, 1, level, -1, 0, n, n, points.data(), buf.data());
    // The list of kinds may be shorter than the points, in which case the remaining points keep
    // the kinds the format call gave them. It must not be longer, because the buffer is sized for
    // the points alone.
    for (size_t k = 0; k < kinds.size(); ++k) {
      SigStringPoint(buf.data(), int32_t(k))->kind = kinds[k];
      // Only fillets and arc centres carry the radius in their value; the other points keep what
      // the format call stored.
      if (kinds[k] == kSigPointFillet || kinds[k] == kSigPointArcCentre1 || kinds[k] == kSigPointArcCentre2)
        SigStringPoint(buf.data(), int32_t(k))->value = radius;
    }
    // A failed assertion here leaves only this helper. The calling test runs on unless it checks
    // for fatal failures itself.
    ASSERT_GT(DDM_RegistorSigLine(ctx, buf.data(), net, NetName(net).c_str(), ""), 0);
  }
  void Via(int32_t net, int32_t viaNo, int32_t x, int32_t y) {
    SigVia v{};
    DDM_MakeFmtSigVia(ctx, viaNo, -1, 0, x, y, &v);
    ASSERT_NE(DDM_RegistorSigVia(ctx, &v, net, NetName(net).c_str(), "", nullptr), nullptr);
  }
  // Gives an empty name for a net that does not exist.
  std::string NetName(int32_t net) {
    const NetGrpData* g = DDM_GetNetGrpData(ctx, net);
    return g ? std::string(g->netName) : std::string();
  }
  // Texts on the level, one per bulletin-board number, in one page; the
  // page's number.
  DAMPageNo Texts(int16_t level, const std::vector<int16_t>& numbers) {
    // The pointer starts at null and is handed to each insertion, so that later texts go on from
    // the page the first one went to. With no numbers no page is made and the result is 0.
    DataPH* page = nullptr;
    for (size_t i = 0; i < numbers.size(); ++i) {
      TextRec t{};
      t.kind = kTextKind;
      t.width = t.height = 1000;
      t.x = 1000 * int32_t(i);
      t.bbsLine = numbers[i];
      EXPECT_NE(PDT_InsertNewData(level, &t, &page), nullptr);
    }
    return page ? page->pageNo : DAMPageNo{0};
  }

  // Every page of the store with that page code.
  std::vector<DataPH*> PagesOf(uint32_t code) {
    std::vector<DataPH*> out;
    // Goes through the chain of each data code from its head towards older pages, and compares the
    // page code on every page.
    for (uint32_t dc = 0; dc < uint32_t(kDamCodesWithPages); ++dc)
      for (DataPH* p = DAM_GetChainHead(store, dc); p; p = DAM_LookupPage(store, p->olderPage))
        if (p->dataCode == code) out.push_back(p);
    return out;
  }
  template <typename T>
  std::vector<T> Records(uint32_t code, int32_t level = -1) {
    std::vector<T> out;
    for (DataPH* p : PagesOf(code)) {
      // A negative level, the default, takes the pages of all levels; otherwise the page's first
      // key has to match.
      if (level >= 0 && p->key[0].value != level) continue;
      for (int32_t i = 0; i < p->cnt; ++i) out.push_back(PdpRecords<T>(p)[i]);
    }
    return out;
  }
  // The live strings and vias of the open design's net.
  std::vector<std::vector<SigPoint>> StringsOf(int32_t net) {
    std::vector<std::vector<SigPoint>> out;
    const NetGrpData* g = DDM_GetNetGrpData(ctx, net);
    for (int32_t i = 0; g && i < NetGrpListRoom(g); ++i) {
      // A slot of the net's list may hold no page of strings; the page is then null and the inner
      // loop does not run.
      void* page = NetGrpDataPage(ctx, g, i, kPageCodeSigString);
      for (int32_t n = 0; page; ++n) {
        auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, n));
        // Strings differ in length, so there is no count to go by: the walk ends at the first
        // record that is missing or is no string. A deleted string is stepped over without ending
        // it.
        if (!s || s->kind != kSigKindString) break;
        if (s->status & kSigStsDeleted) continue;
        std::vector<SigPoint> pts;
        for (int32_t k = 0; k < s->used; ++k) pts.push_back(*SigStringPoint(s, k));
        out.push_back(pts);
      }
    }
    return out;
  }
  std::vector<SigVia> ViasOf(int32_t net) {
    std::vector<SigVia> out;
    const NetGrpData* g = DDM_GetNetGrpData(ctx, net);
    for (int32_t i = 0; g && i < NetGrpListRoom(g); ++i) {
      void* page = NetGrpDataPage(ctx, g, i, kPageCodeSigVia);
      // Vias have a fixed size, so unlike the strings they are reached by slot number up to the
      // page's count.
      for (int32_t k = 0, n = page ? SigPageCount(ctx, page) : 0; k < n; ++k) {
        auto* v = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, k));
        if (v && !(v->status & kSigStsDeleted)) out.push_back(*v);
      }
    }
    return out;
  }
  int RunLineMerge(const char* name, int32_t x, int32_t y, int mode = 0) {
    DdmPathRecord p = PathOf(name);
    return DDM_TPWLGLineMarge_DataMarge(nullptr, ctx, EditSink_Members(), &p, x, y, &options, &info, "信号線合成", nullptr, mode);
  }
};

}  // namespace merge_frame_test
