/*
 * Checks XmlElement, a handle on a pugixml node that carries its depth and only ever refers to an
 * element. Navigation skips comments, processing instructions and text. IsName ignores letter case
 * while Attribute does not. Attributes() iterates in document order, and XmlAttributeValues reads
 * a fixed list of XmlAttributeNames in one pass, giving the same answers as single Attribute
 * calls. The fixture document mixes every node kind among the elements so that the skipping is
 * exercised. The XmlName tests cover whole-name matching and the four-byte head folding that
 * FoldWord does.
 */
#include "xml/XmlElement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {
class XmlElementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* text =
            "<?xml version=\"1.0\"?>\n"
            "<!-- leading comment -->\n"
            "<GUI_INFO first=\"1\" Second=\"two\" empty=\"\">\n"
            "  text before<?pi here?>\n"
            "  <CONTAINER name=\"main\"><!-- inside --><CONTROL name=\"ok\"/></CONTAINER>\n"
            "  <!-- between -->more text\n"
            "  <Container name=\"other\"/>\n"
            "</GUI_INFO>\n";
        // Without parse_comments, parse_pi and parse_declaration, pugixml leaves those nodes out
        // of the tree and the skipping would go untested.
        const unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;
        ASSERT_TRUE(document_.load_string(text, options));
        // The root is given depth 0, and each child handle is one deeper than its parent.
        root_ = XmlElement(document_.document_element(), 0);
    }

    pugi::xml_document document_;
    XmlElement root_;
};

TEST_F(XmlElementTest, NavigationSkipsNonElementsAndTracksDepth)
{
    ASSERT_TRUE(root_);
    EXPECT_STREQ(root_.GetName(), "GUI_INFO");
    EXPECT_EQ(root_.GetDepth(), 0);

    // The text "text before" and a processing instruction come before CONTAINER, so
    // FirstChildElement has to pass over both.
    const XmlElement container = root_.FirstChildElement();
    ASSERT_TRUE(container);
    EXPECT_STREQ(container.GetName(), "CONTAINER");
    EXPECT_EQ(container.GetDepth(), 1);

    // A comment precedes CONTROL inside CONTAINER.
    const XmlElement control = container.FirstChildElement();
    ASSERT_TRUE(control);
    EXPECT_STREQ(control.Attribute("name"), "ok");
    EXPECT_EQ(control.GetDepth(), 2);
    EXPECT_FALSE(control.FirstChildElement());
    EXPECT_FALSE(control.NextSiblingElement());

    // A comment and text lie between CONTAINER and Container, and the sibling keeps depth 1.
    const XmlElement other = container.NextSiblingElement();
    ASSERT_TRUE(other);
    EXPECT_STREQ(other.Attribute("name"), "other");
    EXPECT_EQ(other.GetDepth(), 1);
    EXPECT_FALSE(other.NextSiblingElement());
    EXPECT_FALSE(root_.NextSiblingElement());
}

TEST_F(XmlElementTest, NamesIgnoreCaseAttributesDoNot)
{
    EXPECT_TRUE(root_.IsName("gui_info"));
    EXPECT_TRUE(root_.IsName("Gui_Info"));
    EXPECT_FALSE(root_.IsName("GUI_INF"));
    // A null name is answered with false.
    EXPECT_FALSE(root_.IsName(nullptr));
    // The element spelled "Container" matches the upper-case name.
    EXPECT_TRUE(root_.FirstChildElement().NextSiblingElement().IsName("CONTAINER"));

    EXPECT_STREQ(root_.Attribute("first"), "1");
    EXPECT_STREQ(root_.Attribute("Second"), "two");
    // "second" differs from the stored "Second" only in case, and Attribute still finds nothing.
    EXPECT_EQ(root_.Attribute("second"), nullptr);
    EXPECT_EQ(root_.Attribute("missing"), nullptr);
    EXPECT_EQ(root_.Attribute(nullptr), nullptr);
    // An attribute that is present but empty gives "", not null, which keeps it apart from a
    // missing one.
    ASSERT_NE(root_.Attribute("empty"), nullptr);
    EXPECT_STREQ(root_.Attribute("empty"), "");
}

TEST_F(XmlElementTest, AttributesIterateInDocumentOrder)
{
    std::vector<std::pair<std::string, std::string>> seen;
    for (const XmlAttribute attribute : root_.Attributes()) seen.emplace_back(attribute.name, attribute.value);
    const std::vector<std::pair<std::string, std::string>> expected = {{"first", "1"}, {"Second", "two"}, {"empty", ""}};
    EXPECT_EQ(seen, expected);

    int count = 0;
    // A default-constructed element iterates no attributes.
    for (const XmlAttribute attribute : XmlElement().Attributes()) count += attribute.name != nullptr;
    EXPECT_EQ(count, 0);
}

TEST_F(XmlElementTest, OnePassReadingAgreesWithSingleLookups)
{
    pugi::xml_document repeated;
    // Names alike in their first four letters, or ending within them.
    ASSERT_TRUE(repeated.load_string("<E b='2' a='1' a='3' x='' abcd='4' abcde='5' ab='6' abce='7' abcdf='8'/>"));
    const XmlElement withRepeat(repeated.document_element(), 0);
    // The 14 names include absent names, a case variant of a present one, prefixes (abc, ab), a
    // longer name (abcdg) and Abcd.
    static constexpr XmlAttributeNames kNames{"first", "Second", "second", "missing", "empty",  "a",    "b",
                                              "x",     "abcd",   "abcde",  "abc",     "ab",     "abcdg", "Abcd"};
    // The null element is included, and every value read from it must be null.
    for (const XmlElement& element : {root_, withRepeat, XmlElement()}) {
        const XmlAttributeValues values(element, kNames);
        for (int i = 0; i < 14; ++i) {
            const char* single = element.Attribute(kNames[i]);
            // Where Attribute finds nothing, the one-pass reader must give null as well, not an
            // empty string.
            if (!single) {
                EXPECT_EQ(values[i], nullptr) << kNames[i];
            } else {
                EXPECT_STREQ(values[i], single) << kNames[i];
            }
        }
    }
    // The first of two attributes of one name wins, as with Attribute.
    EXPECT_STREQ(XmlAttributeValues(withRepeat, kNames)[5], "1");
}

