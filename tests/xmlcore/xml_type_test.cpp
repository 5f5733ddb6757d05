/*
 * Checks XmlType, which turns text from the XML files into Windows values. Named constants in
 * per-kind tables are read singly or as '|'-joined lists, and numbers, booleans, colours,
 * rectangles and sizes are read from plain text. The expected table values are produced by
 * expanding the X-macro name lists from XmlTypeNames.inc with three macros: one for a
 * system-header constant, one for its ANSI variant and one for a value of the project's own. The
 * singleton test checks that Instance gives a filled table and that Release leaves Peek with
 * nothing.
 */
#include "xml/XmlType.h"

#include <commctrl.h>
#include <exdispid.h>
#include <imm.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

#include "xml/XmlTypeNames.inc"

namespace {
// ansi marks names whose expected value comes from the A-suffixed header constant.
struct Expected {
    const char* name;
    DWORD value;
    bool ansi;
};

// The expected values come from the system headers through the same name lists
// that fill the tables, so no header value is written down twice.
#define EXPECT_SDK(name) Expected{#name, static_cast<DWORD>(name), false},
// name##A pastes the suffix, so LVN_GETDISPINFO expects LVN_GETDISPINFOA.
#define EXPECT_ANSI(name) Expected{#name, static_cast<DWORD>(name##A), true},
#define EXPECT_OWN(name, value) Expected{#name, static_cast<DWORD>(value), false},
// Each KEL_XML_* list takes the three entry macros, so this yields one Expected per listed name,
// in list order.
#define EXPECTED(list) std::vector<Expected>{list(EXPECT_SDK, EXPECT_ANSI, EXPECT_OWN)}

// The wide variant of every ANSI-valued name, to show that the choice matters.
#define WIDE_NONE(name)
// Expanding with WIDE_NONE and OWN_NONE keeps only the ANSI-valued names, each paired with its W
// constant.
#define WIDE_OF(name) {#name, static_cast<DWORD>(name##W)},
#define OWN_NONE(name, value)

using Converter = DWORD (XmlType::*)(const char*) const;

struct TableCase {
    const char* label;
    XmlTypeTable table;
    Converter convert;
    // The count is written separately, so a name dropped from both the list and the table is still
    // caught.
    size_t count;  // names listed for the table
    std::vector<Expected> expected;
};

// One case per XmlTypeTable member; the first test asserts the total against XmlTypeTable::Count.
std::vector<TableCase> TableCases()
{
    return {
        {"ExStyle", XmlTypeTable::ExStyle, &XmlType::ToExStyle, 19, EXPECTED(KEL_XML_EXSTYLE)},
        {"Style", XmlTypeTable::Style, &XmlType::ToStyle, 162, EXPECTED(KEL_XML_STYLE)},
        {"Align", XmlTypeTable::Align, &XmlType::ToAlign, 7, EXPECTED(KEL_XML_ALIGN)},
        {"CtrlType", XmlTypeTable::CtrlType, &XmlType::ToCtrlType, 23, EXPECTED(KEL_XML_CTRLTYPE)},
        {"ListCellType", XmlTypeTable::ListCellType, &XmlType::ToListCellType, 10, EXPECTED(KEL_XML_LISTCELLTYPE)},
        {"ListAlign", XmlTypeTable::ListAlign, &XmlType::ToListAlign, 10, EXPECTED(KEL_XML_LISTALIGN)},
        {"TextDrawAlign", XmlTypeTable::TextDrawAlign, &XmlType::ToTextDrawAlign, 10, EXPECTED(KEL_XML_TEXTDRAWALIGN)},
        {"NumberDrawAlign", XmlTypeTable::NumberDrawAlign, &XmlType::ToNumberDrawAlign, 10,
         EXPECTED(KEL_XML_NUMBERDRAWALIGN)},
        {"TickerType", XmlTypeTable::TickerType, &XmlType::ToTickerType, 5, EXPECTED(KEL_XML_TICKERTYPE)},
        {"DrawType", XmlTypeTable::DrawType, &XmlType::ToDrawType, 3, EXPECTED(KEL_XML_DRAWTYPE)},
        {"ResizeType", XmlTypeTable::ResizeType, &XmlType::ToResizeType, 5, EXPECTED(KEL_XML_RESIZETYPE)},
        {"Value", XmlTypeTable::Value, &XmlType::ToValue, 42, EXPECTED(KEL_XML_VALUE)},
        {"Message", XmlTypeTable::Message, &XmlType::ToMessage, 217, EXPECTED(KEL_XML_MESSAGE)},
        {"NotifyCode", XmlTypeTable::NotifyCode, &XmlType::ToNotifyCode, 192, EXPECTED(KEL_XML_NOTIFYCODE)},
        {"DrawMode", XmlTypeTable::DrawMode, &XmlType::ToDrawMode, 3, EXPECTED(KEL_XML_DRAWMODE)},
        {"MenuFlags", XmlTypeTable::MenuFlags, &XmlType::ToMenuFlags, 7, EXPECTED(KEL_XML_MENUFLAGS)},
    };
}

template <class T>
struct Case {
    const char* text;
    T expected;
};

// Walks a table of (text, expected) through one converter.
template <class T, class Convert>
void ExpectConversions(std::initializer_list<Case<T>> cases, Convert convert)
{
    // Streaming a null char pointer is undefined behaviour, so a null text is printed as "(null)".
    for (const Case<T>& c : cases) EXPECT_EQ(convert(c.text), c.expected) << (c.text ? c.text : "(null)");
}

TEST(XmlTypeTables, EveryNameHasItsHeaderOrOwnValue)
{
    const XmlType type;
    const std::vector<TableCase> cases = TableCases();
    ASSERT_EQ(cases.size(), static_cast<size_t>(XmlTypeTable::Count));
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.expected.size(), c.count);
        // A missing or duplicated entry would give the table a size other than the listed count.
        EXPECT_EQ(type.GetTable(c.table).size(), c.count) << "a name is missing or listed twice";
        for (const Expected& e : c.expected) {
            // The conversion runs through the case's pointer to a member function.
            EXPECT_EQ((type.*c.convert)(e.name), e.value) << e.name;
        }
    }
}

