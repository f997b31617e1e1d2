// Export marks of the dialog library.
#pragma once
#define ZEVDLG_API __attribute__((visibility("default")))
