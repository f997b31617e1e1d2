// A placed part's pin changed by hand (its via number or its name, typed in
// the pin dialog) as the other members take it: the part pin takes the name
// from the pin figure record, and the pin is told as one block-list update
// of its page head and its record, sent when the change is made. The pin's
// hold and its record's update at the end are the pin kind's
// (edit_batch_pin.h); the pin information command's dialog, which holds no
// batch, tells its changes the same way.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Bytes the two items of the update carry: from the pin page's header and
// from the pin record on.
inline constexpr int32_t kPinBlockPageBytes = 206;
inline constexpr int32_t kPinBlockRecordBytes = 290;
inline constexpr uint32_t kPinUpdateCode = 0x740A0;

// The block list of the update: item 1 the page from its header, item 2 the
// pin record on; each item keeps its fixed size, bytes past the page's end
// are zeros.
QNT_API std::vector<unsigned char> PinEdit_NameBlocks(const DataPH* page, const QNFigRec* pin);
// The pin (on its page) changed by hand: its part pin takes its name, and
// the members are told the pin as one block-list update, now.
QNT_API void PinEdit_TellChanged(DDMContext* ctx, DataPH* page, QNFigRec* pin);
