// The bars filled from the design the work file holds.
#pragma once

// Fills the bars with the design the work file holds (UI thread): the grid,
// the line, via and level lists and the toggles. A start with 継続 or a new
// design reads no design file, so nothing else does.
void MAIN_ShowDesignInBars();
