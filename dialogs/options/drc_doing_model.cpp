// The check's progress box: the kinds, the layer display, the finished
// steps and the status line, over the plain progress box.
//
// NOTES ON THE DESIGN
// (1) The plain box (box_) owns the open/close cycle, the bar's counts, the
//     cancel flag and the question; this model adds what the check shows
//     besides. Its window draws both.
// (2) Text and Detail store under m_; on the UI thread the window is redrawn
//     at once, from another thread one refresh is posted while none is
//     pending, as the plain box does for its line. A detail never waits for
//     the UI thread, so the check's thread never stands still for drawing.
// (3) The layer's number and name are looked up on the caller's thread: the
//     check's thread reads its own design there, the UI thread never does.
// (4) A confirmed cancel hides the box; the run ends it. When the question
//     was asked on behalf of another thread's poll, that poll hides the box
//     before it returns the flag.
#include "dialogs/options/drc_doing_model.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/tables/level_table.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

constexpr int kG = -1;  // controls nothing refers to

constexpr DlgControl kDrcDoingControls[] = {
    {DlgKind::GroupBox, kG, kStrDrcDoingKindsGroup, 7, 5, 108, 64},
    {DlgKind::RadioButton, 1673, 0, 14, 17, 10, 10},
    {DlgKind::CheckBox, 1820, kStrDrcDoingKindFirst + 0, 27, 17, 82, 10},
    {DlgKind::RadioButton, 1674, 0, 14, 29, 10, 10},
    {DlgKind::CheckBox, 1821, kStrDrcDoingKindFirst + 1, 27, 29, 82, 10},
    {DlgKind::RadioButton, 1676, 0, 14, 41, 10, 10},
    {DlgKind::CheckBox, 1824, kStrDrcDoingKindFirst + 3, 27, 41, 82, 10},
    {DlgKind::RadioButton, 1678, 0, 14, 53, 10, 10},
    {DlgKind::CheckBox, 1822, kStrDrcDoingKindFirst + 4, 27, 53, 82, 10},
    {DlgKind::RadioButton, 1675, 0, 14, 53, 10, 10, true},
    {DlgKind::CheckBox, 1825, kStrDrcDoingKindFirst + 2, 27, 53, 82, 10, true},
    {DlgKind::GroupBox, kG, kStrDrcDoingLayerGroup, 123, 5, 110, 64},
    {DlgKind::Edit, kDrcDoingLevelId, 0, 130, 17, 22, 12},
    {DlgKind::Static, kG, kStrDrcDoingNameSep, 154, 19, 24, 9},
    {DlgKind::Edit, kDrcDoingNameId, 0, 179, 17, 48, 12},
    {DlgKind::Edit, kDrcDoingDoneId, 0, 130, 35, 22, 12},
    {DlgKind::Static, kG, kStrDrcDoingOf, 154, 37, 8, 9},
    {DlgKind::Edit, kDrcDoingTotalId, 0, 164, 35, 22, 12},
    {DlgKind::Static, kG, kStrDrcDoingLayerCount, 130, 51, 97, 9},
    {DlgKind::GroupBox, 1823, kStrDrcDoingDoneGroup, 7, 73, 226, 82},
    {DlgKind::ListBox, kDrcDoingListId, 0, 14, 85, 212, 48},
    {DlgKind::Edit, kDrcDoingStatusId, 0, 7, 160, 226, 12},
    {DlgKind::PushButton, kDrcDoingCancelId, kStrDoingCancel, 95, 178, 50, 14},
};

}  // namespace

const DlgTemplate kDrcDoingTemplate{329,
                                    kDlgFontPGothic,
                                    9,
                                    240,
                                    198,
                                    kStrDrcDoingCaption,
                                    kDrcDoingControls,
                                    static_cast<int>(std::size(kDrcDoingControls))};

bool DrcDoingLevelOfDesign(int16_t level, int16_t* layer, std::string* name) {
  DataPH* table = TLV_Get_TlvClass();
  LevelRec row{};
  if (!table || !TLV_Get_LevTblRec(table, level, &row)) return false;
  *layer = row.layer;
  *name = plat::FromSjis(std::string(row.name, strnlen(row.name, sizeof row.name)));
  return true;
}

