// Status and mark bits shared by every signal record (rats, strings, vias,
// tapers, pin references) and the page kinds of a net's data pages. Each
// record family adds its own bits in its header.
#pragma once
#include <cstdint>

// Page codes of the signal data.
inline constexpr uint32_t kPageCodeNetGroup = 0x3030;
inline constexpr uint32_t kPageCodePinRef = 0xA5010;
inline constexpr uint32_t kPageCodeRats = 0xA5020;
inline constexpr uint32_t kPageCodeSigString = 0xA5030;
inline constexpr uint32_t kPageCodeSigVia = 0xA5040;
inline constexpr uint32_t kPageCodeSigTaper = 0xA50D0;

// Record kinds (the u16 at offset 2 of every record).
inline constexpr uint16_t kSigKindPinRef = 2;
inline constexpr uint16_t kSigKindRats = 3;
inline constexpr uint16_t kSigKindVia = 4;
inline constexpr uint16_t kSigKindString = 5;
inline constexpr uint16_t kSigKindTaper = 13;
inline constexpr uint16_t kSigKindEnd = 0xFFFF;  // end record, length 4

// Every signal data page: a 16-byte rectangle, then the records.
inline constexpr int32_t kSigPageFirstRecord = 16;
inline constexpr int32_t kSigEndRecordBytes = 4;

// Status word (offset 4) of every signal record.
inline constexpr uint32_t kSigStsDeleted = 0x1;     // keeps slot, data and element number
inline constexpr uint32_t kSigStsHidden = 0x2;      // hidden while edited or dragged; net display mark
inline constexpr uint32_t kSigStsInUse = 0x4;       // net display mark; on rats the in-use mark of a drag
inline constexpr uint32_t kSigStsNetDisp = 0x400;   // net display mark
inline constexpr uint32_t kSigStsHeld = 0x4000;     // with the deleted bit: held by another designer
