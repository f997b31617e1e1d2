// The net scan every cursor catch runs: net groups in the order of the root's
// net list (held nets passed over), each group's data pages in list order,
// each page's records, each string's segments or points. A catch supplies the
// record test; the scan applies the condition's cursor in two passes.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"

struct NetGrpData;
struct SelCondition;
struct SelectObj;

// One record offered to a test. Units are a string's segments or points;
// a fixed record has the one unit 0. Only units in [from, to) are tested.
struct ScanRecord {
  const NetGrpData* grp;
  DAMPageNo grpPageNo;
  int32_t netIndex;
  int32_t pageIndex;
  void* page;
  uint32_t pageCode;
  int32_t index;
  void* record;
  int32_t from;
  int32_t to;  // kScanToEnd: up to the record's last unit
};
inline constexpr int32_t kScanToEnd = 0x7FFFFFFF;
inline constexpr int32_t kScanAnyNet = INT32_MIN;

class NetScanTest {
 public:
  virtual ~NetScanTest() = default;
  // For a test that hits only string and rats records lying near one point
  // and keeps nothing of the nets and pages it is offered without a hit:
  // the point, and how far past a record's points, widened by its line's
  // width, a hit can lie. The catch then offers only the records the pick
  // index (net_pick_index.h) gives, with the answer of the whole scan.
  // False (the default): the whole scan.
  virtual bool Near(FmtXY*, int64_t*) const { return false; }
  // Net groups the catch looks at (held nets are never offered).
  virtual bool AdmitNet(const NetGrpData*) { return true; }
  // The one net number AdmitNet admits, when it admits groups of no other
  // number (kScanAnyNet otherwise): NetScanAll then visits only that net's
  // groups, found through the net-number index.
  virtual int32_t OnlyNet() const { return kScanAnyNet; }
  // The data page of a number in a group's list, or null to pass it over:
  // the store's page by default. A catch may resolve pages its own way, or
  // pass over pages that it can show offer it no hit.
  virtual void* Page(DDMContext* ctx, DAMPageNo no);
  // A net group the walk enters (after AdmitNet), before its pages.
  virtual void EnterNet(DDMContext*, const NetGrpData*) {}
  // Page codes the catch visits.
  virtual bool AdmitPage(uint32_t pageCode) = 0;
  // A hit: true with *unit the hit segment or point (ignored for fixed records).
  virtual bool Test(DDMContext* ctx, const ScanRecord& r, int32_t* unit) = 0;
  // Whether a hit in the group is taken; a refused hit passes over the rest
  // of its page.
  virtual bool Accept(const NetGrpData*) { return true; }
};

// The two-pass catch: the first accepted hit after the cursor, wrapping round
// to the previous hit itself. A hit moves the cursor and gives a one-entry
// list; no hit (or no list) gives null and leaves the cursor.
SelectObj* NetScanCatch(DDMContext* ctx, SelCondition* cond, NetScanTest& test);
// One pass over every record from the start, for collectors: the test sees
// each record; hits are taken through Accept and the walk goes on.
void NetScanAll(DDMContext* ctx, NetScanTest& test);

// Steps through the records of a net page as the scan offers them: fixed
// records up to the first of another kind, strings by their lengths.
class ScanRecords {
 public:
  ScanRecords(DDMContext* ctx, void* page, uint32_t code, int32_t first);
  // The record at Index(), or null past the last one.
  void* Record() const { return record_; }
  int32_t Index() const { return index_; }
  void Next();

 private:
  void* page_;
  uint32_t code_;
  int32_t count_, bytes_, index_;
  int64_t end_;
  void* record_ = nullptr;
};
// The bytes of a fixed record of the page code (0: strings).
int32_t ScanFixedBytes(uint32_t code);

// Common record flags the catches test.
inline constexpr uint32_t kSelDeleted = 0x1;
inline constexpr uint32_t kSelMarks = 0x6;  // in-use marks 1 and 2

// Every record of the pages of one code in the net groups of one net (all
// nets when anyNet and net is below 1), in scan order, until fn returns true.
template <typename Fn>
void ForNetRecords(DDMContext* ctx, int32_t net, bool anyNet, uint32_t pageCode, Fn fn) {
  class Adapter : public NetScanTest {
   public:
    Adapter(int32_t n, bool any, uint32_t code, Fn& f) : net_(n), any_(any), code_(code), fn_(f) {}
    bool AdmitNet(const NetGrpData* grp) override { return (any_ && net_ < 1) || grp->netNo == net_; }
    int32_t OnlyNet() const override { return any_ && net_ < 1 ? kScanAnyNet : net_; }
    bool AdmitPage(uint32_t code) override { return code == code_; }
    bool Test(DDMContext*, const ScanRecord& r, int32_t*) override { return fn_(r); }

   private:
    int32_t net_;
    bool any_;
    uint32_t code_;
    Fn& fn_;
  };
  Adapter a(net, anyNet, pageCode, fn);
  NetScanAll(ctx, a);
}
