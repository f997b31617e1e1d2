// The connection tolerances (dialog 178) without their window: the ten
// tolerances of the context's check parameter copy in a working array, the
// "all" field, and what OK, Cancel and "オール" do.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/db/pages/drc_param.h"
#include "dialogs/zevdlg_api.h"
#include "platform/msgbox.h"

namespace zev {

inline constexpr int kLimitDialogId = 178;
// The cells of the ten tolerances, in record order (VIA-VIA ... pin-pin).
inline constexpr int kLimitCells[kDrcTolerances] = {1380, 1381, 1662, 1382, 1393, 1396, 1311, 1376, 1377, 1294};
// The disabled cells below the diagonal.
inline constexpr int kLimitBlankCells[6] = {1308, 1318, 1319, 1406, 1408, 1293};
inline constexpr int kLimitAllField = 1384;
inline constexpr int kLimitAllButton = 1302;

class LimitModel {
 public:
  explicit LimitModel(DDMContext* ctx);

  bool Ready() const { return param_ != nullptr; }
  bool Modified() const { return modified_; }
  int32_t Value(int i) const { return values_[i]; }
  // "-1", else "%.4f" of the value in millimetres.
  std::string CellText(int i) const;
  const std::string& AllText() const { return all_; }

  // The keyboard box for cell i (0-9) or, with i = -1, the "all" field; true
  // when a value was accepted.
  bool Enter(plat::Hwnd owner, int i);
  // What an accepted entry of mm stores.
  void Store(int i, double mm);
  // "オール".
  void ApplyAll();
  // OK: the working values into the record.
  void Ok();
  // Cancel: true when the dialog may end.
  bool Cancel() const;

 private:
  void Set(int i, int32_t v);

  DRCParam* param_;
  std::array<int32_t, kDrcTolerances> values_{};
  std::string all_;
  bool modified_ = false;
};

}  // namespace zev

struct WpsHeader;
// The connection tolerances on a design context of their own: 1 when the
// dialog ended with OK (the values then written into the design), else 0;
// 0 after 2110 "DDM_Open" when the context cannot be opened, and for an
// exception.
extern "C" ZEVDLG_API int DLG_Limit(WpsHeader* wps);
// Tests: while set, DLG_Limit asks the hook instead of the window, with the
// context's check parameter copy; the hook edits it and answers the modal
// result (1 OK). Null removes it.
ZEVDLG_API void DLG_LimitSetTestHook(int (*answer)(DRCParam* copy));
