/*
 * Builds the plane list's lines and applies its three edits directly to the plane page. Line
 * number and hatching are rewritten in place, while a level change copies the plane to a new page
 * and marks the old one deleted. The model follows the plane through page_, which also serves to
 * find its entry in the edit batch. Each successful edit shows that entry again, so page_ has to
 * be switched to the new page before a moved plane can be shown.
 */
#include "editor/info/plane_dlg_model.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_payload.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/display/display_context.h"
#include "core/editops/edit_batch_plane.h"
#include "core/nets/sig_lin_nets.h"
#include "core/tables/level_table.h"
#include "core/tables/plane_line_table.h"
#include "editor/info/level_select_dialog.h"
#include "editor/planes/plane_rubber.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace {

constexpr int32_t kFirstPageBytes = 512;
constexpr uint32_t kPageStatusKeep = 0x1FFF;

struct Context {
  Context() : ctx(ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr) {}
  ~Context() {
    if (ctx) DDM_Close(ctx);
  }
  DDMContext* ctx;
};

PzbRec* Records(const DataPH* page) { return static_cast<PzbRec*>(DAM_GetPageData(page)); }
int32_t Count(const DataPH* page) { return page ? dam_Get_cnt_of_DataPH(page) : 0; }
const PzbHead* First(const DataPH* page) { return Count(page) > 0 ? &Records(page)[0].head : nullptr; }

// Picks the record kinds whose lineNo is rewritten; records of other kinds are left untouched by
// Plane_SetLineNo.
bool HoldsLineNo(uint16_t kind) {
  switch (kind) {
    case kPzbOutlineHead:
    case kPzbIslandHead:
    case kPzbStartPoint:
    case kPzbPoint:
    case kPzbArcCw:
    case kPzbArcCcw:
      return true;
    default:
      return false;
  }
}

int32_t LineWidth(int32_t lineNo) {
  Context c;
  void* table = c.ctx ? DDM_Open_PlaneLineTable(c.ctx) : nullptr;
  return table && lineNo > 0 ? TPL_GetLineWidth(c.ctx, table, lineNo) : 0;
}

std::string NetName(DDMContext* ctx, int32_t net) {
  char buf[256] = {};
  if (ctx) SigLin_GetNetNo2NetName(ctx, net, buf);
  return plat::FromSjis(buf);
}

}  // namespace

int32_t Plane_PageBytes(int32_t count) {
  const auto fits = [](int32_t size) { return (size - static_cast<int32_t>(kDataPHBytes)) / static_cast<int32_t>(sizeof(PzbRec)); };
  int32_t size = kFirstPageBytes;
  // A count that just fills 512 bytes keeps that size, but inside the loop an exact fit doubles
  // once more. If 512 bytes held 10 records and 1024 held 22, then 10 would give 512, 21 would
  // give 1024 and 22 would give 2048.
  if (fits(size) < count)
    while (count >= fits(size)) size *= 2;
  return size;
}

void Plane_SetLineNo(DataPH* page, int32_t number) {
  PzbRec* r = Records(page);
  for (int32_t i = 0; i < Count(page); ++i)
    if (HoldsLineNo(r[i].head.kind)) r[i].head.lineNo = number;
}

void Plane_SetHatchAngle(DataPH* page, int32_t angle) {
  PzbRec* r = Records(page);
  for (int32_t i = 0; i < Count(page); ++i)
    if (PzbIsHead(r[i].head.kind)) r[i].head.hatchAngle = angle;
}

