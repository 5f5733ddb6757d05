/*
 * Converts attribute texts into numbers, flags, colours and rectangles. The constructor fills one
 * name-to-value table per XmlTypeTable from the macro lists in XmlTypeNames.inc. Combine ORs the
 * values of the names in a '|' list, and Single looks up one trimmed name. The numeric converters
 * scan decimal or 0x hex themselves and wrap on overflow, as the C scanner does, rather than
 * saturating.
 */
#include "xml/XmlType.h"

#include "xml/XmlElement.h"

#include <commctrl.h>
#include <exdispid.h>
#include <imm.h>
#include <richedit.h>

#include <initializer_list>
#include <utility>

#include "xml/XmlTypeNames.inc"

namespace {
using Entry = std::pair<std::string_view, DWORD>;

// #name turns the constant's own spelling into the entry's key. The ANSI form takes the value of
// the name with A appended, while its key keeps the name without the A.
#define KEL_SDK_ENTRY(name) Entry{#name, static_cast<DWORD>(name)},
#define KEL_ANSI_ENTRY(name) Entry{#name, static_cast<DWORD>(name##A)},
#define KEL_OWN_ENTRY(name, value) Entry{#name, static_cast<DWORD>(value)},
#define KEL_ENTRIES(list) {list(KEL_SDK_ENTRY, KEL_ANSI_ENTRY, KEL_OWN_ENTRY)}

struct TableSource {
    XmlTypeTable table;
    std::initializer_list<Entry> entries;
};

const TableSource kSources[] = {
    {XmlTypeTable::ExStyle, KEL_ENTRIES(KEL_XML_EXSTYLE)},
    {XmlTypeTable::Style, KEL_ENTRIES(KEL_XML_STYLE)},
    {XmlTypeTable::Align, KEL_ENTRIES(KEL_XML_ALIGN)},
    {XmlTypeTable::CtrlType, KEL_ENTRIES(KEL_XML_CTRLTYPE)},
    {XmlTypeTable::ListCellType, KEL_ENTRIES(KEL_XML_LISTCELLTYPE)},
    {XmlTypeTable::ListAlign, KEL_ENTRIES(KEL_XML_LISTALIGN)},
    {XmlTypeTable::TextDrawAlign, KEL_ENTRIES(KEL_XML_TEXTDRAWALIGN)},
    {XmlTypeTable::NumberDrawAlign, KEL_ENTRIES(KEL_XML_NUMBERDRAWALIGN)},
    {XmlTypeTable::TickerType, KEL_ENTRIES(KEL_XML_TICKERTYPE)},
    {XmlTypeTable::DrawType, KEL_ENTRIES(KEL_XML_DRAWTYPE)},
    {XmlTypeTable::ResizeType, KEL_ENTRIES(KEL_XML_RESIZETYPE)},
    {XmlTypeTable::Value, KEL_ENTRIES(KEL_XML_VALUE)},
    {XmlTypeTable::Message, KEL_ENTRIES(KEL_XML_MESSAGE)},
    {XmlTypeTable::NotifyCode, KEL_ENTRIES(KEL_XML_NOTIFYCODE)},
    {XmlTypeTable::DrawMode, KEL_ENTRIES(KEL_XML_DRAWMODE)},
    {XmlTypeTable::MenuFlags, KEL_ENTRIES(KEL_XML_MENUFLAGS)},
};

#undef KEL_ENTRIES
#undef KEL_OWN_ENTRY
#undef KEL_ANSI_ENTRY
#undef KEL_SDK_ENTRY

struct NamedColor {
    const char* name;
    COLORREF color;
};

const NamedColor kColors[] = {
    {"black", RGB(0x00, 0x00, 0x00)},  {"white", RGB(0xFF, 0xFF, 0xFF)},  {"red", RGB(0xFF, 0x00, 0x00)},
    {"green", RGB(0x00, 0xFF, 0x00)},  {"blue", RGB(0x00, 0x00, 0xFF)},   {"yellow", RGB(0xFF, 0xFF, 0x00)},
    {"magenta", RGB(0xFF, 0x00, 0xFF)}, {"aqua", RGB(0x00, 0xFF, 0xFF)},  {"gray", RGB(0x80, 0x80, 0x80)},
    {"maroon", RGB(0x80, 0x00, 0x00)}, {"navy", RGB(0x00, 0x00, 0x80)},   {"purple", RGB(0x80, 0x00, 0x80)},
    {"teal", RGB(0x00, 0x80, 0x80)},   {"silver", RGB(0xC0, 0xC0, 0xC0)}, {"olive", RGB(0x80, 0x80, 0x00)},
};

// Returned for null or unrecognised colour text. Every RGB value has a zero high byte, so it
// cannot clash with a real colour.
constexpr COLORREF kNoColor = 0xFFFFFFFF;
// Pieces of a '|' list this long (before trimming) match no name.
constexpr size_t kMaxPiece = 1024;

// The C library's white space, without its locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Trim of a zero-terminated text in one pass, without a call to measure it
// first: attribute texts are short and converted by the ten thousand.
std::string_view TrimmedText(const char* text)
{
    while (IsSpace(*text)) ++text;
    // end moves past each non-space character, so trailing space is dropped without measuring the
    // text first; an all-space text gives an empty view.
    const char* end = text;
    for (const char* p = text; *p; ++p) {
        if (!IsSpace(*p)) end = p + 1;
    }
    return {text, static_cast<size_t>(end - text)};
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// text[1] is read only when text[0] is '0', so a one-character text stops at its terminator.
bool IsHexPrefix(const char* text) { return text[0] == '0' && (text[1] == 'x' || text[1] == 'X'); }

// Digits after the "0x" prefix; like the C scanner, more than eight digits keep
// the low 32 bits.
DWORD ScanHex(const char* digits)
{
    DWORD value = 0;
    // Stops at the first non-hex character, so "0x" alone or "0xG" gives 0. Example: "1A" gives
    // 1*16+10 = 26.
    for (int d; (d = HexDigit(*digits)) >= 0; ++digits) value = value << 4 | static_cast<DWORD>(d);
    return value;
}

// Signed decimal after leading white space; overflow wraps as in the C scanner.
ULONGLONG ScanDecimal(const char* text)
{
    while (IsSpace(*text)) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    ULONGLONG value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + static_cast<ULONGLONG>(*text - '0');
    // Negation is done unsigned, so "-1" gives 2^64-1, which ToInt's cast to 32 bits turns back
    // into -1.
    return negative ? 0 - value : value;
}

// Adds through unsigned, so a sum past LONG's range wraps instead of overflowing as a signed
// value.
LONG WrappingSum(LONG a, LONG b) { return static_cast<LONG>(static_cast<ULONG>(a) + static_cast<ULONG>(b)); }
}  // namespace

XmlType::XmlType()
{
    // Each source's entries go into the table at its XmlTypeTable value.
    for (const TableSource& source : kSources) {
        Table& table = tables_[static_cast<int>(source.table)];
        for (const Entry& entry : source.entries) table.Add(entry);
    }
}

int XmlType::ToInt(const char* text)
{
    if (!text) return 0;
    // The 0x prefix must come first, with no white space before it. " 0x10" goes to the decimal
    // scanner, which reads the 0, stops at the x and gives 0.
    if (IsHexPrefix(text)) return static_cast<int>(ScanHex(text + 2));
    // Only the low 32 bits survive: "4294967297" gives 1.
    return static_cast<int>(static_cast<DWORD>(ScanDecimal(text)));
}

LONGLONG XmlType::ToInt64(const char* text)
{
    if (!text) return 0;
    // Hex still keeps at most 32 bits here, so "0x100000000" gives 0, while the decimal form keeps
    // all 64 bits.
    if (IsHexPrefix(text)) return static_cast<LONGLONG>(ScanHex(text + 2));
    return static_cast<LONGLONG>(ScanDecimal(text));
}

int XmlType::ToBool(const char* text)
{
    if (!text) return 0;
    // Only "true" or "false" exactly, letter case aside. Anything else is read as a number, so
    // "yes" gives 0.
    if (XmlElement::SameLetters(text, "true")) return 1;
    if (XmlElement::SameLetters(text, "false")) return 0;
    return ToInt(text);
}

COLORREF XmlType::ToColor(const char* text)
{
    if (!text) return kNoColor;
    const std::string_view name(text);
    for (const NamedColor& color : kColors) {
        // Colour names are matched case-sensitively and without trimming.
        if (name == color.name) return color.color;
    }
    if (name.size() != 7 || name[0] != '#') return kNoColor;
    BYTE parts[3];
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(name[1 + 2 * i]);
        const int low = HexDigit(name[2 + 2 * i]);
        // A non-hex digit counts as 0 rather than failing: "#1G0000" gives red 0x10.
        parts[i] = static_cast<BYTE>((high < 0 ? 0 : high) << 4 | (low < 0 ? 0 : low));
    }
    return RGB(parts[0], parts[1], parts[2]);
}

