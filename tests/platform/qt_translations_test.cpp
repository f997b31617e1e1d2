/*
 * Sets the language variables to several combinations and checks that the language decision and
 * the label of a real Cancel button follow them. Environment and translations belong to the whole
 * process, so LanguageEnvironment saves the variables and restores both at the end. In each case
 * the variables come first, then InstallQtTranslations, and only then the message box whose label
 * is read.
 */
#include "platform/qt_translations.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The three variables the language is read from, put back after the test.
struct LanguageEnvironment {
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // Empty optional for a variable that was unset, which differs from one set to "": the destructor
  // removes the first and restores the second.
  std::optional<std::string> saved[3];
  LanguageEnvironment() {
    for (int i = 0; i < 3; ++i)
      if (const char* v = std::getenv(kNames[i])) saved[i] = v;
  }
  ~LanguageEnvironment() {
    for (int i = 0; i < 3; ++i) Set(kNames[i], saved[i] ? saved[i]->c_str() : nullptr);
    // After the variables are back, so that the translations match them and not the last case.
    plat::InstallQtTranslations();
  }
  static void Set(const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
};

QString CancelButtonText() {
  QMessageBox box(QMessageBox::Question, "印刷", "印刷しますか？", QMessageBox::Ok | QMessageBox::Cancel);
  return box.button(QMessageBox::Cancel)->text();
}

TEST(QtTranslations, QtsOwnButtonsSpeakJapaneseUnderAJapaneseLanguage) {
  LanguageEnvironment keep;
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    bool japanese;
  };
  // The first variable that is set and not empty decides, in the order LC_ALL, LC_MESSAGES, LANG.
  // The language must match as a whole: "jam_XX" begins with "ja" but is not Japanese.
  const Case cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", true},
      {nullptr, nullptr, "C.UTF-8", false},
      {nullptr, nullptr, nullptr, false},
      {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", true},  // messages before the language
      {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", false},     // LC_ALL before both
      {"", "", "ja", true},                           // empty ones do not count
      {nullptr, nullptr, "jam_XX", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.all ? c.all : "-") + " " + (c.messages ? c.messages : "-") + " " +
                 (c.lang ? c.lang : "-"));
    LanguageEnvironment::Set("LC_ALL", c.all);
    LanguageEnvironment::Set("LC_MESSAGES", c.messages);
    LanguageEnvironment::Set("LANG", c.lang);
    EXPECT_EQ(plat::UserLanguageIsJapanese(), c.japanese);
    EXPECT_EQ(plat::InstallQtTranslations(), c.japanese) << "Debian's qt6-translations-l10n is needed";
    // A false case that follows a true one also shows that the Japanese label has gone again.
    const QString cancel = CancelButtonText();
    if (c.japanese)
      EXPECT_EQ(cancel, QString::fromUtf8("キャンセル"));
    else
      EXPECT_TRUE(cancel.contains("Cancel")) << cancel.toStdString();
  }
}

}  // namespace
