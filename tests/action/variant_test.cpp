/*
 * Exercises CKelVariant as a tree of named children: children are made on first access, matched
 * without regard to case and addressed by decimal index names. The tests also cover text
 * conversion through the system code page, reuse of nodes by TrimChildren and Refill, and deep
 * copy. CKelPtr is checked for owners sharing one counter and for holding an object without owning
 * it. CKelSingletonEx is checked for deleting its own instance but leaving an adopted one alone.
 * The code-page cases build their text from NonAsciiText and KoreanCodePage, so the same
 * expectations hold under either code page.
 */
#include "action/KelPtr.h"
#include "action/KelSingleton.h"
#include "action/KelVariant.h"
#include "tests/support/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(KelVariant, ReadingAMissingChildCreatesAnEmptyOne)
{
    CKelVariant args;
    // Child creates a missing name on first use, so both reads here land on the same new, empty
    // child.
    EXPECT_EQ(args.Child("width").AsInt(), 0);
    EXPECT_STREQ(args.Child("width").AsString(), "");
    EXPECT_TRUE(args.HasChild("WIDTH"));
    EXPECT_FALSE(args.HasChild("height"));
    EXPECT_EQ(args.ChildCount(), 1);
}

TEST(KelVariant, NamesAreCaseInsensitiveAndIndicesAreDecimalNames)
{
    CKelVariant v;
    v.Child("Name").SetString("a");
    EXPECT_STREQ(v.Child("NAME").AsString(), "a");
    v.Child(7).SetInt(3);
    // An integer index is stored under its decimal text, so both calls return the same node.
    EXPECT_EQ(&v.Child(7), &v.Child("7"));
    v.RemoveChild("nAmE");
    EXPECT_FALSE(v.HasChild("name"));

    // Names of the code page beyond ASCII (a script's table keyed in Korean)
    // fold by the system's rules, below and past the size of the index.
    const CodePageText text = NonAsciiText();
    // Forty siblings made first push the table past that size before the name is added, so the
    // folded lookup is tried on both sides of it.
    for (const int siblings : {0, 40}) {
        CKelVariant table;
        for (int i = 0; i < siblings; ++i) table.Child(i);
        CKelVariant& named = table.Child(text.first + "Ab" + text.second);
        named.SetInt(5);
        EXPECT_EQ(table.Find(text.first + "aB" + text.second), &named) << siblings;
        EXPECT_EQ(&table.Child(text.first + "AB" + text.second), &named) << siblings;
        // Only the whole name matches: its last part on its own finds nothing.
        EXPECT_EQ(table.Find(text.second), nullptr) << siblings;
    }
}

// A table from a script may hold thousands of children: each keeps its
// address while siblings are added and removed, and names still fold.
TEST(KelVariant, ManyChildrenKeepTheirAddressesAndNames)
{
    CKelVariant table;
    CKelVariant& first = table.Child("First");
    first.SetInt(1);
    std::vector<CKelVariant*> made;
    for (int i = 0; i < 2000; ++i) made.push_back(&table.Child(i));
    EXPECT_EQ(&table.Child("FIRST"), &first);
    EXPECT_EQ(table.Find("fIrSt"), &first);
    EXPECT_EQ(table.Find("1999"), made[1999]);
    EXPECT_EQ(table.Find("2000"), nullptr);
    table.RemoveChild("500");
    EXPECT_EQ(table.Find("500"), nullptr);
    EXPECT_EQ(table.Find("501"), made[501]);
    // One named child plus 2000 indexed ones, less the removed 500, leaves 2000.
    EXPECT_EQ(table.ChildCount(), 2000);
    // Children come back in the order they were made.
    EXPECT_EQ(table.GetChildren().front().name, "first");
    EXPECT_EQ(table.GetChildren().back().name, "1999");
    CKelVariant copy(table);
    EXPECT_EQ(copy.Find("FIRST")->AsInt(), 1);
    // The copy owns new nodes, so its child 7 has a different address from the source's.
    EXPECT_NE(copy.Find("7"), made[7]);
    EXPECT_EQ(copy.Find("500"), nullptr);
}

