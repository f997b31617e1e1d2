#include "editor/edit/info_change_sig.h"

// The signal copies these need are not in the core yet: nothing is caught.
bool SigViaChange(DDMContext*, plat::Hwnd, SelCondition*, int32_t, int32_t) { return false; }
bool SigLineChange(DDMContext*, plat::Hwnd, SelCondition*, int32_t, int32_t) { return false; }
bool SigViaDetail(DDMContext*, plat::Hwnd, SelCondition*, int32_t, int32_t) { return false; }