DataPH* Plane_MoveToLevel(DataPH* page, int16_t level) {
  // Everything needed to append the new page is read now, because the page pointer may no longer
  // hold afterwards; the serial number finds the old page again.
  const int16_t serial = dam_GetPageNo(page);
  const int32_t count = Count(page);
  const int32_t net = dam_Get_key_of_DataPH(page, 3);
  int16_t newSerial = 0;
  DataPH* moved = dam_AppendPage(kKindPlanes, Plane_PageBytes(count), level, 0, net, 0, &newSerial);
  if (!moved) return nullptr;
  // Appending may move the store's pages: find the old one again.
  DataPH* old = dam_GetDataInPage(kKindPlanes, serial);
  int32_t elementNo = 0;
  // The element number is requested before anything is copied or marked, so on failure deleting
  // the new page is enough to undo the move.
  if (!old || TZMC_ReqElementNo(TZMC_GetClient(), &elementNo, 1) != 0) {
    dam_DeletePage(kKindPlanes, newSerial);
    return nullptr;
  }
  moved = dam_GetDataInPage(kKindPlanes, newSerial);
  const int32_t room = (static_cast<int32_t>(moved->pageSize) - static_cast<int32_t>(kDataPHBytes)) /
                       static_cast<int32_t>(sizeof(PzbRec));
  moved->dataCode = old->dataCode;
  // The status is copied before the old page is marked deleted below; in the other order the new
  // page would inherit the mark.
  dam_Set_status_of_DataPH(moved, dam_Get_status_of_DataPH(old));
  for (int k = 1; k <= 4; ++k) dam_Set_key_of_DataPH(moved, k, dam_Get_key_of_DataPH(old, k));
  // The copied record limit is capped at what the new page can hold.
  dam_Set_max_of_DataPH(moved, std::min(dam_Get_max_of_DataPH(old), room));
  dam_Set_cnt_of_DataPH(moved, count);
  int32_t a[4];
  dam_Get_area_of_DataPH(old, a);
  dam_Set_area_of_DataPH(moved, a[0], a[1], a[2], a[3], nullptr);
  // Must follow the key loop, which has just copied the old level into key 1.
  dam_Set_key_of_DataPH(moved, 1, level);
  std::memcpy(Records(moved), Records(old), sizeof(PzbRec) * static_cast<size_t>(count));

  // Only the low 13 status bits are kept before the deleted mark is added.
  dam_Set_status_of_DataPH(old, (dam_Get_status_of_DataPH(old) & kPageStatusKeep) | kPlanePageDeleted);
  if (count > 0) Records(moved)[0].head.elementNo = elementNo;
  return moved;
}

PlaneDlgModel::PlaneDlgModel(DataPH* page, bool change, EditBatch* batch, plat::Hwnd view)
    : page_(page), change_(change), batch_(batch), view_(view) {}

std::vector<std::string> PlaneDlgModel::Lines() const {
  Context c;
  DataPH* levels = c.ctx ? DDM_Open_LevelTable(c.ctx) : nullptr;
  void* planeLines = c.ctx ? DDM_Open_PlaneLineTable(c.ctx) : nullptr;
  const int16_t level = static_cast<int16_t>(dam_Get_key_of_DataPH(page_, 1));
  // A page without records gives no head: the lines then show 0 for line number and angle, and
  // look up the physical net as -1.
  const PzbHead* first = First(page_);
  const int32_t lineNo = first ? first->lineNo : 0;
  const char* levelName = levels ? TLV_Get_LevelName(levels, level) : nullptr;
  std::vector<std::string> lines{
      ElemLine("論理レベル", ElemFormat("%3d  %-16s", level, plat::FromSjis(levelName ? levelName : "").c_str())),
      ElemLine("物理レベル", ElemFormat("%3d", levels ? TLV_Get_Layer(levels, level) : 0)),
      ElemLine("ライン番号", ElemFormat("%3d", lineNo)),
      ElemLine("構成数", ElemFormat("%5d", PZB_GetSideNum(page_))),
      ElemLine("ﾊｯﾁﾝｸﾞ角度", ElemFormat("%5ld", static_cast<long>((first ? first->hatchAngle : 0) / 10))),
      ElemLine("ﾊｯﾁﾝｸﾞサイズ", ElemMm3(planeLines && lineNo > 0 ? TPL_GetLineWidth(c.ctx, planeLines, lineNo) : 0)),
      ElemLine("物理ネット", NetName(c.ctx, first ? first->phNet : -1)),
      ElemLine("論理ネット", NetName(c.ctx, dam_Get_key_of_DataPH(page_, 3))),
  };
  if (change_) lines.push_back(ElemLine("ピン番号  ", ElemFormat("%3d", first ? first->pinNo : 0)));
  return lines;
}

