// The plot dialog's host.
#include "dialogs/options/plot_model.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/base/heap/heap.h"
#include "dialogs/options/plot_files.h"
#include "dialogs/tables/zev_message.h"
#include "keyin/quillet.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// Keeps the shown setting of a plot record in step with the dialog: it moves between settings,
// adds one as a copy of the one before, and runs the loads and saves. Start must come first, since
// it gives setting 0 its pen and net-pen tables. Moves and completed loads end in ShowCount and
// Moved, so that the counter and the pages follow the record. Path texts live twice, in boxes_ and
// in the record, and SetBox writes both.
constexpr int kNameMax = 260;
constexpr const char* kStartParamFile = "hpout.hpp";
constexpr int kFileBoxes[3] = {kPlotParamFile, kPlotLevelFile, kPlotPenFile};
// Slots 2 to 4 repeat kFileBoxes in its order; Start relies on that when it fills boxes_[2 + i].
// The slot in kFileBoxes is also the index into loadEnabled_.
constexpr int kBoxes[5] = {kPlotFileName, kPlotSummaryFile, kPlotParamFile, kPlotLevelFile, kPlotPenFile};

int BoxSlot(int box) { return int(std::find(std::begin(kBoxes), std::end(kBoxes), box) - std::begin(kBoxes)); }
int FileSlot(int box) { return int(std::find(std::begin(kFileBoxes), std::end(kFileBoxes), box) - std::begin(kFileBoxes)); }

// The folder of a stored path, up to and including its last backslash ("" when none).
std::string FolderOf(const char* path) {
  const size_t n = strnlen(path, kNameMax);
  size_t end = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    // The second byte of a Shift-JIS character can be 0x5C, the code of a backslash, so it is
    // skipped with its lead byte. For "C:\a\b.hpp" the last match is at 4, end becomes 5 and the
    // result is "C:\a\".
    if (plat::SjisIsLeadByte(c)) ++i;
    else if (c == '\\') end = i + 1;
  }
  return std::string(path, end);
}

std::string Text(const char* field) { return std::string(field, strnlen(field, kNameMax)); }

}  // namespace

// Only the two low bits count: flags 5 gives 5 & 3 = 1, so flash pen 1 and zero for the rest. The
// value 3, which Start passes without a size table, gives zeros throughout.
PlotPenRow PlotDefaultPens(uint32_t flags) {
  switch (flags & 3) {
    case 0: return {1, 0, 0, 1};
    case 1: return {0, 1, 0, 0};
    case 2: return {1, 1, 0, 1};
    default: return {0, 0, 0, 0};
  }
}

// One row more than there are sizes, because row 0 is used as well: 3 sizes need rows 0 to 3.
size_t PlotPenTblBytes(int sizes) { return offsetof(PlotPenTbl, rows) + sizeof(PlotPenRow) * (size_t(sizes) + 1); }
size_t PlotNetTblBytes(int nets) { return offsetof(PlotNetTbl, entries) + sizeof(PlotNetEntry) * (size_t(nets) + 1); }

PlotModel::PlotModel(PlotParam* p) : p_(p), basic_(*this), levels_(*this), pens_(*this), netPens_(*this) {}

int PlotModel::SizeCount() const { return p_->sizeTbl ? std::max(0, p_->sizeTbl->count) : 0; }
int PlotModel::NetCount() const { return p_->netTbl ? std::max(0, p_->netTbl->count) : 0; }