RECT XmlType::ToRect(const char* x, const char* y, const char* cx, const char* cy)
{
    const LONG left = ToInt(x);
    const LONG top = ToInt(y);
    // Right and bottom are the origin plus the width and height: x 10 with cx 20 gives left 10 and
    // right 30.
    return RECT{left, top, WrappingSum(left, ToInt(cx)), WrappingSum(top, ToInt(cy))};
}

SIZE XmlType::ToSize(const char* a, const char* b) { return SIZE{ToInt(a), ToInt(b)}; }

bool XmlType::Find(XmlTypeTable table, std::string_view name, DWORD& value) const
{
    return GetTable(table).Find(name, value);
}

DWORD XmlType::Combine(XmlTypeTable table, const char* text) const
{
    if (!text) return 0;
    DWORD flags = 0;
    for (const char* piece = text;;) {
        const char* end = piece;
        while (*end && *end != '|') ++end;
        const std::string_view whole(piece, static_cast<size_t>(end - piece));
        DWORD value = 0;
        // The length limit is checked before trimming, so padding alone can push a valid name past
        // it. Each piece that names an entry ORs its value in, and unknown pieces add nothing.
        if (whole.size() < kMaxPiece && Find(table, Trim(whole), value)) flags |= value;
        if (!*end) return flags;
        piece = end + 1;
    }
}