// A variant filled again and again (a script's arguments) keeps its first
// children; the others go, and what they leave behind never shows again.
TEST(KelVariant, TrimmedChildrenGoAndLeaveNothingBehind)
{
    CKelVariant args;
    args.Child("window").SetString("Main");
    for (int round = 0; round < 3; ++round) {
        // TrimChildren(n) keeps the first n children in order and drops the rest, so only window
        // survives each round.
        args.TrimChildren(1);
        ASSERT_EQ(args.ChildCount(), 1);
        EXPECT_STREQ(args.Find("WINDOW")->AsString(), "Main");
        EXPECT_EQ(args.Find("text"), nullptr);
        EXPECT_EQ(args.Find("cells"), nullptr);
        // Made afresh or from a kept node, a child starts empty and childless.
        CKelVariant& cells = args.Child("cells");
        EXPECT_TRUE(cells.IsEmpty());
        EXPECT_EQ(cells.ChildCount(), 0);
        EXPECT_TRUE(args.Child("text").IsEmpty());
        args.Child("text").SetString("row");
        cells.SetInt(9);
        // Forty grandchildren, each with a child of its own, so the trimmed nodes carry a deep
        // tree into the next round.
        for (int i = 0; i < 40; ++i) cells.Child(i).Child("text").SetInt(i);
        EXPECT_EQ(cells.Find("39")->Find("text")->AsInt(), 39);
    }
    args.TrimChildren(0);
    EXPECT_EQ(args.ChildCount(), 0);
    EXPECT_EQ(args.Find("window"), nullptr);
    // A negative count, or one above the number of children, leaves the empty variant as it is.
    args.TrimChildren(-1);
    args.TrimChildren(5);
    EXPECT_EQ(args.ChildCount(), 0);
}

