#pragma once

#include <map>
#include <string>
#include <vector>

// The twelve languages of the game; the name part of each language's text file.
enum LANGUAGE_TYPE : int {
    LANGUAGE_DEVICE = 0,  // not a language: the device's own, asked from the host
    LANGUAGE_ZHONGWEN = 1,
    LANGUAGE_YINGYU = 2,
    LANGUAGE_ALABOYU = 3,
    LANGUAGE_PUTAOYAYU = 4,
    LANGUAGE_XIBANYAYU = 5,
    LANGUAGE_YUENANYU = 6,
    LANGUAGE_YINNIYU = 7,
    LANGUAGE_EYU = 8,
    LANGUAGE_FAYU = 9,
    LANGUAGE_HANYU = 10,
    LANGUAGE_RIYU = 11,
    LANGUAGE_TAIYU = 12,
};

// The language the game runs in and its text table, read from
// "language/language_<name>.xml" (a property list: an array of dictionaries with "id" and
// "info"). Setting a language loads its texts and saves the choice.
class LanguageManager {
  public:
    using TextEntry = std::map<std::string, std::string>;

    LanguageManager(const LanguageManager&) = delete;
    LanguageManager& operator=(const LanguageManager&) = delete;

    static LanguageManager* getInstance();
    static void resetInstance();

    // A language 1..12 becomes current, its texts are loaded and the game state is saved (not
    // while the saved state is being loaded). 0, and any number that is no language, asks the
    // host for the device language (whose answer, if it is no language either, keeps the
    // current one).
    void setCurrentLanguage(int language);
    int getCurrentLanguage() const { return currentLanguage_; }
    // Whether 1..12.
    static bool isLanguage(int language) { return language >= 1 && language <= 12; }
    // Whether the current language was stored, reported by the host or chosen, rather than the
    // default kept for want of an answer; only such a language is saved.
    bool isLanguageKnown() const { return known_; }

    // Reloads the text table of the current language; a missing file gives an empty table.
    void onReadLanguage();
    // The file of a language: "language/language_" + name part + ".xml" (no name part for a
    // number outside 1..12).
    static std::string getLanguageFile(int language);

    const std::vector<TextEntry>& getTextTable() const { return texts_; }
    // The "info" text of the entry with that "id", or "" when there is none.
    std::string getText(const std::string& id) const;

    // True while the saved state is being loaded at start: setting a language then saves
    // nothing.
    void setLoading(bool loading) { loading_ = loading; }

  private:
    LanguageManager() = default;

    int currentLanguage_ = LANGUAGE_ZHONGWEN;
    std::vector<TextEntry> texts_;
    bool loading_ = false;
    bool known_ = false;
};
