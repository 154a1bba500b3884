// The saved progress and the language across launches.
#include "engine/files/FileUtils.h"
#include "engine/settings/SettingsStore.h"
#include "game/achievement/AchievementManager.h"
#include "game/host/VexoSDKManager.h"
#include "game/state/LanguageManager.h"
#include "game/state/VexoLocalManager.h"
#include "tests/game/GameTest.h"
#include "tests/game/support/RecordingHost.h"
#include "tests/support/TempFolder.h"

namespace {

// Exercises saving and loading of the achievement points and the language by simulating restarts:
// launch() resets the game's state but keeps the data folder, so what a later read finds must have
// been stored. The language comes from the store, or from the host when the stored or requested
// value is no valid one. The recorded host calls show whether it was asked. Changes to the
// language or the points save both values together, so the tests can relaunch without an explicit
// write.
class LocalSaveTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        launch();
    }
    // A new launch of the game on the same data folder and host.
    void launch() {
        // The reset comes first, as the steps after it set up the store, the asset folder and the
        // host for the new launch. The recorded calls are cleared last, so a test sees just those
        // made after the launch. The host's language and hasLanguage fields are left alone and
        // carry over.
        GameReset::resetAll();
        engine::SettingsStore::getInstance()->open(data.path());
        engine::FileUtils::getInstance()->setAssetRoot(assets.path());
        VexoSDKManager::setBackend(&host);
        host.calls.clear();
    }
    engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }

    // Belongs to the fixture and not to a launch, which is what lets saved values outlive a
    // restart.
    testsupport::TempFolder data;
    testsupport::TempFolder assets;
    RecordingHost host;
};

TEST_F(LocalSaveTest, AFirstStartTakesTheHostsLanguageAndWritesNothing) {
    host.language = "2";
    VexoLocalManager::getInstance()->onReadLocal();
    EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), 2);
    EXPECT_EQ(AchievementManager::getInstance()->getAchievementNum(), 0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"getLanguage"}));
    // Asking the host is not a choice by the player, so reading leaves the store untouched. The
    // explicit write further down is what saves the 2.
    EXPECT_FALSE(store()->hasKey("language"));
    EXPECT_FALSE(store()->hasKey("achievementNum"));
    VexoLocalManager::getInstance()->onWriteLocal();
    EXPECT_EQ(store()->getIntegerForKey("language", 0), 2);
}

TEST_F(LocalSaveTest, AChosenLanguageAndTheProgressSurviveARestart) {
    VexoLocalManager::getInstance()->onReadLocal();
    // No onWriteLocal() follows: the two setters have to save by themselves for the values to be
    // there after the relaunch.
    LanguageManager::getInstance()->setCurrentLanguage(11);
    AchievementManager::getInstance()->addAchievementNum(95);
    launch();
    VexoLocalManager::getInstance()->onReadLocal();
    EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), 11);
    EXPECT_EQ(AchievementManager::getInstance()->getAchievementNum(), 95);
    EXPECT_TRUE(host.calls.empty());  // the host was not asked
}

TEST_F(LocalSaveTest, StoredPointsBelowZeroAreReadAsZero) {
    struct Case {
        int stored, loaded;
    };
    // -2147483647 - 1 is the smallest int, written this way because the literal 2147483648 does
    // not fit in an int. Values of 0 and above pass unchanged, as 0 and 37 show.
    for (const Case& c : {Case{-1, 0}, Case{-2147483647 - 1, 0}, Case{0, 0}, Case{37, 37}}) {
        launch();
        store()->setIntegerForKey("achievementNum", c.stored);
        VexoLocalManager::getInstance()->onReadLocal();
        EXPECT_EQ(AchievementManager::getInstance()->getAchievementNum(), c.loaded) << c.stored;
    }
}

TEST_F(LocalSaveTest, AnAnswerThatIsNoLanguageKeepsTheCurrentOne) {
    for (const char* answer : {"0", "abc", "", "-3"}) {
        launch();
        host.language = answer;
        // 5 is set first because it differs from the default 1, so a fall back to the default
        // would show. The following 0 asks the host, and its unusable answer has to leave the 5.
        // The single recorded call proves that setting 5 asked nothing.
        LanguageManager::getInstance()->setCurrentLanguage(5);
        LanguageManager::getInstance()->setCurrentLanguage(0);
        EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), 5) << answer;
        EXPECT_EQ(host.calls, (std::vector<std::string>{"getLanguage"})) << answer;
    }
    launch();
    // A leading number is enough: the 3 is read and the text after it ignored.
    host.language = "3 (Arabic)";
    LanguageManager::getInstance()->setCurrentLanguage(0);
    EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), 3);
    launch();
    host.hasLanguage = false;
    LanguageManager::getInstance()->setCurrentLanguage(0);
    EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), 1);  // unchanged default
}

