// The window of the pin inner-layer connection dialog ("内層接続／解除"):
// modal, owned by the given window, over the command's request. Controls
// carry their ids as object names.
#pragma once
#include "core/tables/via_numbers.h"
#include "platform/msgbox.h"

struct DDMContext;

enum PinInnConnControl : int {
  kPinInnNets = 1607,
  kPinInnLayers = 1493,
  kPinInnConnect = 1605,
  kPinInnClear = 1606,
};

// Runs until Cancel; every OK changes the design and shows its count.
void PinInnConnDlg_Run(plat::Hwnd owner, DDMContext* ctx, PinInnConnParam* p);