TEST(XmlTypeTables, NotificationCodesTakeTheAnsiVariant)
{
    const XmlType type;
    const struct {
        const char* name;
        DWORD wide;
    } wide[] = {KEL_XML_NOTIFYCODE(WIDE_NONE, WIDE_OF, OWN_NONE)};
    // 39 of the notification codes are listed with ANSI values.
    EXPECT_EQ(std::size(wide), 39u);
    // For these names the W and A constants differ, so the inequality shows that the A value was
    // the one chosen.
    for (const auto& w : wide) EXPECT_NE(type.ToNotifyCode(w.name), w.wide) << w.name;
    EXPECT_EQ(type.ToNotifyCode("LVN_GETDISPINFO"), static_cast<DWORD>(LVN_GETDISPINFOA));
    EXPECT_EQ(type.ToNotifyCode("TTN_NEEDTEXT"), static_cast<DWORD>(TTN_NEEDTEXTA));
}

TEST(XmlTypeTables, OwnValuesAndNamesThatDifferFromTheHeaders)
{
    const XmlType type;
    EXPECT_EQ(type.ToNotifyCode("LVN_ELEMENTEVENT"), 0xFFFFFF9Eu);
    // LVN_FIRST is 0U - 100U = 0xFFFFFF9C, and adding 2 gives 0xFFFFFF9E, the value checked just
    // above.
    EXPECT_EQ(type.ToNotifyCode("LVN_ELEMENTEVENT"), static_cast<DWORD>(LVN_FIRST + 2));
    EXPECT_EQ(type.ToMenuFlags("MF_RADIOCHECK|MF_DEFAULTITEM"), 0x30000u);
    // These two names share one value.
    EXPECT_EQ(type.ToStyle("LCS_EDITLABELS"), type.ToStyle("LCS_FIXEDHEADER"));
    EXPECT_EQ(type.ToStyle("LCS_NOSORTHEADER"), 0x8000u);
    EXPECT_EQ(type.ToCtrlType("CTRL_TYPE_PROGRESS"), 0x17u);
    EXPECT_EQ(type.ToTextDrawAlign("TDA_BOTTOMMARGIN"), 0x200u);
    EXPECT_EQ(type.ToMessage("WM_KEYLAST"), 0x109u);
    EXPECT_EQ(type.ToDrawType("TRANSPARENT|OPAQUE|ALPHABLEND"), 7u);
}

TEST(XmlTypeConvert, Int)
{
    // Leading whitespace is allowed before a decimal number but not before a hex one (" 0x10"
    // gives 0), and "010" is read as decimal 10. Trailing text is ignored. Hex is kept to its low
    // 32 bits, so 0x123456789 gives 0x23456789 and 0xFFFFFFFF gives -1. 4294967296 (2^32) gives 0.
    ExpectConversions<int>({
        {nullptr, 0},         {"", 0},           {"12px", 12},          {"-5", -5},
        {"+7", 7},            {"0x1F", 31},      {"x1F", 0},            {"0X10", 16},
        {"010", 10},          {"  42", 42},      {"\t\n-3", -3},        {" 0x10", 0},
        {"abc", 0},           {"0x", 0},         {"0xzz", 0},           {"0xFFFFFFFF", -1},
        {"0x123456789", 0x23456789}, {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"4294967296", 0},    {"- 5", 0},
    }, XmlType::ToInt);
}

