/*
 * Retypes the defined-via number of a signal via or a pin and turns it into the element's new via
 * number. Both models show their element as a list of lines, and a line's index in that list is
 * the number HasEditor and Edit receive. An edit asks for the number, hands it with the old via
 * number to a DDM call, and goes on only when the result is positive. After that the change is
 * registered through TZMC and the element is refreshed. The models also remember how the hole line
 * was last rebuilt, because its spacing differs after an edit and after the detail dialog.
 */
#include "editor/info/defvia_change_model.h"

#include <cstring>

#include "core/concurrent/member_client.h"
#include "core/nets/net_group_query.h"
#include "core/tables/via_numbers.h"
#include "editor/info/sigvia_dlg_model.h"
#include "editor/common/via_detail_rec.h"
#include "editor/info/via_dlg_model.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

// Three digits at most keep the value below 1000, so the sum cannot overflow. "A12" loses its A
// and gives 1 * 10 + 2 = 12; "129" parses but lies above kDefViaNoMax and gives -1, as do "A"
// alone and a small "a12".
int DefViaNo_Parse(std::string_view text) {
  if (!text.empty() && text.front() == 'A') text.remove_prefix(1);
  if (text.empty() || text.size() > 3) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value <= kDefViaNoMax ? value : -1;
}

namespace {

constexpr int32_t kFirstDefinedVia = 1024;
constexpr uint32_t kDefViaCode = kDefViaRegisterCode;
constexpr int32_t kPinRecordBytes = 60;

// The hole line; gap: what stands between the colon and the sizes.
std::string HoleText(int32_t viaNo, const char* gap = "") {
  // Only a via with both sizes zero counts as having no hole; if one size is zero, both are still
  // printed.
  const ViaHoleSize h = SigVia_GetHoleSize(viaNo);
  if (h.x == 0 && h.y == 0) return "穴径　　　　　：ホール無し";
  return std::string("穴径　　　　　：") + gap + ElemMm3(h.x) + "　" + ElemMm3(h.y);
}

bool IsDefinedVia(int32_t viaNo) { return viaNo >= kFirstDefinedVia && SigVia_GetDefViaNo(viaNo) != 0; }

}  // namespace

std::string DefViaDlg_DefViaText(int32_t viaNo) {
  if (viaNo < kFirstDefinedVia) return "------";
  return ElemFormat("A%d", SigVia_GetDefViaNo(viaNo));
}

// 0 is a valid answer, so callers must test for a negative result, not for zero. The -1 of a
// failed parse never gets out; it only starts another round.
int DefVia_AskNumber(plat::Hwnd owner) {
  char text[8] = {};
  for (;;) {
    if (!QuilletString(owner, text, 7, 1, 2)) return -1;
    if (const int d = DefViaNo_Parse(text); d >= 0) return d;
  }
}

std::string SigViaDefViaDlgModel::Caption() const {
  // Without a logical net there is no lock to ask about, so the general caption is used.
  if (rec_->fig.lgNet <= 0) return "信号ＶＩＡ・ＰＩＮ変更";
  ElemWorkContext c;
  const bool locked = c.ctx && DDM_GetNetLock_lgnet(c.ctx, rec_->fig.lgNet) == 1;
  return locked ? "信号ＶＩＡ変更（定義VIA）：このネットはロックされています" : "信号ＶＩＡ変更（定義VIA）";
}

std::vector<std::string> SigViaDefViaDlgModel::Lines() const {
  const int32_t v = rec_->fig.tableNo;
  int16_t first = 0, last = 0;
  SigVia_GetHoleLayers(v, &first, &last);
  const ElemOrigin o = ElemFrame_Origin();
  ElemWorkContext c;
  return {ElemLine("ＶＩＡ番号", ElemFormat("%3d", v)),
          ElemLine("定義ＶＩＡ番号", DefViaDlg_DefViaText(v)),
          HoleText(v, spaced_ ? "　" : ""),
          "Ｆレイヤ　　　：" + ElemFormat("%3d", first),
          "Ｔレイヤ　　　：" + ElemFormat("%3d", last),
          "中心Ｘ　　　　：" + ElemCoord(rec_->fig.u.ends.x1, o.x),
          "中心Ｙ　　　　：" + ElemCoord(rec_->fig.u.ends.y1, o.y),
          ElemLine("物理ネット", ElemNetName(c.ctx, rec_->fig.phNet)),
          ElemLine("論理ネット", ElemNetName(c.ctx, rec_->fig.lgNet)),
          ElemLine("ピン名", "")};
}

bool SigViaDefViaDlgModel::HasEditor(int line) const { return line == 1 && IsDefinedVia(rec_->fig.tableNo); }

