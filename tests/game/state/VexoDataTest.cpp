/*
 * Checks two behaviours of VexoData: the splitting of a text at a separator, by running a table of
 * inputs against the expected pieces, and the return to default values once the shared instance
 * has been reset.
 */
#include "game/state/VexoData.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* text;
    std::vector<std::string> pieces;
};

TEST(VexoData, GetStringVectorCutsAtEverySeparator) {
    // Empty pieces before or between separators are kept, but a final separator adds none: "a,,b,"
    // gives three pieces and "," gives one empty piece.
    const SplitCase cases[] = {
        {"a,,b,", {"a", "", "b"}},
        {"", {}},
        {"whole", {"whole"}},
        {"a,b,c", {"a", "b", "c"}},
        {"a,b,c,", {"a", "b", "c"}},
        {",a", {"", "a"}},
        {",", {""}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(VexoData::getStringVector(c.text, ","), c.pieces) << '"' << c.text << '"';
    }
    EXPECT_EQ(VexoData::getStringVector("a::b::", "::"), (std::vector<std::string>{"a", "b"}));
}

TEST(VexoData, ARestartBringsBackEveryDefault) {
    VexoData* d = VexoData::getInstance();
    d->setSelectModel(2);
    d->setTianQuanJiang(5);
    d->setFirstHome(true);
    d->setAppList({"x"});
    VexoData::resetInstance();
    // Fetched again so that the checks read the instance that exists after the reset.
    d = VexoData::getInstance();
    EXPECT_EQ(d->getSelectModel(), 1);
    EXPECT_EQ(d->getTianQuanYangShi(), 1);
    EXPECT_EQ(d->getTianQuanYanSe(), 1);
    EXPECT_EQ(d->getTianQuanJiang(), 0);
    EXPECT_FALSE(d->getFirstHome());
    EXPECT_TRUE(d->getAppList().empty());
    EXPECT_EQ(d->getSaveFace(), nullptr);
}

}  // namespace
