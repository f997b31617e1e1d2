// Export marks of the value-input library.
#pragma once
#define QUILLET_API __attribute__((visibility("default")))
