// The JNI bridge against a real JVM and recording stand-ins of the host's classes.
#include "game/host/jni/JniHostBackend.h"

#include <gtest/gtest.h>

#include "game/host/VexoSDKManager.h"
#include "game/promo/AppManager.h"
#include "game/state/VexoData.h"
#include "tests/game/host/jni/JvmFixture.h"

namespace {

// The JVM and its record of calls are shared by the whole process, so SetUp empties the record and
// resets the game's singletons to keep one test's calls and settings out of the next.
class JniHostBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(JvmFixture::vm(), nullptr);
        JvmFixture::takeCalls();
        VexoSDKManager::setBackend(&backend);
        AppManager::resetInstance();
        VexoData::resetInstance();
    }
    // The backend is a member of the fixture, so the manager must let go of it before the fixture
    // is destroyed.
    void TearDown() override { VexoSDKManager::setBackend(nullptr); }

    // Built before SetUp runs, so this is where the JVM is first asked for; SetUp then checks that
    // it started.
    JniHostBackend backend{JvmFixture::vm(), JniHostBackend::kHelperClass};
};

TEST_F(JniHostBackendTest, EveryOperationCallsItsMethodWithItsSignature) {
    std::string path;
    VexoSDKManager::onExit();
    VexoSDKManager::showCommon();
    VexoSDKManager::onCommon();
    VexoSDKManager::onAllInit();
    EXPECT_TRUE(VexoSDKManager::getSDPictures(&path));
    VexoSDKManager::savePrintScreen();
    VexoSDKManager::sendEmailPrintScreen();
    // The flag alone does not pick onDownApp: it takes a true flag and a true own type together.
    // Either one being false leads to onApp.
    VexoSDKManager::onApp("market://details?id=com.example.a", false);
    VexoSDKManager::onApp("market://details?id=com.example.b", true);  // own type starts true
    AppManager::getInstance()->setOwnType(false);
    VexoSDKManager::onApp("market://details?id=com.example.c", true);
    EXPECT_EQ(JvmFixture::takeCalls(),
              "onExit ()V\n"
              "showCommon ()V\n"
              "onCommon ()V\n"
              "onAllInit ()V\n"
              "getSDPictures ()Ljava/lang/String;\n"
              "savePrintScreen ()V\n"
              "sendEmailPrintScreen ()V\n"
              "onApp (Ljava/lang/String;)V market://details?id=com.example.a\n"
              "onDownApp (Ljava/lang/String;)V market://details?id=com.example.b\n"
              "onApp (Ljava/lang/String;)V market://details?id=com.example.c");
}

TEST_F(JniHostBackendTest, TextCrossesBothWaysUnchanged) {
    // The doughnut sign lies outside the 16-bit range: four bytes in UTF-8, a surrogate pair in
    // Java, and six bytes in JNI's modified UTF-8. It survives only if the bridge converts between
    // these forms.
    const std::string link = "market://details?id=com.example.äpp&name=甜甜圈 🍩";
    VexoSDKManager::onApp(link, false);
    EXPECT_EQ(JvmFixture::takeCalls(), "onApp (Ljava/lang/String;)V " + link);

    const std::string place = "/sdcard/Pictures/Dönüt 甜甜圈 🍩.png";
    JvmFixture::callWithText("setPicturePath", place);
    std::string path;
    EXPECT_TRUE(VexoSDKManager::getSDPictures(&path));
    EXPECT_EQ(path, place);
}

TEST_F(JniHostBackendTest, BrokenUtf8ReachesJavaAsReplacementCharacters) {
    // The bytes ff and fe cannot occur in UTF-8, and each becomes one replacement character. The
    // literal is split because the "e" of "end" would otherwise be read as part of the hex escape.
    VexoSDKManager::onApp(std::string("bad\xff\xfe"
                                      "end"),
                          false);
    EXPECT_EQ(JvmFixture::takeCalls(), "onApp (Ljava/lang/String;)V bad\uFFFD\uFFFDend");
}

TEST_F(JniHostBackendTest, AMissingMethodOrClassSkipsTheCall) {
    JniHostBackend partial(JvmFixture::vm(), "org/donutshop/host/PartialHost");
    EXPECT_TRUE(partial.callVoid("onExit", "()V"));
    EXPECT_FALSE(partial.callVoid("showCommon", "()V"));
    // A failed call empties the answer, so a caller never mistakes an old text for a new one.
    std::string answer = "untouched";
    // PartialHost.getLanguage exists, but answers an int: the text signature is not found.
    EXPECT_FALSE(partial.callText("getLanguage", "()Ljava/lang/String;", &answer));
    EXPECT_EQ(answer, "");
    JniHostBackend nowhere(JvmFixture::vm(), "org/donutshop/host/NoSuchHost");
    EXPECT_FALSE(nowhere.callVoid("onExit", "()V"));
    EXPECT_FALSE(nowhere.callVoidWithText("onApp", "(Ljava/lang/String;)V", "x"));
    // A failed lookup raises a Java exception, and while one is pending, further JNI calls are not
    // allowed apart from a few.
    EXPECT_FALSE(JvmFixture::env()->ExceptionCheck());  // lookups leave no pending exception
}

TEST_F(JniHostBackendTest, TheHostsInstalledAppsCallBackReachesTheGame) {
    // The host's call back is a native method, which Java can only find once the library holding
    // it is loaded.
    JvmFixture::callWithText("loadLibrary", GAME_LIBRARY);
    // The empty name between the two commas is kept as an entry, but a wholly empty text gives an
    // empty list, which also replaces the earlier one.
    JvmFixture::callWithText("reportInstalledApps", "com.a,com.b,,com.ü");
    EXPECT_EQ(VexoData::getInstance()->getAppList(),
              (std::vector<std::string>{"com.a", "com.b", "", "com.ü"}));
    JvmFixture::callWithText("reportInstalledApps", "");
    EXPECT_TRUE(VexoData::getInstance()->getAppList().empty());
}

}  // namespace
