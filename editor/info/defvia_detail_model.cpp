/*
 * Holds an editable copy of the via's layers and turns it back into a via number when the user
 * accepts. The constructor unpacks one entry per via layer that has an aperture. The setters
 * change these entries only, and refuse when the net is locked or the tables offer no usable
 * aperture. Apply packs the entries into a full row of aperture words, asks the via table for the
 * matching via and stores its number in the record. Entry order is shared by the rows, the radios
 * and the setters, so one index fits them all.
 */
#include "editor/info/defvia_detail_model.h"

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/nets/pin_distinct.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"
#include "editor/info/elem_frame.h"
#include "editor/common/via_detail_rec.h"

namespace {

constexpr int32_t kFirstDefinedVia = 1024;
constexpr const char* kFatal = "FatalError";

const char* UseText(int32_t use) {
  switch (use) {
    case 1: return "   図形層";
    case 2: return "   配線層";
    case 3: return "  ﾚｼﾞｽﾄ層";
    case 4: return "  ﾍﾟｰｽﾄ層";
    case 14: return "    ﾗｯﾂ層";
    case 15: return " 配線層２";
    default: return "  -------";
  }
}
const char* ClassText(int32_t c) {
  switch (c) {
    case 1: return "  ﾗﾝﾄﾞ";
    case 2: return "  ｻｰﾏﾙ";
    case 3: return "  ｸﾘｱ ";
    default: return "  ----";
  }
}
const char* StateText(int32_t s) {
  switch (s) {
    case 0: return "  未結";
    case 1: return "  結線";
    case 2: return "  ｸﾘｱ ";
    default: return "  ｻｰﾏﾙ";
  }
}

// A missing table or size record gives zero sizes, class and D-code instead of stale values.
// SetState relies on that when it takes a zero width as "no size set".
void FillSize(DefViaLayerEntry* e, DataPH* sizes) {
  const TszTblRec* s = sizes ? TSZ_Get_TszTblRec(sizes, e->aptNo) : nullptr;
  const FmtXY w = s ? TSZ_Get_OutWidthXY(s) : FmtXY{0, 0};
  e->outX = w.x, e->outY = w.y;
  e->cls = s ? static_cast<int32_t>(TSZ_Get_Classification(s)) : 0;
  e->dcode = s ? TszRec_GetDcode(s) : 0;
}

}  // namespace

// Changed and unchanged rows differ in spacing as well as content. A changed row always shows its
// state, even if blankState is set. A D-code above 0 is printed, 0 reads as blank and a negative
// one as automatic.
std::string DefViaLayer_Row(const DefViaLayerEntry& e, bool blankState) {
  std::string row = ElemFormat("%5ld", static_cast<long>(e.layer)) + UseText(e.use) +
                    ElemFormat("%6ld    %2.3lf   %2.3lf", static_cast<long>(e.aptNo), e.outX / kUnitsPerMm,
                               e.outY / kUnitsPerMm) +
                    ClassText(e.cls);
  if (e.changed) {
    row += StateText(e.state);
    row += e.dcode > 0 ? ElemFormat("%5ld", static_cast<long>(e.dcode)) : e.dcode == 0 ? "空白" : " 自動";
    row += e.assign != 0 ? "  強制" : "  自動";
    return row;
  }
  row += blankState ? "      " : StateText(e.state);
  row += e.dcode > 0 ? ElemFormat("%5ld", static_cast<long>(e.dcode)) : e.dcode == 0 ? " 空白" : " 自動";
  row += e.assign == 0 ? "  自動" : e.assign == 1 ? "  強制" : "   -- ";
  return row;
}

DefViaDetailModel::DefViaDetailModel(DataPH* page, QNFigRec* rec, bool guardNet)
    : page_(page), rec_(rec), guardNet_(guardNet) {
  ElemWorkContext c;
  void* vias = c.ctx ? DDM_Open_ViaTable(c.ctx) : nullptr;
  const QNViaTblRec* via = vias ? TVT_Get_QNViaTblRec(vias, rec_->tableNo) : nullptr;
  ViaLayerRec* layers = vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr;
  DataPH* sizes = c.ctx ? DDM_Open_APSizeTable(c.ctx) : nullptr;
  // If a table can't be opened the list stays empty, and then SetState, SetAssign and Apply all
  // refuse.
  if (!via || !layers) return;
  // Via layers count from 1, and the same index is used in the layer table and in the via's
  // aperture words.
  for (int32_t i = 1; i <= 128; ++i) {
    const ViaLayerRec* l = TVT_GetViaLayerRec(layers, i);
    const int32_t apt = TVT_Get_AptNo(via, i);
    // A layer is left out when it maps to no real layer or the via has no aperture on it. Entry
    // index and via layer number therefore differ, which is why viaLayer is kept.
    if (!l || TVT_GetViaLayerLayerNo(l) <= 0 || apt <= 0) continue;
    DefViaLayerEntry e;
    e.layer = TVT_GetViaLayerLayerNo(l);
    e.viaLayer = static_cast<int16_t>(i);
    e.aptNo = apt;
    e.use = static_cast<int32_t>(TVT_GetViaLayerDatLevCode(l));
    FillSize(&e, sizes);
    const uint32_t word = via->apt[i];
    // Bits 28 to 30 hold the state plus one and bit 31 the forced flag. A word starting with hex C
    // has kind 4 and the top bit set, so state 3, thermal, and forced. Kind 0 means that no state
    // is stored and reads as unconnected.
    const uint32_t kind = (word >> 28) & 7u;
    e.state = kind ? static_cast<int32_t>(kind) - 1 : 0;
    // The top bit counts only for numbers from 1024 up; ordinary vias get 2, which locks every
    // later edit.
    e.assign = rec_->tableNo < kFirstDefinedVia ? 2 : static_cast<int32_t>(word >> 31);
    e.polarity = static_cast<int32_t>(TVT_GetPosiNega(c.ctx, l));
    entries_.push_back(e);
  }
}