bool SigViaDefViaDlgModel::Edit(int line, plat::Hwnd owner) {
  if (!HasEditor(line)) return false;
  const int d = DefVia_AskNumber(owner);
  const int32_t old = rec_->fig.tableNo;
  // Cancelling and typing the present number both end here, before anything is registered or
  // written.
  if (d < 0 || d == SigVia_GetDefViaNo(old)) return false;
  ElemWorkContext c;
  if (!c.ctx) return false;
  const FmtXY at{rec_->fig.u.ends.x1, rec_->fig.u.ends.y1};
  // The new via number is looked up from the position, the net, the typed number and the old via.
  // -1 means that no flash is set and gets a message; 0 and other negative values are refused
  // silently.
  const int32_t v = DDM_SigPlaceGetDefVia2ViaNo2(c.ctx, &at, rec_->fig.lgNet, d, old, 1);
  if (v == -1) {
    plat::MessageBox(owner, kDefViaNoFlashText, kDefViaNoFlashCaption, plat::MB_OK | plat::MB_ICONHAND);
    return false;
  }
  if (v <= 0) return false;
  // Registered while rec_ still holds the old number, and only once v is known to be usable.
  TZMC_UpdateData2(TZMC_GetClient(), kTzmcRegister, kDefViaCode, 3, rec_->fig.lgNet, d, 0, 0, 1, old, 0, 0, 0, 0,
                   sizeof at, &at);
  // The two DDM_ViaDelete calls enclose the write, with 1 before and 0 after it, so the new via
  // number must be stored between them. Without a selection only the record changes.
  if (sel_) DDM_ViaDelete(c.ctx, owner, sel_, 1);
  rec_->fig.tableNo = v;
  if (sel_) {
    // The write gets its own copy, so nothing it stores in that record's fields reaches rec_.
    EdtChnWorkRec write = *rec_;
    DDM_EdtChnSigVia_ViaNoWrite(c.ctx, sel_, &write);
    DDM_ViaDelete(c.ctx, owner, sel_, 0);
  }
  spaced_ = false;
  return true;
}

std::vector<std::string> PinDefViaDlgModel::Lines() const {
  const std::vector<std::string> pinLines = pin_.Lines();
  ElemWorkContext c;
  DataPH* page = nullptr;
  const QNFigRec* pin = c.ctx ? pin_.Pin(c.ctx, &page) : nullptr;
  // An empty list stands for a pin that can't be reached, for instance when no context opens.
  if (!pin) return {};
  const int32_t v = pin->tableNo;
  int16_t first = 0, last = 0;
  SigVia_GetHoleLayers(v, &first, &last);
  int32_t net = pin->lgNet;
  // The net shown may differ from the one in the record, so only this local copy is handed over
  // for replacement.
  pin_.ShownNet(&net);
  const ElemOrigin o = ElemFrame_Origin();
  std::vector<std::string> lines{
      ElemLine("ＶＩＡ番号", ElemFormat("%3d", v)),
      ElemLine("定義ＶＩＡ番号", typedDefVia_ >= 0 ? ElemFormat("A%d", typedDefVia_) : DefViaDlg_DefViaText(v)),
      HoleText(v, holeForm_ == kHoleInit ? "  " : holeForm_ == kHoleSpaced ? "　" : ""),
      "Ｆレイヤ　　　：" + ElemFormat("%3d", first),
      "Ｔレイヤ　　　：" + ElemFormat("%3d", last),
      ElemLine("中心Ｘ", ElemCoord(pin->p.pos.x, o.x)),
      ElemLine("中心Ｙ", ElemCoord(pin->p.pos.y, o.y)),
      ElemLine("物理ネット", ElemNetName(c.ctx, pin->phNet)),
      ElemLine("論理ネット", ElemNetName(c.ctx, net)),
      ElemLine("ピン番号", ElemFormat("%d", pin->pinNo)),
      "ピン名　　　　：  " +
          plat::FromSjis(std::string(pin->u.via.name, strnlen(pin->u.via.name, sizeof pin->u.via.name)))};
  // The shape's lines and planes of the pin number, as the pin dialog shows them.
  if (pinLines.size() > size_t(PinDlgModel::kPinLines))
    lines.insert(lines.end(), pinLines.begin() + PinDlgModel::kPinLines, pinLines.end());
  return lines;
}

bool PinDefViaDlgModel::HasEditor(int line) const {
  if (line == 10) return true;
  if (line != 0 && line != 1) return false;
  ElemWorkContext c;
  DataPH* page = nullptr;
  const QNFigRec* pin = c.ctx ? pin_.Pin(c.ctx, &page) : nullptr;
  return pin && (line == 1) == IsDefinedVia(pin->tableNo);
}

bool PinDefViaDlgModel::Edit(int line, plat::Hwnd owner) {
  if (!HasEditor(line)) return false;
  switch (line) {
    case 0:
      if (!pin_.Edit(0, owner)) return false;
      holeForm_ = kHoleInit;
      return true;
    case 1: return EditDefViaNo(owner);
    default: return pin_.Edit(1, owner);
  }
}

bool PinDefViaDlgModel::EditDefViaNo(plat::Hwnd owner) {
  const int d = DefVia_AskNumber(owner);
  if (d < 0) return false;
  {
    ElemWorkContext c;
    DataPH* page = nullptr;
    QNFigRec* pin = c.ctx ? pin_.Pin(c.ctx, &page) : nullptr;
    if (!pin) return false;
    // Kept before the call, which gets the pin itself, because the registration below still needs
    // the old number.
    const int32_t old = pin->tableNo;
    const int r = DDM_SetPinNewViaNo(c.ctx, pin->lgNet, pin, d, old, 0, 1, 1);
    if (r == -1) {
      plat::MessageBox(owner, kDefViaNoFlashText, kDefViaNoFlashCaption, plat::MB_OK | plat::MB_ICONHAND);
      return false;
    }
    // Nothing was made (no drill or level takes the defined via): nothing to tell.
    if (r <= 0) return false;
    TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kDefViaCode, 0, pin->lgNet, d, 0, old, 1, kPinRecordBytes, pin);
    // The change step is empty because DDM_SetPinNewViaNo has already run; only the redraw is
    // wanted here.
    ViaDlg_RedrawChange(page, pin, [] {});
  }
  pin_.SendUpdate();
  typedDefVia_ = d;
  holeForm_ = kHoleTight;
  return true;
}