TEST_F(XmlElementTest, CopiesKeepDepthAndEmptyHandlesAreSafe)
{
    const XmlElement control = root_.FirstChildElement().FirstChildElement();
    const XmlElement copy = control;
    EXPECT_EQ(copy.GetDepth(), 2);
    // A copy refers to the same node and keeps depth 2.
    EXPECT_EQ(copy.GetNode(), control.GetNode());

    const XmlElement empty;
    EXPECT_TRUE(empty.IsNull());
    EXPECT_STREQ(empty.GetName(), "");
    // A null element matches no name, not even the empty one, although its GetName gives "".
    EXPECT_FALSE(empty.IsName(""));
    EXPECT_EQ(empty.Attribute("name"), nullptr);
    EXPECT_FALSE(empty.FirstChildElement());
    EXPECT_FALSE(empty.NextSiblingElement());

    // A handle only ever holds an element.
    const XmlElement fromComment(document_.first_child().next_sibling(), 0);
    EXPECT_EQ(document_.first_child().next_sibling().type(), pugi::node_comment);
    EXPECT_TRUE(fromComment.IsNull());
}

// Names short and long, sharing their first letters, differing in letter case
// only beyond them: each element against each name, as a table.
TEST(XmlElementNames, MatchLetterCaseAsideWholeNamesOnly)
{
    pugi::xml_document document;
    // R has 7 element children, which is why CountSiblings(nullptr) gives 7 below.
    ASSERT_TRUE(document.load_string("<R><BG/><bg/><B/><COORD/><COORDCAPTION/><Coordcaption/><CoordX/></R>"));
    const XmlElement first = XmlElement(document.document_element(), 0).FirstChildElement();
    struct Case {
        const char* element;
        const char* name;
        bool same;
    };
    // Names of up to four letters fit within the head, while longer ones differ only after it, for
    // example Coordcaption against COORDCAPTIOM in the last letter.
    const Case cases[] = {
        {"BG", "BG", true},
        {"BG", "bg", true},
        {"BG", "B", false},
        {"BG", "BGX", false},
        {"bg", "BG", true},
        {"B", "B", true},
        {"B", "BG", false},
        {"COORD", "COORD", true},
        {"COORD", "coord", true},
        {"COORD", "COORDCAPTION", false},
        {"COORD", "COOR", false},
        {"COORDCAPTION", "COORD", false},
        {"COORDCAPTION", "coordCaption", true},
        {"Coordcaption", "COORDCAPTION", true},
        {"Coordcaption", "COORDCAPTIOn", true},
        {"Coordcaption", "COORDCAPTIOM", false},
        {"CoordX", "COORDY", false},
        {"CoordX", "coordx", true},
    };
    std::size_t seen = 0;
    for (XmlElement element = first; element; element = element.NextSiblingElement()) {
        for (const Case& c : cases) {
            // Elements are picked by exact name, so BG and bg are each met as separate elements.
            if (std::string(element.GetName()) != c.element) continue;
            ++seen;
            EXPECT_EQ(element.IsName(XmlName(c.name)), c.same) << c.element << " as " << c.name;
        }
    }
    // Each element name occurs once under R, so every case must have been checked exactly once.
    EXPECT_EQ(seen, std::size(cases));
    // Literals carry their head from the compiler; the same answers.
    EXPECT_TRUE(first.IsName("bg"));
    EXPECT_FALSE(first.IsName("BGX"));
    // The count starts at first and includes it: COORDCAPTION and Coordcaption give 2, and so do
    // BG and bg for "Bg".
    EXPECT_EQ(first.CountSiblings("COORDCAPTION"), 2u);
    EXPECT_EQ(first.CountSiblings("Bg"), 2u);
    // A null name counts every element sibling.
    EXPECT_EQ(first.CountSiblings(nullptr), 7u);
}

// The head folds the four bytes at once: every byte value, in each place,
// against the fold of one letter (bytes past 'Z', past 'z' and above 0x7F
// that share a letter's low bits stay as they are).
TEST(XmlElementNames, HeadFoldsEachByteAsOneLetter)
{
    for (int place = 0; place < 4; ++place) {
        for (int value = 1; value < 256; ++value) {
            // The other places hold 'x', a letter that folds to itself.
            std::uint32_t word = 0x78787878u;
            // The byte at place is cleared, then set to value, and expected is built the same way
            // from FoldCase of that value.
            word &= ~(0xFFu << (8 * place));
            word |= static_cast<std::uint32_t>(value) << (8 * place);
            const std::uint32_t expected = (0x78787878u & ~(0xFFu << (8 * place))) |
                                           static_cast<std::uint32_t>(XmlName::FoldCase(static_cast<char>(value)))
                                               << (8 * place);
            EXPECT_EQ(XmlName::FoldWord(word), expected) << "byte " << value << " in place " << place;
        }
    }
}
}  // namespace
