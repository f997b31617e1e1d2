// Signal delete: routed lines, rats, vias and tapers deleted by chain, box,
// net or polygon, the sub-mode chosen in the delete panel; rats may take the
// place of what was deleted.
#pragma once
#include <cstdint>

// What a sub-mode's handler asks of the command after a call.
enum SigDelOut : int {
  kSigDelAgain = 0,   // handle the same answer again (a coordinate mode was only switched off)
  kSigDelStay = 1,    // wait for the next answer
  kSigDelSwitch = 2,  // start the sub-mode the panel now shows
  kSigDelEnd = 3,     // end the command
};

// The least vertices a deleting polygon needs.
inline constexpr int32_t kSigDelPolygonMinVertices = 3;
