// Storing one new rats of a net the way the ratsnest operations do: an
// element number first, then the record into the net, the report to the
// member client and the paint.
#pragma once
#include <cstdint>
#include <string>

#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/nets/rats.h"
#include "platform/msgbox.h"

// A 32-byte name field of a net group as text (up to its first NUL).
std::string NetGrpNameText(const char* field);

enum class RatsPaint {
  kRecord,    // the stored record through DDM_DspNetGrpData (index -1, no check)
  kTempLine,  // message 1124, data code 0xA5020, a one-entry line list of the rats
};

// Where a stored rats lies; page 0 when it was not stored.
struct RatsAt {
  DAMPageNo page{};
  int32_t index = -1;
};

// Takes an element number into r, stores r in the group's net (any rats page
// with room when anyPage, else the first rats page), reports it (register,
// the net number as 16 bits, element 0, the 46 bytes) and paints it. The
// group is looked up again by number before storing, so a caller's pointer
// may go stale afterwards: it keeps the group's page number.
// A run of stores into any page that deletes nothing between them may share
// one 'from' (see DDM_RegistorRats2).
RatsAt RatsStoreNew(DDMContext* ctx, plat::Hwnd owner, int32_t netNo, Rats& r, bool anyPage, RatsPaint paint,
                    int32_t* from = nullptr);
// The rats at a stored place, or null.
Rats* RatsAtPlace(DDMContext* ctx, RatsAt at);
// A rats as the members are told of it changed or deleted: mode 1, its
// element number, the 46 bytes of the record.
EditNote RatsNote(const Rats& r);
// Tells the sink the rats was deleted.
void RatsReportDeleted(EditSink& sink, const Rats& r);
// Sends message 1124 with the data code and a one-entry line list of r.
void RatsPaintTemp(plat::Hwnd owner, uint32_t dataCode, const Rats& r);