// Filled again with the same names in the same order, a variant keeps its
// nodes and its texts' storage; any other fill ends exactly as a fresh one
// would: the fill's names, once each, and nothing of the last fill.
TEST(KelVariant, RefillKeepsWhatLinesUpAndLeavesOnlyTheFill)
{
    using Names = std::vector<std::string>;
    const auto fill = [](CKelVariant& v, const Names& names) {
        // Refill keeps the first child, as the trim does. Next hands out a node for each name in
        // turn and nullptr for the kept name. Finish removes whatever the fill did not name.
        CKelVariant::Refill refill(v, 1);
        std::vector<CKelVariant*> filled;
        for (const std::string& name : names) {
            CKelVariant* child = refill.Next(name);
            if (child) child->SetString(name.c_str());
            filled.push_back(child);
        }
        refill.Finish();
        return filled;
    };
    const auto namesOf = [](const CKelVariant& v) {
        Names names;
        for (const auto& entry : v.GetChildren()) names.push_back(entry.name);
        return names;
    };
    CKelVariant args;
    args.Child("window").SetString("Main");
    const std::vector<CKelVariant*> first = fill(args, {"cells", "data"});
    // The text's storage, kept to show that refilling with the same text reuses it instead of
    // making a new string.
    const BSTR text = first[0]->bstrVal;
    EXPECT_EQ(fill(args, {"cells", "data"}), first);
    EXPECT_EQ(first[0]->bstrVal, text) << "a text of the same length is written over";
    EXPECT_STREQ(first[0]->AsString(), "cells");
    first[1]->Child("inner").SetInt(1);
    // 4 nodes (window, cells, data, and inner under data) plus 2 bytes per character of Main,
    // cells and data, which is 2 × 13, give 30 in all.
    EXPECT_EQ(args.DropForeignChildren(), 4u + 2 * (4 + 5 + 4)) << "nodes and bytes of text are what stays";

    struct Case {
        Names fill;
        Names children;  // after it, the kept name first
    };
    // Each case runs twice, so the second round refills from the shape the first round left. A
    // name repeated in any case (Text, TEXT) makes one child. The kept name, as WINDOW, gets no
    // node and no second entry. The 19-name fill repeats a and yields 18 children.
    const Case cases[] = {
        {{"data", "cells"}, {"window", "data", "cells"}},
        {{"cells"}, {"window", "cells"}},
        {{"Text", "TEXT", "row"}, {"window", "text", "row"}},
        {{"WINDOW", "row"}, {"window", "row"}},
        {{}, {"window"}},
        {{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "a"},
         {"window", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r"}},
        {{"r", "b"}, {"window", "r", "b"}},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 2; ++round) {
            const std::vector<CKelVariant*> filled = fill(args, c.fill);
            EXPECT_EQ(namesOf(args), c.children) << c.fill.size() << " names, round " << round;
            EXPECT_STREQ(args.Find("window")->AsString(), "Main") << "a kept child is left alone";
            for (size_t i = 0; i < c.fill.size(); ++i) {
                // The kept name, in any case, is the only name that Next answers with nullptr.
                if (KelLower(c.fill[i]) == "window") {
                    EXPECT_EQ(filled[i], nullptr);
                } else {
                    EXPECT_EQ(filled[i], args.Find(c.fill[i])) << c.fill[i];
                }
            }
        }
    }
}

// A text written over one of the same length reads as the new one, in the
// system's code page too.
TEST(KelVariant, TextsOfTheSameLengthAreWrittenOver)
{
    const CodePageText text = NonAsciiText();
    CKelVariant v;
    v.SetString("abc");
    // xyz is the same length as abc, so the string is written over and its length stays 3.
    v.SetString("xyz");
    EXPECT_STREQ(v.AsString(), "xyz");
    EXPECT_EQ(SysStringLen(v.bstrVal), 3u);
    v.SetString("longer");
    EXPECT_STREQ(v.AsString(), "longer");
    const std::string wide = text.first + text.second;
    v.SetString(wide.c_str());
    EXPECT_EQ(v.AsString(), wide);
    // The same characters in another order keep the length, which tests writing over with the code
    // page's letters.
    const std::string swapped = text.second + text.first;
    v.SetString(swapped.c_str());
    EXPECT_EQ(v.AsString(), swapped);
    v.SetInt(5);
    v.SetString("five");
    EXPECT_STREQ(v.AsString(), "five");
}

TEST(KelVariant, ConversionsFollowTheSystem)
{
    struct Case {
        const char* label;
        void (*set)(CKelVariant&);
        const char* text;
        int integer;
    };
    // 0x1234 reads as its decimal value, 4660. Text reads as an integer from its leading digits,
    // so 12abc gives 12. Null text reads like empty text.
    const Case cases[] = {
        {"empty", [](CKelVariant&) {}, "", 0},
        {"i4", [](CKelVariant& v) { v.SetInt(-42); }, "-42", -42},
        {"pointer", [](CKelVariant& v) { v.SetPointer(UINT_PTR(0x1234)); }, "4660", 4660},
        {"i8", [](CKelVariant& v) { v.SetInt64(-5); }, "-5", -5},
        {"text with digits", [](CKelVariant& v) { v.SetString("12abc"); }, "12abc", 12},
        {"null text", [](CKelVariant& v) { v.SetString(nullptr); }, "", 0},
    };
    for (const Case& c : cases) {
        CKelVariant v;
        c.set(v);
        EXPECT_EQ(std::string(v.AsString()), c.text) << c.label;
        EXPECT_EQ(v.AsInt(), c.integer) << c.label;
    }
}

// Text round trips through the system code page (run under 1252 and 949); half
// a character at the end is left out rather than kept as "?".
TEST(KelVariant, TextKeepsWholeCharactersOfTheSystemCodePage)
{
    const CodePageText text = NonAsciiText();
    // Under the Korean code page a lead byte needs a second byte, so one left at the end is
    // dropped. Under the other code page the same byte is a whole character and is kept.
    const bool korean = KoreanCodePage();
    struct Case {
        const char* label;
        std::string text;
        std::string read;
        std::wstring stored;
    } const cases[] = {
        {"letters of the code page", text.first + text.second, text.first + text.second,
         text.wideFirst + text.wideSecond},
        {"a lone lead byte at the end", std::string("A") + kLeadByte, korean ? "A" : std::string("A") + kLeadByte,
         korean ? L"A" : L"A\xB0"},
        {"only a lone lead byte", kLeadByte, korean ? "" : kLeadByte, korean ? L"" : L"\xB0"},
        {"ASCII with control characters", "a\x01\x7f~", "a\x01\x7f~", L"a\x01\x7f~"},
    };
    for (const Case& c : cases) {
        CKelVariant v;
        v.SetString(c.text.c_str());
        // Even text that ends up empty is stored as a BSTR.
        ASSERT_EQ(v.vt, VT_BSTR) << c.label;
        EXPECT_EQ(std::wstring(v.bstrVal, SysStringLen(v.bstrVal)), c.stored) << c.label;
        EXPECT_EQ(std::string(v.AsString()), c.read) << c.label;
    }
}

TEST(KelVariant, UnsignedValuesReadAsUnsignedText)
{
    CKelVariant u4;
    // 4000000000 is above the largest int, so reading it as signed would give a negative number.
    u4.SetValue(VT_UI4, 4000000000u);
    EXPECT_STREQ(u4.AsString(), "4000000000");

    CKelVariant v;
    v.vt = VT_UI8;
    v.ullVal = 18446744073709551615ull;
    EXPECT_STREQ(v.AsString(), "18446744073709551615");
}

TEST(KelVariant, UnconvertibleKindsReadAsEmptyText)
{
    CKelVariant v;
    v.vt = VT_ERROR;
    v.scode = E_FAIL;
    EXPECT_STREQ(v.AsString(), "");
}

TEST(KelVariant, SettersReplaceTheKind)
{
    CKelVariant v;
    v.SetString("text");
    v.SetInt(5);
    EXPECT_EQ(v.Kind(), VT_I4);
    EXPECT_EQ(v.AsInt(), 5);
    EXPECT_EQ(v.GetPointer(), nullptr) << "an integer is not a pointer";
    v.SetPointer(UINT_PTR(0xBEEF));
    EXPECT_EQ(v.GetPointer(), reinterpret_cast<void*>(0xBEEF));
}

TEST(KelVariant, CopyFromIsDeepAndSelfCopyIsHarmless)
{
    CKelVariant source;
    source.SetString("root");
    source.Child("a").Child("b").Child("c").SetInt(3);
    source.Child("big").SetInt64(1ll << 40);

    source.CopyFrom(source);
    EXPECT_EQ(source.Child("a").Child("b").Child("c").AsInt(), 3);

    CKelVariant copy;
    // A child the target already had goes, so the copy ends up the same as the source.
    copy.Child("stale").SetInt(1);
    copy.CopyFrom(source);
    EXPECT_FALSE(copy.HasChild("stale"));
    EXPECT_STREQ(copy.AsString(), "root");
    // 1 << 40 is 1099511627776, kept as a 64-bit integer in the copy.
    EXPECT_STREQ(copy.Child("big").AsString(), "1099511627776");
    copy.Child("a").Child("b").Child("c").SetInt(9);
    // Changing the copy leaves the source at 3, because the tree was copied, not shared.
    EXPECT_EQ(source.Child("a").Child("b").Child("c").AsInt(), 3);
}

namespace {

struct Tracked {
    explicit Tracked(int* deaths) : deaths_(deaths) {}
    virtual ~Tracked() { ++*deaths_; }
    int* deaths_;
};

} // namespace

TEST(KelPtr, SharesOneCounterAndDeletesWithTheLastOwner)
{
    int deaths = 0;
    {
        CKelPtr<Tracked> a(new Tracked(&deaths));
        CKelPtr<Tracked> b = a;
        EXPECT_EQ(a.UseCount(), 2);
        // Release gives up only a's share; b still holds the object, so it is not deleted until
        // b's scope ends.
        a.Release();
        EXPECT_EQ(b.UseCount(), 1);
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(KelPtr, NonOwningPointerForgetsTheObject)
{
    int deaths = 0;
    Tracked object(&deaths);
    {
        CKelPtr<Tracked> p;
        // Owning is turned off before the object goes in, and a copy carries the flag, so neither
        // pointer deletes the stack object.
        p.SetOwning(false);
        p.Reset(&object);
        CKelPtr<Tracked> copy = p;
        EXPECT_FALSE(copy.IsOwning());
    }
    EXPECT_EQ(deaths, 0);
}

namespace {

struct Probe {
    // Counts destructions across every Probe. It is static, so the test resets it first.
    static inline int deaths = 0;
    virtual ~Probe() { ++deaths; }
};
using ProbeSingleton = CKelSingletonEx<Probe>;

} // namespace

TEST(KelSingletonEx, AdoptedInstancesAreNeverDeleted)
{
    Probe::deaths = 0;
    Probe* own = ProbeSingleton::Instance();
    EXPECT_EQ(ProbeSingleton::Instance(), own);
    EXPECT_FALSE(ProbeSingleton::IsBorrowed());

    ProbeSingleton::Adopt(own);
    EXPECT_FALSE(ProbeSingleton::IsBorrowed()) << "adopting the instance held changes nothing";

    Probe other;
    // Adopting a different object deletes the singleton's own instance, and from then on the
    // singleton hands out other.
    ProbeSingleton::Adopt(&other);
    EXPECT_EQ(Probe::deaths, 1) << "the own instance goes";
    EXPECT_TRUE(ProbeSingleton::IsBorrowed());
    // Release clears the singleton without deleting the adopted object, which lives on the stack.
    ProbeSingleton::Release();
    EXPECT_EQ(Probe::deaths, 1) << "the adopted one stays";
    EXPECT_EQ(ProbeSingleton::Peek(), nullptr);
}