TEST(XmlTypeConvert, Int64)
{
    // Hex results here stay within 32 bits: 0x1FFFFFFFF gives 0xFFFFFFFF, while decimal values go
    // beyond 32 bits.
    ExpectConversions<LONGLONG>({
        {nullptr, 0}, {"-5", -5}, {"9000000000", 9000000000LL}, {"-9000000000x", -9000000000LL},
        {"0xFFFFFFFF", 0xFFFFFFFFLL}, {"0x1FFFFFFFF", 0xFFFFFFFFLL}, {"junk", 0},
    }, XmlType::ToInt64);
}

TEST(XmlTypeConvert, Bool)
{
    // true and false are matched in any case and must be the whole text. Digits are read as a
    // number, so "2" gives 2, and anything else gives 0.
    ExpectConversions<int>({
        {nullptr, 0}, {"true", 1}, {"TRUE", 1}, {"True", 1}, {"false", 0}, {"FaLsE", 0},
        {"1", 1},     {"0", 0},    {"yes", 0},  {"2", 2},    {" true", 0}, {"truest", 0},
    }, XmlType::ToBool);
}

TEST(XmlTypeConvert, Color)
{
    // "#RRGGBB" becomes COLORREF byte order 0x00BBGGRR, so "#123456" gives 0x00563412. Null,
    // empty, a wrong length or a misplaced '#' gives 0xFFFFFFFF, while "#GG0000" gives 0. Colour
    // names are matched only in lower case ("Red" fails).
    ExpectConversions<COLORREF>({
        {nullptr, 0xFFFFFFFF}, {"#00ff00", 0x0000FF00}, {"#FF0000", 0x000000FF}, {"#123456", 0x00563412},
        {"#0f0", 0xFFFFFFFF},  {"Red", 0xFFFFFFFF},     {"#GG0000", 0x00000000}, {"#1234567", 0xFFFFFFFF},
        {"123456#", 0xFFFFFFFF}, {"", 0xFFFFFFFF},
        {"black", 0x000000},   {"white", 0xFFFFFF},     {"red", 0x0000FF},       {"green", 0x00FF00},
        {"blue", 0xFF0000},    {"yellow", 0x00FFFF},    {"magenta", 0xFF00FF},   {"aqua", 0xFFFF00},
        {"gray", 0x808080},    {"maroon", 0x000080},    {"navy", 0x800000},      {"purple", 0x800080},
        {"teal", 0x808000},    {"silver", 0xC0C0C0},    {"olive", 0x008080},
    }, XmlType::ToColor);
}

TEST(XmlTypeConvert, RectAndSize)
{
    // The last two texts are width and height: right = 10 + 30 = 40 and bottom = 20 + 40 = 60.
    const RECT rect = XmlType::ToRect("10", "20", "30", "40");
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 40);
    EXPECT_EQ(rect.bottom, 60);
    // Null and junk read as 0, so left = 0, right = 0 + (-4) = -4 and bottom = 16 + 0 = 16.
    const RECT partial = XmlType::ToRect(nullptr, "0x10", "-4", "junk");
    EXPECT_EQ(partial.left, 0);
    EXPECT_EQ(partial.top, 16);
    EXPECT_EQ(partial.right, -4);
    EXPECT_EQ(partial.bottom, 16);
    const SIZE size = XmlType::ToSize("7", nullptr);
    EXPECT_EQ(size.cx, 7);
    EXPECT_EQ(size.cy, 0);
}

TEST(XmlTypeConvert, CombinableLists)
{
    const XmlType type;
    // Pieces are split on '|' and trimmed, and empty pieces are skipped. Unknown pieces add 0:
    // lower-case names, names from another table, numbers, and names joined by a space. 0x50010000
    // is WS_CHILD | WS_VISIBLE | WS_TABSTOP.
    ExpectConversions<DWORD>({
        {nullptr, 0},
        {" WS_CHILD | WS_VISIBLE|WS_TABSTOP ", 0x50010000},
        {"ws_child", 0},
        {"WS_CHILD||WS_VISIBLE", 0x50000000},
        {"0x10|WS_CHILD", 0x40000000},
        {"", 0},
        {"|", 0},
        {"\tWS_CHILD\r\n", 0x40000000},
        {"WS_EX_TOPMOST", 0},
        {"WS_CHILD WS_VISIBLE", 0},
        {"LCS_REPORT|LCS_SINGLESEL", 5},
    }, [&](const char* text) { return type.ToStyle(text); });
    EXPECT_EQ(type.ToAlign("HALIGN_CENTER|VALIGN_CENTER"), 0x12u);
    EXPECT_EQ(type.ToExStyle("WS_EX_TOPMOST|WS_EX_TOOLWINDOW"), static_cast<DWORD>(WS_EX_TOPMOST | WS_EX_TOOLWINDOW));
    EXPECT_EQ(type.ToResizeType("RESIZE_TYPE_RIGHT|RESIZE_TYPE_BOTTOM"), 0xCu);
    EXPECT_EQ(type.ToListAlign("LCA_HCENTER|LCA_VCENTER"), 0x30u);
}