bool PlotModel::Start() {
  p_->setCapacity = 1;
  index_ = 0;
  p_->sets->count = 1;
  // With paraDisp above 1 the three file boxes start blank while the record keeps its paths;
  // BoxEmpty goes by the box, so loading and saving wait for a name.
  for (int i = 0; i < 3; ++i) boxes_[2 + i] = p_->paraDisp <= 1 ? Text(Field(kFileBoxes[i])) : std::string();
  boxes_[0] = Text(Row().path);
  boxes_[1] = Text(p_->summaryPath);
  if (p_->netTbl && p_->netTbl->count < 0) p_->netTbl->count = 0;
  // The plot command frees the tables after every run: the pointers of the
  // last run are dangling here and are dropped, not freed.
  std::fill(std::begin(p_->penTbls), std::end(p_->penTbls), nullptr);
  auto* pens = static_cast<PlotPenTbl*>(MemAlloc(nullptr, PlotPenTblBytes(SizeCount()), nullptr));
  if (!pens) return false;
  pens->pens = 8;
  for (int r = 0; r <= SizeCount(); ++r) pens->rows[r] = PlotDefaultPens(p_->sizeTbl ? p_->sizeTbl->rows[r].flags : 3);
  p_->penTbls[0] = pens;
  // A net-pen table already in the record is kept. A new one starts as a copy of the design's nets
  // with count 0, so no net is listed for the setting yet.
  if (!p_->netPens[0]) {
    auto* nets = static_cast<PlotNetTbl*>(MemAlloc(nullptr, PlotNetTblBytes(NetCount()), nullptr));
    if (!nets) return false;
    if (p_->netTbl) std::memcpy(nets, p_->netTbl, PlotNetTblBytes(NetCount()));
    nets->count = 0;
    p_->netPens[0] = nets;
  }
  levels_.Init();
  // A file read at the start counts as read: its "読込" waits for a new name.
  if (PlotLoadParamFile(p_, FolderOf(p_->paramFilePath) + kStartParamFile, true) == kPlotLoaded) loadEnabled_[0] = false;
  ShowCount("  ");
  Moved();
  return true;
}

// Needed after a change of index_ or of the shown setting's data: the net-pen page, for one, works
// from its own copy of the lines until Show reads the table again.
void PlotModel::Moved() {
  basic_.Show();
  levels_.Show();
  netPens_.Show();
}

void PlotModel::ShowCount(const char* blanks) {
  status_ = blanks + std::to_string(index_ + 1) + "／" + std::to_string(p_->setCapacity);
}

bool PlotModel::LoadEnabled(int loadButton) const {
  return loadEnabled_[loadButton == kPlotParamLoad ? 0 : loadButton == kPlotLevelLoad ? 1 : 2];
}

bool PlotModel::Check() const {
  if (Row().viaLevel != 0) return true;
  if (std::any_of(std::begin(Row().levels), std::end(Row().levels), [](int16_t l) { return l != 0; })) return true;
  ZevMessage(kMsgNotGiven, "出力レベル");
  return false;
}

bool PlotModel::EnsureSetting(int k) {
  if (k < p_->setCapacity) return true;
  if (k > kLastIndex || k <= 0) return false;
  // Make the tables first, so that a failure leaves the record as it was.
  auto* pens = static_cast<PlotPenTbl*>(MemAlloc(nullptr, PlotPenTblBytes(SizeCount()), nullptr));
  if (!pens) return false;
  PlotNetTbl* nets = p_->netPens[k];
  if (!nets) {
    nets = static_cast<PlotNetTbl*>(MemAlloc(nullptr, PlotNetTblBytes(NetCount()), nullptr));
    if (!nets) {
      MemFree(nullptr, pens, nullptr);
      return false;
    }
    if (p_->netPens[k - 1]) {
      std::memcpy(nets, p_->netPens[k - 1], offsetof(PlotNetTbl, entries));
      // A count above the design's nets is cut to fit the new table: 12 with 10 nets becomes 10,
      // and entries 0 to 10 are copied.
      const int n = std::clamp(p_->netPens[k - 1]->count, 0, NetCount());
      nets->count = n;
      std::memcpy(nets->entries, p_->netPens[k - 1]->entries, sizeof(PlotNetEntry) * (size_t(n) + 1));
    }
    p_->netPens[k] = nets;
  }
  if (p_->penTbls[k - 1]) std::memcpy(pens, p_->penTbls[k - 1], PlotPenTblBytes(SizeCount()));
  else pens->pens = 8;
  p_->penTbls[k] = pens;
  p_->sets->sets[k] = p_->sets->sets[k - 1];
  // Raised last, so that the setting counts as existing only once its tables and values are in
  // place.
  p_->setCapacity = static_cast<int16_t>(k + 1);
  return true;
}

bool PlotModel::Next() {
  if (!Check() || index_ >= kLastIndex) return false;
  if (!EnsureSetting(index_ + 1)) return false;
  ++index_;
  ShowCount("");
  // sets->count follows the shown setting in both directions. After Prev from setting 3 to 2 it is
  // 2 while setCapacity stays 3, so Next finds setting 3 again without making it anew.
  p_->sets->count = static_cast<int16_t>(index_ + 1);
  boxes_[0] = Text(Row().path);
  Moved();
  return true;
}

