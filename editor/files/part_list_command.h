// The placed-part list (menu 191): every placed part as a row for the
// placed-parts list dialog (312), whose picked name goes to the clipboard.
#pragma once

// The command: gathers the rows, runs the dialog and puts the picked name on
// the clipboard. 0.
int CMD_SymbolListSelect();