bool PlaneDlgModel::Guard(plat::Hwnd owner) {
  return change_ && ElemFrame_LevelFree(owner, static_cast<int16_t>(dam_Get_key_of_DataPH(page_, 1)));
}

bool PlaneDlgModel::Edit(int line, plat::Hwnd owner) {
  // The editors read the first record without a test of their own, so an empty page is turned away
  // here.
  if (!change_ || !First(page_)) return false;
  switch (line) {
    case 0: return ChangeLevel(owner);
    case 2: return EditLineNo(owner);
    case 4: return ToggleHatchAngle();
    default: return false;
  }
}

// Searches by page pointer, so it finds the plane only while page_ is the very page the batch
// reports. On success i is the entry's index.
bool PlaneDlgModel::HeldEntry(size_t* i) const {
  if (!batch_) return false;
  const PlaneEditKind& planes = batch_->Kind<PlaneEditKind>();
  for (*i = 0; *i < planes.Count(); ++*i)
    if (planes.Page(*i) == page_) return true;
  return false;
}

void PlaneDlgModel::ShowChange() {
  size_t i = 0;
  if (!HeldEntry(&i)) return;
  Context c;
  if (c.ctx) batch_->Kind<PlaneEditKind>().Shown(c.ctx, view_, i);
}

bool PlaneDlgModel::ChangeLevel(plat::Hwnd owner) {
  size_t held = 0;
  // Refused before the level is asked for, since without a batch entry nothing would take up the
  // moved plane.
  if (!HeldEntry(&held)) return false;
  const int chosen = LogLevelDlg_Run(owner, dam_Get_key_of_DataPH(page_, 1));
  if (chosen < 1) return false;
  DataPH* moved = Plane_MoveToLevel(page_, static_cast<int16_t>(chosen));
  if (!moved) return false;
  // The old plane, marked deleted, is told so by the commit; the new one is
  // told registered then, as it stands after the dialog's later changes.
  Context c;
  PlaneEditKind& planes = batch_->Kind<PlaneEditKind>();
  // Shows the old entry first, now marked deleted, using the index found before the move.
  if (c.ctx) planes.Shown(c.ctx, view_, held);
  planes.New(c.ctx, dam_GetPageNo(moved));
  // The page is taken from the entry just added, the last one, so that ShowChange finds it by
  // pointer.
  page_ = planes.Page(planes.Count() - 1);
  ShowChange();
  return true;
}

bool PlaneDlgModel::EditLineNo(plat::Hwnd owner) {
  // The row count is the upper limit of the input; with no table or no rows the edit ends before
  // asking.
  int32_t rows = 0;
  {
    Context c;
    void* table = c.ctx ? DDM_Open_PlaneLineTable(c.ctx) : nullptr;
    rows = table ? TPL_Get_PlnTbl_UseNum(table) : 0;
  }
  if (rows < 1) return false;
  // Read before the number is overwritten, as the warning below compares the old width with the
  // new one.
  const int32_t oldWidth = LineWidth(First(page_)->lineNo);
  int32_t number = 0;
  if (QuilletInteger(owner, &number, 1, rows, 1, 0) != 1) return false;
  Plane_SetLineNo(page_, number);
  ShowChange();
  if (LineWidth(number) > oldWidth)
    plat::MessageBox(owner, kPlaneWiderWarning, kPlaneWiderCaption, plat::MB_OK | plat::MB_ICONWARNING);
  return true;
}

bool PlaneDlgModel::ToggleHatchAngle() {
  // Any angle other than 0 goes to 0, and 0 goes to 900, which is 90 degrees: 450 becomes 0 and
  // the next toggle gives 900, not 450.
  Plane_SetHatchAngle(page_, First(page_)->hatchAngle == 0 ? 900 : 0);
  ShowChange();
  return true;
}
