// Qt's own texts (the buttons of message boxes, the file dialogs) in the
// user's language where Debian ships Qt's translation of it; the program's
// own texts are Japanese and are not touched.
#pragma once

namespace plat {

// Whether the user's language, as the first set of LC_ALL, LC_MESSAGES and
// LANG names it, is Japanese.
bool UserLanguageIsJapanese();

// Loads Qt's Japanese translations into the application when the user's
// language is Japanese, and takes them out again when it is not. True when
// they are in use. Call after the application object is made.
bool InstallQtTranslations();

}  // namespace plat
