// Placing a generated footprint: the generators' dialog step on the UI
// thread (ChiMake*), the placement command on the command thread
// (CMD_FootprintMake, in files_commands.h), and the view release the dialog
// runner calls for the drill-data item.
#pragma once
#include <cstdint>

#include "dialogs/footprint/chi_gen_param.h"
#include "platform/msgbox.h"

struct DDMContext;

// Generators by index: 0 QFP, 1 SOP, 2 chip, 3 BGA.
using ChiGenDialogFn = int (*)(plat::Hwnd owner, ChiGenParam* param);
// Replaces the dialog of one generator (tests); null puts the library's back.
void CHI_SetGeneratorDialog(int index, ChiGenDialogFn dialog);

// Stores the design context's token in the record and runs the generator's
// dialog: 1 when it answered nonzero (the part file is written), else 0.
int ChiMakeQfp(plat::Hwnd owner, DDMContext* dc, void* param);
int ChiMakeSop(plat::Hwnd owner, DDMContext* dc, void* param);
int ChiMakeChip(plat::Hwnd owner, DDMContext* dc, void* param);
int ChiMakeBga(plat::Hwnd owner, DDMContext* dc, void* param);
// The design context a record's token names while its dialog runs, or null.
DDMContext* ChiGenContext(uint32_t token);

// Shows the pointer, releases the view's capture and repaints the view. 1.
int ViewReleaseAndUpdate(plat::Hwnd owner);
