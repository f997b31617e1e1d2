/*
 * Keeps the values of the measurement panels in the raw words of their panel records and turns
 * them into display texts and check states. Each model copies its typed record out of the words,
 * changes the copy and writes it back whole, so the words stay the one lasting state and the texts
 * are only a cache. Create fills the record with starting values and has to come before commands
 * write results, or it would wipe them.
 */
#include "editor/edit/measure_panels.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kNoName = "no name";

template <typename... A>
std::string Format(const char* f, A... a) {
  // A longer result is cut to 95 characters; snprintf always ends it with a zero.
  char buf[96];
  std::snprintf(buf, sizeof buf, f, a...);
  return buf;
}

}  // namespace

template <typename Rec>
Rec MeasureRecordGet(const PanelRecord* p) {
  // A record that outgrew the panel's words would be copied past their end, so it fails to compile
  // instead.
  static_assert(sizeof(Rec) <= sizeof(PanelRecord));
  // Without a panel record the caller gets an all-zero record.
  Rec r{};
  if (p) std::memcpy(&r, p->words, sizeof r);
  return r;
}

template <typename Rec>
void MeasureRecordPut(PanelRecord* p, const Rec& r) {
  if (p) std::memcpy(p->words, &r, sizeof r);
}

// The template bodies are visible in this file alone, so a new record type needs its own pair of
// instantiations here.
template ChainLengthPanelRec MeasureRecordGet<ChainLengthPanelRec>(const PanelRecord*);
template MeasurePanelRec MeasureRecordGet<MeasurePanelRec>(const PanelRecord*);
template AnalogOffsetPanelRec MeasureRecordGet<AnalogOffsetPanelRec>(const PanelRecord*);
template void MeasureRecordPut<ChainLengthPanelRec>(PanelRecord*, const ChainLengthPanelRec&);
template void MeasureRecordPut<MeasurePanelRec>(PanelRecord*, const MeasurePanelRec&);
template void MeasureRecordPut<AnalogOffsetPanelRec>(PanelRecord*, const AnalogOffsetPanelRec&);

plat::Rect& ChainLengthTipRect() {
  static plat::Rect rect{};
  return rect;
}

ChainLengthPanel::ChainLengthPanel(PanelRecord* rec, TipTextFn tip) : rec_(rec), tip_(tip) {}

void ChainLengthPanel::Create() { MeasureRecordPut(rec_, ChainLengthPanelRec{}); }

void ChainLengthPanel::Shown() {
  ChainLengthPanelRec r = MeasureRecordGet<ChainLengthPanelRec>(rec_);
  // Commands fill the name from outside, so the copy is ended by force before it is read as a
  // string.
  r.netName[sizeof r.netName - 1] = '\0';
  // Right-aligned in nine places: 12.5 becomes "  12.5000".
  lengthText_ = Format("%9.4lf", r.length);
  netText_ = r.netName;
  if (!tip_) return;
  plat::Rect& last = ChainLengthTipRect();
  if (netText_ == kNoName)
    tip_(1, "", last, 1);
  else
    last = tip_(0, r.netName, last, 1);
}

void MeasurePanel::Create() { MeasureRecordPut(rec_, MeasurePanelRec{}); }

void MeasurePanel::Shown(bool shown) {
  const MeasurePanelRec r = MeasureRecordGet<MeasurePanelRec>(rec_);
  if (shown) valueText_ = Format("%9.4lf", r.value);
  gridChecked_ = r.grid != 0;
}

void MeasurePanel::ClickGrid() {
  MeasurePanelRec r = MeasureRecordGet<MeasurePanelRec>(rec_);
  r.grid = r.grid ? 0 : 1;
  MeasureRecordPut(rec_, r);
  gridChecked_ = r.grid != 0;
}

void AnalogOffsetPanel::Create() {
  // Starts with clearance 0, one line and both switches off.
  MeasureRecordPut(rec_, AnalogOffsetPanelRec{0.0, 1, 0, 0});
  Refresh();
}

void AnalogOffsetPanel::Refresh() {
  const AnalogOffsetPanelRec r = MeasureRecordGet<AnalogOffsetPanelRec>(rec_);
  clearanceText_ = Format("%7.3lf", r.clearance);
  linesText_ = Format("   %d", r.lines);
  lineChecked_ = r.lineChange != 0;
  levelChecked_ = r.levelChange != 0;
}

void AnalogOffsetPanel::Shown(bool) { Refresh(); }

void AnalogOffsetPanel::EnterClearance(
    const std::function<std::pair<int, double>(double minimum, double maximum)>& box) {
  const auto [result, value] = box(0.0, 100.0);
  // Any result but 1 leaves the record and the texts as they were.
  if (result != 1) return;
  AnalogOffsetPanelRec r = MeasureRecordGet<AnalogOffsetPanelRec>(rec_);
  r.clearance = value;
  MeasureRecordPut(rec_, r);
  Refresh();
}

void AnalogOffsetPanel::EnterLines(
    const std::function<std::pair<int, int32_t>(int32_t minimum, int32_t maximum)>& box) {
  const auto [result, value] = box(0, 32);
  if (result != 1) return;
  // The record is read only after the box has closed, so changes made to it meanwhile are not
  // overwritten by an old copy.
  AnalogOffsetPanelRec r = MeasureRecordGet<AnalogOffsetPanelRec>(rec_);
  r.lines = value;
  MeasureRecordPut(rec_, r);
  Refresh();
}

void AnalogOffsetPanel::ClickLineChange() {
  AnalogOffsetPanelRec r = MeasureRecordGet<AnalogOffsetPanelRec>(rec_);
  r.lineChange = !r.lineChange;
  MeasureRecordPut(rec_, r);
  Refresh();
}

void AnalogOffsetPanel::ClickLevelChange() {
  AnalogOffsetPanelRec r = MeasureRecordGet<AnalogOffsetPanelRec>(rec_);
  r.levelChange = !r.levelChange;
  MeasureRecordPut(rec_, r);
  Refresh();
}
