// Export marks of the core library. Functions other deliverables call carry
// QNT_API; those with C linkage for outside tools carry QNT_CAPI.
#pragma once
#define QNT_API __attribute__((visibility("default")))
#define QNT_CAPI extern "C" __attribute__((visibility("default")))