TEST(XmlTypeConvert, NumberDrawAlignReadsBothSpellings)
{
    const XmlType type;
    EXPECT_EQ(type.ToTextDrawAlign("NDA_RIGHT|NDA_BOTTOM"), 0u);
    // NumberDrawAlign accepts both the NDA_ and the TDA_ names, while TextDrawAlign does not know
    // NDA_.
    EXPECT_EQ(type.ToNumberDrawAlign("NDA_RIGHT|NDA_BOTTOM"), 0xCu);
    EXPECT_EQ(type.ToNumberDrawAlign("TDA_RIGHT|TDA_BOTTOM"), 0xCu);
    EXPECT_EQ(type.ToNumberDrawAlign("NDA_RIGHT|TDA_BOTTOM|LCA_TOP"), 0xCu);
}

TEST(XmlTypeConvert, PiecesOfOneThousandTwentyFourCharactersMatchNothing)
{
    const XmlType type;
    // 1015 + 8 = 1023 characters, and 1016 + 8 = 1024.
    const std::string padded1023 = std::string(1015, ' ') + "WS_CHILD";
    const std::string padded1024 = std::string(1016, ' ') + "WS_CHILD";
    ASSERT_EQ(padded1023.size(), 1023u);
    EXPECT_EQ(type.ToStyle(padded1023.c_str()), static_cast<DWORD>(WS_CHILD));
    EXPECT_EQ(type.ToStyle(padded1024.c_str()), 0u);
    const std::string list = std::string(100000, 'W') + "|WS_VISIBLE|" + padded1024 + "|WS_TABSTOP";
    // The oversized pieces, 100000 'W's and the 1024-character padded name, add nothing, while the
    // pieces around them still count.
    EXPECT_EQ(type.ToStyle(list.c_str()), static_cast<DWORD>(WS_VISIBLE | WS_TABSTOP));
}

TEST(XmlTypeConvert, SingleLookups)
{
    const XmlType type;
    // Single lookups trim spaces but do not split on '|', so the whole "A|B" text is looked up as
    // one name and fails.
    EXPECT_EQ(type.ToCtrlType(" CTRL_TYPE_BUTTON "), 0xAu);
    EXPECT_EQ(type.ToCtrlType("CTRL_TYPE_BUTTON|CTRL_TYPE_EDIT"), 0u);
    EXPECT_EQ(type.ToCtrlType("ctrl_type_button"), 0u);
    EXPECT_EQ(type.ToCtrlType(nullptr), 0u);
    // Message does not read numbers, unlike Value below.
    EXPECT_EQ(type.ToMessage("12"), 0u);
    EXPECT_EQ(type.ToMessage("WM_USER"), static_cast<DWORD>(WM_USER));
    EXPECT_EQ(type.ToListCellType("LCTYPE_BUTTON"), 0xAu);
    EXPECT_EQ(type.ToTickerType("TICKER_TYPE_BOTTOM2TOP"), 4u);
    EXPECT_EQ(type.ToDrawMode("DRAW_MODE_TRTIMER"), 2u);
    EXPECT_EQ(type.ToNotifyCode("BN_CLICKED"), static_cast<DWORD>(BN_CLICKED));
}

TEST(XmlTypeConvert, Value)
{
    const XmlType type;
    // Value accepts both numbers and names, so "-1" wraps to 0xFFFFFFFF.
    ExpectConversions<DWORD>({
        {nullptr, 0},       {" 12 ", 12},      {"INFINITE", 0xFFFFFFFF}, {"FW_BOLD", 700}, {" FW_BOLD ", 700},
        {"250", 250},       {"IGNORE", 0},     {"0x10", 16},             {"fw_bold", 0},   {"-1", 0xFFFFFFFF},
        {"CLEARTYPE_QUALITY", CLEARTYPE_QUALITY},
    }, [&](const char* text) { return type.ToValue(text); });
}

TEST(XmlTypeSingleton, InstanceIsFilled)
{
    EXPECT_EQ(XmlType::Instance()->ToStyle("WS_POPUP"), static_cast<DWORD>(WS_POPUP));
    XmlType::Release();
    // Peek returns the instance without creating one, so it is null after Release.
    EXPECT_EQ(XmlType::Peek(), nullptr);
}
}  // namespace
