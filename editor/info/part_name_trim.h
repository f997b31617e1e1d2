// The part lists' clean-up of a placed part's name: the lists count parts by
// name, so a name stored with trailing blanks loses them in the record, and
// the walk's edit batch tells the record changed.
#pragma once

class InPlaceEditKind;
struct SymbolRec;

// The part's name cut of its trailing blanks (ended within its field first);
// noted in 'told' when it changed.
void PartName_Trim(SymbolRec* part, InPlaceEditKind& told);