DrcDoingModel::DrcDoingModel(DrcDoingScreen& screen, DrcLevelLookup lookup)
    : screen_(screen), lookup_(lookup ? lookup : &DrcDoingLevelOfDesign), box_(screen) {}

ProgressPort* DrcDoingModel::Start() {
  {
    std::lock_guard<std::mutex> g(m_);
    view_ = {};
  }
  hidden_ = false;
  // The plain box's title is not used: the box has its own caption.
  return box_.Start("", 1) ? this : nullptr;
}

void DrcDoingModel::End() { box_.End(); }

bool DrcDoingModel::IsOpen() const { return box_.IsOpen(); }

void DrcDoingModel::Text(const char* utf8) {
  if (!box_.IsOpen()) return;
  {
    std::lock_guard<std::mutex> g(m_);
    std::vector<std::string>& lines = view_.lines;
    if (lines.empty())
      lines.emplace_back(utf8 ? utf8 : "");
    else
      lines.back() = utf8 ? utf8 : "";
    lines.emplace_back(kDrcDoingPlaceholder);
  }
  Changed();
}

void DrcDoingModel::Pos(int32_t done, int32_t total) { box_.Pos(done, total); }

int DrcDoingModel::IsCancel() {
  const int cancel = box_.IsCancel();
  if (cancel && !plat::IsUiThread()) HideIfCancelled();
  return cancel;
}

intptr_t DrcDoingModel::Detail(uint32_t message, intptr_t wParam, intptr_t lParam) {
  if (!box_.IsOpen()) return 0;
  const bool kind = wParam >= 0 && wParam < kDrcDoingKinds;
  switch (message) {
    case kDrcDoingSelect: {
      if (!kind) return 0;
      std::lock_guard<std::mutex> g(m_);
      view_.selected[wParam] = true;
      break;
    }
    case kDrcDoingRun: {
      if (!kind) return 0;
      std::lock_guard<std::mutex> g(m_);
      view_.running = static_cast<int>(wParam);
      break;
    }
    case kDrcDoingStatus: {
      std::lock_guard<std::mutex> g(m_);
      view_.status = lParam ? reinterpret_cast<const char*>(lParam) : "";
      break;
    }
    case kDrcDoingLayer: {
      const auto level = static_cast<int16_t>(wParam);
      if (level == 0) {
        std::lock_guard<std::mutex> g(m_);
        layerCounter_ = 0;
        return 0;
      }
      int16_t layer = 0;
      std::string name;
      lookup_(level, &layer, &name);  // a level the design lacks shows layer 0 without a name
      std::lock_guard<std::mutex> g(m_);
      ++layerCounter_;
      view_.layer = std::to_string(layer);
      view_.name = name;
      view_.done = std::to_string(layerCounter_);
      view_.total = std::to_string(static_cast<int32_t>(lParam));
      if (layerCounter_ == static_cast<int32_t>(lParam)) layerCounter_ = 0;
      break;
    }
    default: return 0;
  }
  Changed();
  return 0;
}

void DrcDoingModel::Changed() {
  if (plat::IsUiThread()) {
    screen_.Redraw();
    return;
  }
  {
    std::lock_guard<std::mutex> g(m_);
    if (pending_) return;
    pending_ = true;
  }
  plat::PostToUiThread([this] {
    {
      std::lock_guard<std::mutex> g(m_);
      pending_ = false;
    }
    if (box_.IsOpen()) screen_.Redraw();
  });
}

void DrcDoingModel::CancelClicked() {
  box_.CancelClicked();
  // A run on the UI thread was asked at once; a run elsewhere hides the box
  // at its next poll.
  if (box_.IsCancel()) HideIfCancelled();
}

void DrcDoingModel::HideIfCancelled() {
  if (hidden_.exchange(true)) return;
  plat::CallOnUiThread([this] {
    if (box_.IsOpen()) screen_.Hide();
  });
}

DrcDoingView DrcDoingModel::View() const {
  std::lock_guard<std::mutex> g(m_);
  return view_;
}

}  // namespace zev
