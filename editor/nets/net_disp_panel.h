// The logical-net display panel's net name: its field (panel 78, a
// placeholder until the panel exists) and the view's top line.
#pragma once
#include <cstdint>
#include <string>

// Shows the net's text in the panel's field and at the view's top left; a
// number below 1 empties the field and erases the line.
void NetDispPanel_SetNetName(int32_t netNo);
// The field's text (Shift-JIS).
std::string NetDispPanel_NetName();
