// How a received update moves the status word of the record it names, by
// kind of record. The design's application (tzc_ApplyUpdate) and record
// models of a design (the concurrent-design tests and benchmark, which run
// several members in one process) take the same steps.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

enum class TzcRecKind { FigLine, FigVia, Text, Plane, Part, Rats, SigVia, SigString };

// What of the update the status depends on.
struct TzcStep {
  int operation;   // 1 register, 2 delete, 3 update, 4 lock, 5 unlock
  int32_t subMode;
  int16_t level;   // the level field
  int32_t value2;  // value 2 of the message
};

// The status a registered record arrives with; 'incoming' is the payload's.
QNT_API uint32_t TZC_RegisteredStatus(TzcRecKind kind, const TzcStep& step, uint32_t incoming);
// The status after an update that takes a payload whose status is 'incoming'.
QNT_API uint32_t TZC_UpdatedStatus(TzcRecKind kind, const TzcStep& step, uint32_t local, uint32_t incoming);
// The status after a delete, lock or unlock (other operations: unchanged).
QNT_API uint32_t TZC_MarkedStatus(TzcRecKind kind, const TzcStep& step, uint32_t local);
// Whether a record counts as there: not deleted, or held by another member.
QNT_API bool TZC_Present(TzcRecKind kind, uint32_t status);
// The held bit of the kind, and whether another member holds the record.
QNT_API uint32_t TZC_HeldBit(TzcRecKind kind);
QNT_API bool TZC_Held(TzcRecKind kind, uint32_t status);