void PlotModel::Prev() {
  if (index_ == 0) return;
  --index_;
  ShowCount(" ");
  boxes_[0] = Text(Row().path);
  p_->sets->count = static_cast<int16_t>(index_ + 1);
  Moved();
}

bool PlotModel::Output(const std::function<int()>& confirm, plat::Hwnd owner) {
  if (!Check()) return false;
  if (confirm() != 1) return false;
  // The writer reports its own outcome; the dialog stays open either way.
  if (p_->runProc) p_->runProc(owner, p_);
  return true;
}

char* PlotModel::Field(int box) const {
  switch (box) {
    case kPlotFileName: return Row().path;
    case kPlotSummaryFile: return p_->summaryPath;
    case kPlotParamFile: return p_->paramFilePath;
    case kPlotLevelFile: return p_->levelFilePath;
    default: return p_->penFilePath;
  }
}

std::string PlotModel::Box(int box) const { return boxes_[BoxSlot(box) % 5]; }

void PlotModel::SetBox(int box, const std::string& sjis) {
  const std::string text = sjis.substr(0, kNameMax - 1);
  const int f = FileSlot(box);
  // Compared after the cut to 259 bytes and before the box is overwritten, so entering the same
  // name again leaves a disabled load button disabled.
  if (f < 3 && text != boxes_[BoxSlot(box)]) loadEnabled_[f] = true;
  boxes_[BoxSlot(box) % 5] = text;
  char* field = Field(box);
  // Clearing the whole field removes the tail of a longer old path and leaves an end mark, as at
  // most 259 of the 260 bytes are filled.
  std::memset(field, 0, kNameMax);
  text.copy(field, kNameMax - 1);
}

bool PlotModel::EnterBox(int box, plat::Hwnd owner) {
  // The user types the path as the dialog shows it, in native form; the
  // record keeps the stored form.
  char buf[kNameMax + 1] = {};
  plat::ToSjis(plat::DisplayPath(Box(box))).copy(buf, kNameMax - 1);
  if (QuilletString(owner, buf, kNameMax, 1, 1) != 1) return false;
  SetBox(box, buf[0] ? plat::WindowsPath(plat::FromSjis(buf)) : std::string());
  return true;
}

bool PlotModel::BoxEmpty(int box, const char* word) const {
  if (!Box(box).empty()) return false;
  ZevMessage(kMsgNotGiven, word);
  return true;
}

bool PlotModel::LoadParam() {
  if (BoxEmpty(kPlotParamFile, "パラメータファイル")) return false;
  const PlotLoadResult r = PlotLoadParamFile(p_, p_->paramFilePath);
  if (r == kPlotNotOpened) return false;
  // Also after a read or format error: the settings read so far are shown.
  if (r == kPlotLoaded) loadEnabled_[0] = false;
  ShowCount(" ");
  Moved();
  return true;
}

void PlotModel::SaveParam() {
  if (!BoxEmpty(kPlotParamFile, "パラメータファイル")) PlotSaveParamFile(*p_, p_->paramFilePath);
}

// Stricter than LoadParam: with any result but kPlotLoaded the pages are not refreshed and the
// button stays as it was.
bool PlotModel::LoadLevel() {
  if (BoxEmpty(kPlotLevelFile, "レベル設定ファイル")) return false;
  if (PlotLoadLevelFile(*this, p_->levelFilePath) != kPlotLoaded) return false;
  loadEnabled_[1] = false;
  ShowCount(" ");
  Moved();
  return true;
}

void PlotModel::SaveLevel() {
  if (!BoxEmpty(kPlotLevelFile, "レベル設定ファイル")) PlotSaveLevelFile(*p_, p_->levelFilePath);
}

bool PlotModel::LoadPen() {
  if (BoxEmpty(kPlotPenFile, "ペン設定ファイル")) return false;
  if (PlotLoadPenFile(p_, p_->penFilePath) != kPlotLoaded) return false;
  loadEnabled_[2] = false;
  ShowCount(" ");
  Moved();
  return true;
}

void PlotModel::SavePen() {
  if (!BoxEmpty(kPlotPenFile, "ペン設定ファイル")) PlotSavePenFile(*p_, p_->penFilePath);
}

}  // namespace zev
