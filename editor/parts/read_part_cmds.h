// The read commands: the drawing of a part shape copied into the design as
// free figure data at every click, with the reading panel's rotation, mirror
// and defined-VIA choice; the shape comes from a part-library file (read HD),
// from a placed part clicked in the view or from a symbol name typed (read
// PCB). The last copy can be taken back. The handlers are declared in
// parts_commands.h.
#pragma once
#include <cstdint>

// The closing update of a commit as the members receive it
// (PartEdit_TellReadSettled): the part record's code, sub-mode 3.
inline constexpr uint32_t kReadCommitCode = 0x64090;
inline constexpr int32_t kReadCommitSubMode = 3;
// The name the read-HD shape is loaded under for the copy (deleted after).
inline constexpr char kReadHdShapeName[] = "********";