TEST_F(LocalSaveTest, LanguageFilesAreNamedByLanguageAndBadEntriesAreSkipped) {
    EXPECT_EQ(LanguageManager::getLanguageFile(11), "language/language_riyu.xml");
    EXPECT_EQ(LanguageManager::getLanguageFile(1), "language/language_zhongwen.xml");
    EXPECT_EQ(LanguageManager::getLanguageFile(12), "language/language_taiyu.xml");
    // 13 is one past the last language, so the file name is built with an empty middle part.
    EXPECT_EQ(LanguageManager::getLanguageFile(13), "language/language_.xml");
    assets.write("language/language_riyu.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
  <dict><key>id</key><string>start</string><key>info</key><string>スタート</string></dict>
  <dict><key>id</key><string>no_info</string></dict>
  <dict><key>info</key><string>no id</string></dict>
  <dict><key>id</key><string>ok</string><key>info</key><string>OK</string></dict>
</array></plist>)");
    LanguageManager::getInstance()->setCurrentLanguage(11);
    // Of the four entries those with both an id and an info stay: start and ok. An id without a
    // text is dropped, and asking for it gives an empty string.
    EXPECT_EQ(LanguageManager::getInstance()->getTextTable().size(), 2u);
    EXPECT_EQ(LanguageManager::getInstance()->getText("start"), "スタート");
    EXPECT_EQ(LanguageManager::getInstance()->getText("no_info"), "");
    LanguageManager::getInstance()->setCurrentLanguage(10);  // no such file: an empty table
    EXPECT_TRUE(LanguageManager::getInstance()->getTextTable().empty());
}

TEST_F(LocalSaveTest, ChoosingALanguageStoresItAtOnceWithTheProgress) {
    VexoLocalManager::getInstance()->onReadLocal();
    AchievementManager::getInstance()->setAchievementNum(40);
    // Setting the points with onReadLocal() done does not store a language yet, so the values seen
    // in the loop come from setCurrentLanguage().
    ASSERT_FALSE(store()->hasKey("language"));
    for (int language : {7, 12, 1}) {
        LanguageManager::getInstance()->setCurrentLanguage(language);
        EXPECT_EQ(store()->getIntegerForKey("language", 0), language);
        EXPECT_EQ(store()->getIntegerForKey("achievementNum", 0), 40);
    }
}

TEST_F(LocalSaveTest, ANumberThatIsNoLanguageIsNeverTakenNorSaved) {
    // From the host: the current language stays.
    for (const char* answer : {"13", "99", "4294967296"}) {
        launch();
        host.language = answer;
        LanguageManager::getInstance()->setCurrentLanguage(5);
        LanguageManager::getInstance()->setCurrentLanguage(0);
        EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), 5) << answer;
        // The store must keep the 5 as well, or the next launch would load a number that is no
        // language.
        EXPECT_EQ(store()->getIntegerForKey("language", 0), 5) << answer;
    }
    // From the game or a stored file: the host is asked instead, as for 0.
    for (int stored : {13, -1, 1000}) {
        launch();
        store()->setIntegerForKey("language", stored);
        host.language = "9";
        VexoLocalManager::getInstance()->onReadLocal();
        EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), 9) << stored;
        // Checked before the next call, which passes the same bad number in and may ask the host
        // again.
        EXPECT_EQ(host.calls, (std::vector<std::string>{"getLanguage"})) << stored;
        LanguageManager::getInstance()->setCurrentLanguage(stored);
        EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), 9) << stored;
    }
}

TEST_F(LocalSaveTest, WithoutAHostAnswerTheDefaultIsNotSavedAndTheNextStartAsksAgain) {
    host.hasLanguage = false;
    VexoLocalManager::getInstance()->onReadLocal();
    EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), 1);
    AchievementManager::getInstance()->addAchievementNum(10);  // saves the progress
    EXPECT_EQ(store()->getIntegerForKey("achievementNum", 0), 10);
    // The fallback -1 tells a stored 0 from an absent key. The points are saved with language 0,
    // and at the next start that 0 sends the game back to the host instead of fixing the default
    // 1.
    EXPECT_EQ(store()->getIntegerForKey("language", -1), 0) << "the default is no choice";
    launch();
    host.hasLanguage = true;
    host.language = "8";
    VexoLocalManager::getInstance()->onReadLocal();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"getLanguage"}));
    EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), 8);
    // The host's answer of 8 now counts as known, so saving the points stores it in place of the
    // 0.
    AchievementManager::getInstance()->addAchievementNum(10);
    EXPECT_EQ(store()->getIntegerForKey("language", 0), 8);
}

}  // namespace
