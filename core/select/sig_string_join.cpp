/*
 * Touches no record and answers 0 whatever net it is given.
 */
#include "core/select/sig_string_join.h"

int DDM_MargeOneSigString(DDMContext*, int32_t) { return 0; }
