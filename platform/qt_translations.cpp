/*
 * Puts Qt's Japanese texts into the application or takes them out, following the language
 * variables as they stand at each call; the translator held here also records that they are
 * installed, so a repeated call adds nothing.
 */
#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>
#include <memory>
#include <string>

namespace plat {

namespace {

// One translator for the run; installed at most once.
std::unique_ptr<QTranslator> g_translator;

}  // namespace

bool UserLanguageIsJapanese() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    const std::string v = value;
    // The first variable with a value decides, even against a later one. "ja" and "ja_JP.UTF-8"
    // pass; a longer word starting with "ja" does not.
    return v.compare(0, 2, "ja") == 0 && (v.size() == 2 || v[2] == '_' || v[2] == '.' || v[2] == '@');
  }
  return false;
}

bool InstallQtTranslations() {
  if (!QCoreApplication::instance()) return false;
  if (!UserLanguageIsJapanese()) {
    if (g_translator) QCoreApplication::removeTranslator(g_translator.get());
    g_translator.reset();
    return false;
  }
  if (g_translator) return true;
  auto translator = std::make_unique<QTranslator>();
  // "qtbase" holds the texts of the widgets and dialogs the program shows.
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(translator.get());
  // installTranslator takes no ownership, so the object must stay alive here while installed.
  g_translator = std::move(translator);
  return true;
}

}  // namespace plat
