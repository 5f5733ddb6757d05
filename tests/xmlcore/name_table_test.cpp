/*
 * Checks XmlNameTable, a table that maps names to values. Emplace returns a pointer to the value
 * and whether the name was new. Find returns that pointer or null, IndexOf gives the insertion
 * position or npos, and NameAt reads a name back by position. Iteration yields name/value entries
 * in insertion order. Keep copies a text into the table's own storage and returns a
 * zero-terminated view of it, and Reserve makes room ahead of a run of inserts. The tests insert
 * thousands of names so that growth happens between the checks.
 */
#include "xml/XmlNameTable.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

TEST(XmlNameTable, KeepsEveryNameThroughGrowth)
{
    // 5000 names, so every lookup below runs against a table that has had to hold far more than a
    // handful of entries.
    constexpr int kNames = 5000;
    XmlNameTable<int> table;
    for (int i = 0; i < kNames; ++i) {
        // The table keeps its own copy: the caller's text is gone right after.
        const std::string name = "IDS_" + std::to_string(i);
        // A fresh name must come back with added set, and the returned pointer is where its value
        // lives.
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
        // The i-th name was emplaced i-th, so its position must equal i.
        EXPECT_EQ(table.IndexOf(name), static_cast<std::size_t>(i)) << "entries stay in insertion order";
        EXPECT_EQ(table.NameAt(i), name);
    }
    // "IDS_" begins every stored name but was never stored itself, so Find must match whole names,
    // not prefixes.
    EXPECT_EQ(table.Find("IDS_"), nullptr);
    // The loop stored IDS_0 to IDS_4999, so IDS_5000 is one past the last and must give npos.
    EXPECT_EQ(table.IndexOf("IDS_5000"), XmlNameTable<int>::npos);
}

TEST(XmlNameTable, EntriesStayPutAndIterateInInsertionOrder)
{
    XmlNameTable<int> table;
    // The address is taken before 5000 more inserts, and the checks below compare by address.
    const int* first = table.Emplace("first").first;
    std::vector<const int*> values;
    for (int i = 0; i < 5000; ++i) values.push_back(table.Emplace("n" + std::to_string(i)).first);
    EXPECT_EQ(table.Find("first"), first) << "growth moves no entry";
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(table.Find("n" + std::to_string(i)), values[i]) << i;

    // Starting at -1 makes the first entry checked "first", and the following ones n0 to n4999, so
    // the final count equals the number of n-names.
    int index = -1;
    for (const auto& entry : table) {
        EXPECT_EQ(entry.name, index < 0 ? std::string("first") : "n" + std::to_string(index)) << index;
        EXPECT_EQ(&entry.value, index < 0 ? first : values[index]);
        ++index;
    }
    EXPECT_EQ(index, 5000);
}

TEST(XmlNameTable, NamesMatchExactly)
{
    XmlNameTable<int> table;
    EXPECT_EQ(table.Find("a"), nullptr) << "an empty table finds nothing";
    // The empty name, case variants, a trailing space and prefix/extension pairs must each be a
    // separate entry.
    const char* const names[] = {"", "a", "A", "ab", "a ", "b", "ba"};
    int next = 0;
    // The values are 1 to 7 in array order, so the second pass can recount them with the same
    // counter.
    for (const char* name : names) *table.Emplace(name).first = ++next;
    ASSERT_EQ(table.Size(), std::size(names));
    next = 0;
    for (const char* name : names) {
        // Emplacing a known name again reports added as false and leaves the earlier value in
        // place.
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
    // Reserving between inserts must not disturb the entry already stored.
    table.Reserve(100000);
    const std::string longName(200000, 'x');
    *table.Emplace(longName).first = table.Keep(longName);
    // Each "v" text is a temporary gone at the end of the statement, so the stored views must
    // point into the table's own copies.
    for (int i = 0; i < 1000; ++i) *table.Emplace(std::to_string(i)).first = table.Keep("v" + std::to_string(i));

    EXPECT_EQ(*table.Find("first"), "one");
    ASSERT_NE(table.Find(longName), nullptr);
    EXPECT_EQ(*table.Find(longName), longName);
    EXPECT_EQ(*table.Find("999"), "v999");
    const std::string_view kept = table.Keep("abc");
    // Reading one past the view's size is valid only because Keep stores a terminating zero.
    EXPECT_EQ(kept.data()[kept.size()], '\0') << "kept texts are zero-terminated";
}

TEST(XmlNameTable, ZeroTerminatedAndSizedNamesAreOneName)
{
    XmlNameTable<int> table;
    std::vector<std::string> names;
    // The names get 0 to 96 extra 'n's (i % 97), so lengths vary widely while each name stays
    // distinct through its trailing number.
    for (int i = 0; i < 3000; ++i) names.push_back("IDS_" + std::string(i % 97, 'n') + std::to_string(i));
    // Reserved in pieces, as a load does per file.
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Reserve runs at i = 0, 1000 and 2000: three calls, each ahead of its 1000 names.
        if (i % 1000 == 0) table.Reserve(1000);
        // Even names go in as sized views and odd ones as C strings, and each is looked up both
        // ways, so the two forms must land on the same entry.
        const bool sized = i % 2 == 0;
        *(sized ? table.Emplace(std::string_view(names[i])) : table.Emplace(names[i].c_str())).first =
            static_cast<int>(i);
    }
    ASSERT_EQ(table.Size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int* bySize = table.Find(std::string_view(names[i]));
        const int* byZero = table.Find(names[i].c_str());
        ASSERT_NE(byZero, nullptr) << names[i];
        EXPECT_EQ(bySize, byZero) << names[i];
        EXPECT_EQ(*byZero, static_cast<int>(i));
        EXPECT_FALSE(table.Emplace(names[i].c_str()).second) << names[i];
    }
    EXPECT_EQ(table.Find("IDS_"), nullptr);
    // No empty name was stored in this table, so IndexOf of "" must give npos.
    EXPECT_EQ(table.IndexOf(""), XmlNameTable<int>::npos);
}

TEST(XmlNameTable, KeptTextsStayWholeAcrossBlockEnds)
{
    // Texts of every length up to beyond a block, zero-terminated and sized,
    // so that many of them meet the end of a block half copied; no two
    // neighbouring letters alike, so that a letter copied to the wrong place
    // shows.
    XmlNameTable<std::string_view> table;
    std::vector<std::pair<std::string, std::string_view>> kept;
    for (int i = 0; i < 4000; ++i) {
        // Lengths run from 0 to 699, for example i = 1 gives 37 and i = 19 gives 703 % 700 = 3.
        std::string text(static_cast<std::size_t>(i * 37 % 700), ' ');
        // Letter j is 'a' + (i + j) % 26, so neighbouring letters always differ.
        for (std::size_t j = 0; j < text.size(); ++j) text[j] = static_cast<char>('a' + (i + j) % 26);
        // Text 2000 becomes 70 * 1024 = 71680 'L's, the one text meant to be longer than a block.
        if (i == 2000) text.assign(70 * 1024, 'L');
        // Every third text is passed sized and the rest zero-terminated.
        const std::string_view copy = i % 3 == 0 ? table.Keep(std::string_view(text)) : table.Keep(text.c_str());
        kept.emplace_back(std::move(text), copy);
    }
    for (const auto& [text, copy] : kept) {
        ASSERT_EQ(copy, text);
        // A different address proves that Keep copied the text rather than keeping the caller's
        // pointer.
        EXPECT_NE(copy.data(), text.data());
        EXPECT_EQ(copy.data()[copy.size()], '\0');
    }
}

} // namespace
