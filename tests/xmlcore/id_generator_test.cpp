/*
 * Checks the name-to-id map. Each distinct name, matched case-sensitively and including the empty
 * one, gets the next id counting up from 16385 and keeps it. FindID and FindName give 0 or an
 * empty string for anything unknown, and a null name gives 0. Once 0xFFFF has been handed out, no
 * new name gets an id.
 */
#include "xml/XmlIDGenerator.h"

#include <gtest/gtest.h>

#include <string>

namespace {
TEST(XmlIDGenerator, IdsAreStableDenseAndCaseSensitive)
{
    XmlIDGenerator ids;
    EXPECT_EQ(ids.CreateID("MAIN.FILE.OPEN"), 16385u);
    EXPECT_EQ(ids.CreateID("MAIN.FILE.OPEN"), 16385u);
    EXPECT_EQ(ids.FindID("never"), 0u);
    EXPECT_EQ(ids.CreateID("main.file.open"), 16386u);
    EXPECT_EQ(ids.CreateID(""), 16387u);
    EXPECT_EQ(ids.FindID("MAIN.FILE.OPEN"), 16385u);
    EXPECT_EQ(ids.FindName(16385), "MAIN.FILE.OPEN");
    EXPECT_EQ(ids.FindName(16386), "main.file.open");
    EXPECT_EQ(ids.FindName(5), "");
    EXPECT_EQ(ids.FindName(16388), "");
    EXPECT_EQ(ids.CreateID(nullptr), 0u);
    EXPECT_EQ(ids.FindID(nullptr), 0u);
    // Getting 16388 shows that failed lookups and null names used up no id.
    EXPECT_EQ(ids.CreateID("next"), 16388u);
}

TEST(XmlIDGenerator, StopsAtTheLastSixteenBitId)
{
    XmlIDGenerator ids;
    UINT last = 0;
    // Names every id from first to last, each by its own number.
    for (UINT n = XmlIDGenerator::kFirstID; n <= XmlIDGenerator::kLastID; ++n) last = ids.CreateID(std::to_string(n).c_str());
    EXPECT_EQ(last, 0xFFFFu);
    EXPECT_EQ(ids.CreateID("one too many"), 0u);
    // A name refused when the map is full is not recorded either.
    EXPECT_EQ(ids.FindID("one too many"), 0u);
    EXPECT_EQ(ids.FindName(0x10000), "");
    // Names already in the map still return their ids after the map is full.
    EXPECT_EQ(ids.CreateID("16385"), 16385u);
    EXPECT_EQ(ids.FindName(0xFFFF), "65535");
}

TEST(XmlIDGenerator, SingletonStartsFresh)
{
    // Releasing before and after means the instance starts empty and leaves no names for other
    // tests.
    XmlIDGenerator::Release();
    EXPECT_EQ(XmlIDGenerator::Instance()->CreateID("first"), 16385u);
    XmlIDGenerator::Release();
}
}  // namespace