DWORD XmlType::Single(XmlTypeTable table, const char* text) const
{
    DWORD value = 0;
    // Unlike Combine, a '|' here is part of the name, so "A|B" matches only an entry spelled that
    // way; no match gives 0.
    return text && Find(table, TrimmedText(text), value) ? value : 0;
}

DWORD XmlType::ToExStyle(const char* text) const { return Combine(XmlTypeTable::ExStyle, text); }
DWORD XmlType::ToStyle(const char* text) const { return Combine(XmlTypeTable::Style, text); }
DWORD XmlType::ToAlign(const char* text) const { return Combine(XmlTypeTable::Align, text); }
DWORD XmlType::ToListAlign(const char* text) const { return Combine(XmlTypeTable::ListAlign, text); }
DWORD XmlType::ToTextDrawAlign(const char* text) const { return Combine(XmlTypeTable::TextDrawAlign, text); }
DWORD XmlType::ToNumberDrawAlign(const char* text) const
{
    // Names from both tables are accepted, and a name found in both contributes both values.
    return Combine(XmlTypeTable::NumberDrawAlign, text) | Combine(XmlTypeTable::TextDrawAlign, text);
}
DWORD XmlType::ToResizeType(const char* text) const { return Combine(XmlTypeTable::ResizeType, text); }
DWORD XmlType::ToDrawType(const char* text) const { return Combine(XmlTypeTable::DrawType, text); }
DWORD XmlType::ToMenuFlags(const char* text) const { return Combine(XmlTypeTable::MenuFlags, text); }

DWORD XmlType::ToCtrlType(const char* text) const { return Single(XmlTypeTable::CtrlType, text); }
DWORD XmlType::ToListCellType(const char* text) const { return Single(XmlTypeTable::ListCellType, text); }
DWORD XmlType::ToTickerType(const char* text) const { return Single(XmlTypeTable::TickerType, text); }
DWORD XmlType::ToDrawMode(const char* text) const { return Single(XmlTypeTable::DrawMode, text); }
DWORD XmlType::ToMessage(const char* text) const { return Single(XmlTypeTable::Message, text); }
DWORD XmlType::ToNotifyCode(const char* text) const { return Single(XmlTypeTable::NotifyCode, text); }

DWORD XmlType::ToValue(const char* text) const
{
    DWORD value = 0;
    if (text && Find(XmlTypeTable::Value, TrimmedText(text), value)) return value;
    // A name not in the Value table is read as a number, and a null text gives 0.
    return static_cast<DWORD>(ToInt(text));
}