std::vector<std::string> DefViaDetailModel::Rows() const {
  std::vector<std::string> rows;
  const bool blank = !entries_.empty() && entries_[0].assign == 2;
  for (const DefViaLayerEntry& e : entries_) rows.push_back(DefViaLayer_Row(e, blank));
  return rows;
}

DefViaRadios DefViaDetailModel::Radios(int index) const {
  // The defaults, with everything disabled, are the answer for an index outside the list.
  DefViaRadios r;
  if (index < 0 || index >= static_cast<int>(entries_.size())) return r;
  const DefViaLayerEntry& e = entries_[size_t(index)];
  const bool editable = entries_[0].assign != 2;
  // Polarity decides which pair applies: connected or open on a positive layer, thermal or clear
  // on a negative one.
  r.connectOpen = editable && e.polarity == 0;
  r.thermalClear = editable && e.polarity == 1;
  r.state = e.state;
  r.assignEnabled = e.assign != 2;
  r.assign = e.assign;
  return r;
}

bool DefViaDetailModel::NetFree(plat::Hwnd owner, const char* text) const {
  return !guardNet_ || ElemFrame_NetFree(owner, rec_->lgNet, text);
}

bool DefViaDetailModel::SetState(plat::Hwnd owner, int index, int state) {
  if (index < 0 || index >= static_cast<int>(entries_.size()) || entries_[0].assign == 2) return false;
  if (!NetFree(owner, "このネットはロックされています。変更は無効になります")) return false;
  DefViaLayerEntry& e = entries_[size_t(index)];
  ElemWorkContext c;
  void* vias = c.ctx ? DDM_Open_ViaTable(c.ctx) : nullptr;
  const QNViaTblRec* via = vias ? TVT_Get_QNViaTblRec(vias, rec_->tableNo) : nullptr;
  void* defVias = c.ctx ? DDM_Open_DefViaTable(c.ctx) : nullptr;
  ViaLayerRec* layers = vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr;
  if (!via || !defVias || !layers) return false;
  // The new aperture comes from the defined via behind this via, by the layer's level in that
  // table and the wanted state. No record and no flash both end as 0 and share one message.
  const DefViaTblRec* d = TDV_Get_DefViaTblRec(defVias, TVT_Get_DefViaNo(via));
  const int32_t level = TVT_GetViaLayerDefViaLevNo(TVT_GetViaLayerRec(layers, e.viaLayer));
  const int32_t apt = d ? TDV_GetAptNo(d, level, state) : 0;
  if (apt == 0) {
    plat::MessageBox(owner, "定義VIA表にﾌﾗｯｼｭの設定がありません", kFatal, plat::MB_OK);
    return false;
  }
  // Work goes on in a copy, so a refusal for a missing size leaves the entry as it was.
  DefViaLayerEntry next = e;
  next.aptNo = apt;
  FillSize(&next, DDM_Open_APSizeTable(c.ctx));
  if (next.outX == 0) {
    plat::MessageBox(owner, "基準サイズ表にﾌﾗｯｼｭｻｲｽﾞの設定がありません", kFatal, plat::MB_OK);
    return false;
  }
  next.state = state;
  // A state picked by hand is always forced, even if the layer was automatic before.
  next.assign = 1;
  next.changed = true;
  e = next;
  return true;
}

// Only the flag changes here; aperture and state stay, so going back to automatic does not bring
// back an earlier aperture.
bool DefViaDetailModel::SetAssign(plat::Hwnd owner, int index, int assign) {
  if (index < 0 || index >= static_cast<int>(entries_.size()) || entries_[size_t(index)].assign == 2) return false;
  if (!NetFree(owner, "このネットはロックされています。変更は無効になります。")) return false;
  entries_[size_t(index)].assign = assign;
  entries_[size_t(index)].changed = true;
  return true;
}

int32_t DefViaDetailModel::Apply(plat::Hwnd owner) {
  // The net is asked again, as it may have been locked since the last edit.
  if (!NetFree(owner, "このネットはロックされています。変更は無効になります。")) return 0;
  if (rec_->tableNo < kFirstDefinedVia || entries_.empty()) return 0;
  ElemWorkContext c;
  void* vias = c.ctx ? DDM_Open_ViaTable(c.ctx) : nullptr;
  const QNViaTblRec* via = vias ? TVT_Get_QNViaTblRec(vias, rec_->tableNo) : nullptr;
  if (!via) return 0;
  uint32_t words[kViaLayerRows];
  // The row starts as the via's present one, so layers without an entry keep their words. The
  // array must reach index 128, the highest viaLayer.
  for (int i = 0; i < kViaLayerRows; ++i) words[i] = via->apt[i];
  // The state goes in plus one, the reverse of the constructor's minus one: state 3 is stored as
  // 4.
  for (const DefViaLayerEntry& e : entries_)
    words[e.viaLayer] = TVT_MakeAptNo(e.assign, static_cast<uint32_t>(e.state + 1), static_cast<uint32_t>(e.aptNo));
  const CmfPinHolder holder{page_, rec_};
  const int32_t v = DDM_cmfTViaMakeNewVia(c.ctx, words, &holder);
  if (v == 0) return 0;
  // The record changes only now, so every failure above leaves the element on its old via.
  rec_->tableNo = v;
  // Applies to pins alone: a record without a pin number, or one given without its page, is
  // skipped.
  if (rec_->pinNo > 0 && page_) DDM_SetSymPinPinName_FromQnPin(c.ctx, {page_, reinterpret_cast<char*>(rec_)});
  return v;
}
