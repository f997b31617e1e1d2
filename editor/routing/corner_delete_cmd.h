// The corner delete's hold on its panel (see corner_delete_cmd.cpp).
#pragma once

// Enables or disables the single and chain radios of the pick panel (any
// thread; the change is made on the UI thread); the chain radio stays
// disabled in concurrent design.
void SigCornerDeleteEnableModes(int on);
