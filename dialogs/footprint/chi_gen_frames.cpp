// The four generators' copies of the dialog frame, as data: which value
// fields each dialog has, how they are entered and shown, and which lists
// fill which fields.
#include <cstddef>
#include <iterator>

#include "dialogs/footprint/chi_gen_model.h"

namespace zev {
namespace {

using K = ChiFieldKind;
using L = ChiListKind;

// Ties each dialog's controls to byte offsets in ChiGenParam, so that a dialog is described by
// table rows instead of code. ChiFrameOf picks a frame by kind, and the frame points to a field
// table and a list table with their lengths. Offsets within the BGA block are made here by adding
// the member's place in the block to the block's place in the record, so they count from the start
// of ChiGenParam like those from OFF.
constexpr size_t Bga(size_t offset) { return offsetof(ChiGenParam, bga) + offset; }

// An offset carries no type, so the kind in the same row has to agree with the member it points
// at: changing a member's type in the record means checking its rows in each table. Moving members
// around is harmless, as the offsets are worked out at compile time, and a renamed member stops
// the build. The record must stay a standard-layout type for offsetof to be dependable.
#define OFF(field) offsetof(ChiGenParam, field)

// The QFP copy: every field of the frame.
constexpr ChiFieldDef kQfpFields[] = {
    {kChiTermOuter, K::Part, OFF(termOuter), 0, 50, true, nullptr},
    {kChiTermLand, K::Part, OFF(termLand), 0, 50, true, nullptr},
    {kChiTermInner, K::Part, OFF(termInner), 0, 50, true, nullptr},
    {kChiTermLen, K::Real, OFF(termLen), 0, 50, true, nullptr},
    {kChiPitch, K::Real, OFF(pitch), 0.3, 10, true, nullptr},
    {kChiSpanX, K::Real, OFF(termSpanX), 1, 180, false, nullptr},
    {kChiSpanY, K::Real, OFF(termSpanY), 1, 180, false, nullptr},
    {kChiCountX, K::Int, OFF(pinCountX), 1, 100, false, "%3d"},
    {kChiCountY, K::Int, OFF(pinCountY), 1, 100, true, "%3d"},
    {kChiSilkX, K::Real, OFF(silkX), 0, 150, true, nullptr},
    {kChiSilkY, K::Real, OFF(silkY), 0, 150, true, nullptr},
    {kChiSilkChamfer, K::Real, OFF(silkChamfer), 0, 99, true, nullptr},
    {kChiOutlineX, K::Real, OFF(outlineX), 0, 150, false, nullptr},
    {kChiOutlineY, K::Real, OFF(outlineY), 0, 150, false, nullptr},
    {kChiOutlineChamfer, K::Real, OFF(outlineChamfer), 0, 99, false, nullptr},
    {kChiTermWidth, K::Real, OFF(termWidth), 0.1, 10, false, nullptr},
    {kChiResistWidth, K::Real, OFF(resistWidth), 0.1, 10, false, nullptr},
    {kChiMaskWidth, K::Real, OFF(maskWidth), 0.1, 10, false, nullptr},
    {kChiOtherWidth, K::Real, OFF(otherWidth), 0.1, 10, false, nullptr},
    {kChiMaskShorten, K::Shorten, OFF(maskShorten), 0, 0, false, nullptr},
    {kChiDummyVia, K::Int, OFF(dummyViaNo), 0, 1023, false, "%d"},
    {kChiPrefix, K::Prefix, OFF(prefix), 0, 0, false, nullptr},
    {kChiPartName, K::Name, OFF(partName), 0, 0, false, nullptr},
    {kChiParamFile, K::Name, OFF(paramFile), 0, 0, false, nullptr},
};

// The SOP copy: no terminal X length, one pin count; the lengths show
// "0.000" after an entry.
constexpr ChiFieldDef kSopFields[] = {
    {kChiTermOuter, K::Part, OFF(termOuter), 0, 50, false, nullptr},
    {kChiTermLand, K::Part, OFF(termLand), 0, 50, false, nullptr},
    {kChiTermInner, K::Part, OFF(termInner), 0, 50, false, nullptr},
    {kChiTermLen, K::Real, OFF(termLen), 0, 50, false, nullptr},
    {kChiPitch, K::Real, OFF(pitch), 0.3, 10, false, nullptr},
    {kChiSpanY, K::Real, OFF(termSpanY), 1, 180, false, nullptr},
    {kChiCountX, K::Int, OFF(pinCountX), 1, 100, false, "%3d"},
    {kChiSilkX, K::Real, OFF(silkX), 0, 150, false, nullptr},
    {kChiSilkY, K::Real, OFF(silkY), 0, 150, false, nullptr},
    {kChiSilkChamfer, K::Real, OFF(silkChamfer), 0, 99, false, nullptr},
    {kChiOutlineX, K::Real, OFF(outlineX), 0, 150, false, nullptr},
    {kChiOutlineY, K::Real, OFF(outlineY), 0, 150, false, nullptr},
    {kChiOutlineChamfer, K::Real, OFF(outlineChamfer), 0, 99, false, nullptr},
    {kChiTermWidth, K::Real, OFF(termWidth), 0.1, 10, false, nullptr},
    {kChiResistWidth, K::Real, OFF(resistWidth), 0.1, 10, false, nullptr},
    {kChiMaskWidth, K::Real, OFF(maskWidth), 0.1, 10, false, nullptr},
    {kChiOtherWidth, K::Real, OFF(otherWidth), 0.1, 10, false, nullptr},
    {kChiMaskShorten, K::Shorten, OFF(maskShorten), 0, 0, false, nullptr},
    {kChiDummyVia, K::Int, OFF(dummyViaNo), 0, 1023, false, "%d"},
    {kChiPrefix, K::Prefix, OFF(prefix), 0, 0, false, nullptr},
    {kChiPartName, K::Name, OFF(partName), 0, 0, false, nullptr},
    {kChiParamFile, K::Name, OFF(paramFile), 0, 0, false, nullptr},
};

// The chip copy: the terminal X length is its only span; no pitch, counts
// or chamfers.
constexpr ChiFieldDef kChipFields[] = {
    {kChiTermOuter, K::Part, OFF(termOuter), 0, 50, true, nullptr},
    {kChiTermLand, K::Part, OFF(termLand), 0, 50, true, nullptr},
    {kChiTermInner, K::Part, OFF(termInner), 0, 50, false, nullptr},
    {kChiTermLen, K::Real, OFF(termLen), 0, 50, true, nullptr},
    {kChiSpanX, K::Real, OFF(termSpanX), 1, 180, false, nullptr},
    {kChiSilkX, K::Real, OFF(silkX), 0, 150, false, nullptr},
    {kChiSilkY, K::Real, OFF(silkY), 0, 150, false, nullptr},
    {kChiOutlineX, K::Real, OFF(outlineX), 0, 150, false, nullptr},
    {kChiOutlineY, K::Real, OFF(outlineY), 0, 150, false, nullptr},
    {kChiTermWidth, K::Real, OFF(termWidth), 0.1, 10, false, nullptr},
    {kChiResistWidth, K::Real, OFF(resistWidth), 0.1, 10, false, nullptr},
    {kChiMaskWidth, K::Real, OFF(maskWidth), 0.1, 10, false, nullptr},
    {kChiOtherWidth, K::Real, OFF(otherWidth), 0.1, 10, false, nullptr},
    {kChiMaskShorten, K::Shorten, OFF(maskShorten), 0, 0, false, nullptr},
    {kChiDummyVia, K::Int, OFF(dummyViaNo), 0, 1023, false, "%d"},
    {kChiPrefix, K::Prefix, OFF(prefix), 0, 0, false, nullptr},
    {kChiPartName, K::Name, OFF(partName), 0, 0, false, nullptr},
    {kChiParamFile, K::Name, OFF(paramFile), 0, 0, false, nullptr},
};

// The BGA/PGA copy: the grid, chamfers, sizes and pad diameters; no
// terminal, prefix or mask shortening.
constexpr ChiFieldDef kBgaFields[] = {
    {kChiBgaPitchX, K::Real, Bga(offsetof(ChiGenBgaBlock, pitchX)), 0.1, 10, false, nullptr},
    {kChiBgaPitchY, K::Real, Bga(offsetof(ChiGenBgaBlock, pitchY)), 0.1, 10, false, nullptr},
    {kChiBgaColumns, K::Count, Bga(offsetof(ChiGenBgaBlock, columnCount)), 0, 1023, false, "%d"},
    {kChiBgaRows, K::Count, Bga(offsetof(ChiGenBgaBlock, rowCount)), 0, 1023, false, "%d"},
    {kChiBgaLetters, K::Letters, Bga(offsetof(ChiGenBgaBlock, skippedLetters)), 0, 0, false, nullptr},
    {kChiBgaSilkChamfer, K::Real, OFF(silkChamfer), 0, 99, false, nullptr},
    {kChiBgaOutlineChamfer, K::Real, OFF(outlineChamfer), 0, 99, false, nullptr},
    {kChiSilkX, K::Real, OFF(silkX), 0, 150, false, nullptr},
    {kChiSilkY, K::Real, OFF(silkY), 0, 150, false, nullptr},
    {kChiOutlineX, K::Real, OFF(outlineX), 0, 150, false, nullptr},
    {kChiOutlineY, K::Real, OFF(outlineY), 0, 150, false, nullptr},
    {kChiTermWidth, K::Real, OFF(termWidth), 0.1, 10, false, nullptr},
    {kChiResistWidth, K::Real, OFF(resistWidth), 0.1, 10, false, nullptr},
    {kChiMaskWidth, K::Real, OFF(maskWidth), 0.1, 10, false, nullptr},
    {kChiOtherWidth, K::Real, OFF(otherWidth), 0.1, 10, false, nullptr},
    {kChiDummyVia, K::Int, OFF(dummyViaNo), 0, 1023, false, "%d"},
    {kChiPartName, K::Name, OFF(partName), 0, 0, false, nullptr},
    {kChiParamFile, K::Name, OFF(paramFile), 0, 0, false, nullptr},
};

// Shared by the QFP, SOP and chip frames, so a change here reaches all three. The silk and outline
// have a level and a line but no fill. The resist, mask and other levels double as switches:
// ElementsOn leaves an element out when its level is 0, whatever its line and fill hold. The line
// and fill members are read there as 0-based indices.
constexpr ChiListDef kPadLists[] = {
    {kChiTermLevel, L::Level, OFF(termLevel)},     {kChiResistLevel, L::Level, OFF(resistLevel)},
    {kChiMaskLevel, L::Level, OFF(maskLevel)},     {kChiOtherLevel, L::Level, OFF(otherLevel)},
    {kChiSilkLevel, L::Level, OFF(silkLevel)},     {kChiOutlineLevel, L::Level, OFF(outlineLevel)},
    {kChiTermLine, L::Line, OFF(termLine)},        {kChiResistLine, L::Line, OFF(resistLine)},
    {kChiMaskLine, L::Line, OFF(maskLine)},        {kChiOtherLine, L::Line, OFF(otherLine)},
    {kChiSilkLine, L::Line, OFF(silkLine)},        {kChiOutlineLine, L::Line, OFF(outlineLine)},
    {kChiTermFill, L::Fill, OFF(termFill)},        {kChiResistFill, L::Fill, OFF(resistFill)},
    {kChiMaskFill, L::Fill, OFF(maskFill)},        {kChiOtherFill, L::Fill, OFF(otherFill)},
};

// The pad elements have no line lists here, only levels and fills, so termLine, resistLine,
// maskLine and otherLine are not reachable from this table. The outline's line list has a control
// id of its own, yet it still fills the same outlineLine member as in kPadLists. The via list is
// the one row that points into the BGA block.
constexpr ChiListDef kBgaLists[] = {
    {kChiTermLevel, L::Level, OFF(termLevel)},     {kChiResistLevel, L::Level, OFF(resistLevel)},
    {kChiMaskLevel, L::Level, OFF(maskLevel)},     {kChiOtherLevel, L::Level, OFF(otherLevel)},
    {kChiSilkLevel, L::Level, OFF(silkLevel)},     {kChiOutlineLevel, L::Level, OFF(outlineLevel)},
    {kChiSilkLine, L::Line, OFF(silkLine)},        {kChiBgaOutlineLine, L::Line, OFF(outlineLine)},
    {kChiTermFill, L::Fill, OFF(termFill)},        {kChiResistFill, L::Fill, OFF(resistFill)},
    {kChiMaskFill, L::Fill, OFF(maskFill)},        {kChiOtherFill, L::Fill, OFF(otherFill)},
    {kChiBgaViaList, L::Via, Bga(offsetof(ChiGenBgaBlock, viaRow))},
};

#undef OFF

// The rows must stand in the order of the ChiGenKind values, because ChiFrameOf uses the value as
// the index; a row out of place would give a generator another one's fields. The lengths come from
// std::size, so adding a row to a field or list table needs no change here. A new kind needs a row
// at its own position as well as a case in ChiGenBuild.
constexpr ChiGenFrame kFrames[] = {
    {ChiGenKind::Qfp, 391, 0, kQfpFields, int(std::size(kQfpFields)), kPadLists, int(std::size(kPadLists))},
    {ChiGenKind::Sop, 340, 1, kSopFields, int(std::size(kSopFields)), kPadLists, int(std::size(kPadLists))},
    {ChiGenKind::Chip, 343, 2, kChipFields, int(std::size(kChipFields)), kPadLists, int(std::size(kPadLists))},
    {ChiGenKind::Bga, 361, 3, kBgaFields, int(std::size(kBgaFields)), kBgaLists, int(std::size(kBgaLists))},
};

}  // namespace

// There is no range check, so kind must be one of the four enumerators. Chip, with value 2, gives
// the third row and so kChipFields with kPadLists. The frame is a constant with static storage, so
// callers may keep the reference for as long as the program runs.
const ChiGenFrame& ChiFrameOf(ChiGenKind kind) { return kFrames[static_cast<int>(kind)]; }

}  // namespace zev
