#include "xml/XmlNameTable.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>

namespace {

TEST(XmlNameTable, KeepsEveryNameThroughGrowth)
{
    constexpr int kNames = 5000;
    XmlNameTable<int> table;
    for (int i = 0; i < kNames; ++i) {
        // The table keeps its own copy: the caller's text is gone right after.
        const std::string name = "IDS_" + std::to_string(i);
        auto [value, added] = table.Emplace(name);
        ASSERT_TRUE(added) << name;
        *value = i;
    }
    ASSERT_EQ(table.Size(), static_cast<std::size_t>(kNames));
    for (int i = 0; i < kNames; ++i) {
        const std::string name = "IDS_" + std::to_string(i);
        const int* value = table.Find(name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(*value, i);
        EXPECT_EQ(table.IndexOf(name), static_cast<std::size_t>(i)) << "entries stay in insertion order";
        EXPECT_EQ(table.NameAt(i), name);
    }
    EXPECT_EQ(table.Find("IDS_"), nullptr);
    EXPECT_EQ(table.IndexOf("IDS_5000"), XmlNameTable<int>::npos);
}

TEST(XmlNameTable, NamesMatchExactly)
{
    XmlNameTable<int> table;
    EXPECT_EQ(table.Find("a"), nullptr) << "an empty table finds nothing";
    const char* const names[] = {"", "a", "A", "ab", "a ", "b", "ba"};
    int next = 0;
    for (const char* name : names) *table.Emplace(name).first = ++next;
    ASSERT_EQ(table.Size(), std::size(names));
    next = 0;
    for (const char* name : names) {
        auto [value, added] = table.Emplace(name);
        EXPECT_FALSE(added) << '"' << name << '"';
        EXPECT_EQ(*value, ++next) << '"' << name << '"';
    }
    EXPECT_EQ(table.Size(), std::size(names));
    EXPECT_EQ(table.Find("B"), nullptr);
    EXPECT_EQ(table.Find("abc"), nullptr);
}

TEST(XmlNameTable, ReservedAndOversizedNamesStayIntact)
{
    XmlNameTable<std::string_view> table;
    *table.Emplace("first").first = table.Keep("one");
    table.Reserve(100000);
    const std::string longName(200000, 'x');
    *table.Emplace(longName).first = table.Keep(longName);
    for (int i = 0; i < 1000; ++i) *table.Emplace(std::to_string(i)).first = table.Keep("v" + std::to_string(i));

    EXPECT_EQ(*table.Find("first"), "one");
    ASSERT_NE(table.Find(longName), nullptr);
    EXPECT_EQ(*table.Find(longName), longName);
    EXPECT_EQ(*table.Find("999"), "v999");
    const std::string_view kept = table.Keep("abc");
    EXPECT_EQ(kept.data()[kept.size()], '\0') << "kept texts are zero-terminated";
}

} // namespace
