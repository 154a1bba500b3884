// Reading a script file: only a regular file of bounded size, and a reason when it cannot be.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/donut/ScriptFile.h"
#include "app/donut/ScriptLimits.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(ScriptFile, AReadableScriptIsReadWhole) {
    testsupport::TempFolder dir;
    const std::string path = dir.write("a.script", "wait 1\ntap **/start\n");
    std::string text, reason;
    ASSERT_TRUE(donut::readScriptFile(path, &text, &reason)) << reason;
    EXPECT_EQ(text, "wait 1\ntap **/start\n");
    // A file of exactly the greatest size is still accepted; the next test adds one byte and is
    // refused.
    const std::string limit =
        dir.write("limit.script", std::string(donut::ScriptLimits::kMaxFileBytes, '\n'));
    EXPECT_TRUE(donut::readScriptFile(limit, &text, &reason)) << reason;
    EXPECT_EQ(text.size(), donut::ScriptLimits::kMaxFileBytes);
}

TEST(ScriptFile, WhatCannotBeReadSaysWhy) {
    testsupport::TempFolder dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);  // nobody writes: must not block
    const std::string big =
        dir.write("big.script", std::string(donut::ScriptLimits::kMaxFileBytes + 1, ' '));
    struct Case {
        std::string path;
        const char* reason;
    };
    // The kind of file has to be known before reading: `/dev/zero` never comes to an end, and the
    // pipe has no writer.
    const Case cases[] = {
        {dir.file("missing.script"), "not found"},
        {dir.file("missing/in/folder.script"), "not found"},
        {dir.path(), "a folder, not a file"},
        {dir.file("pipe"), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {big, "larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The text starts out filled, so the last check shows that a failed read clears it instead
        // of leaving old content behind.
        std::string text = "old", reason;
        EXPECT_FALSE(donut::readScriptFile(c.path, &text, &reason));
        // The reason is compared whole, so it must not contain the path.
        EXPECT_EQ(reason, c.reason);
        EXPECT_TRUE(text.empty());
    }
}

TEST(ScriptFile, AFileWithoutReadPermissionSaysSo) {
    // File access goes by the effective user, and mode 0 does not keep root from reading, so the
    // failure expected below would not come.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    testsupport::TempFolder dir;
    const std::string path = dir.write("secret.script", "wait 1\n");
    // Mode 0 takes the right to read from the owner too, who is the user running this test.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    std::string text, reason;
    EXPECT_FALSE(donut::readScriptFile(path, &text, &reason));
    EXPECT_EQ(reason, "permission denied");
}

}  // namespace
