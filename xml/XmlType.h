#pragma once
#include "action/KelSingleton.h"
#include "xml/XmlNameTable.h"

#include <windows.h>

#include <atomic>
#include <string_view>
#include <utility>
#include <vector>

// The constant tables, one per kind of attribute.
enum class XmlTypeTable {
    ExStyle,
    Style,
    Align,
    CtrlType,
    ListCellType,
    ListAlign,
    TextDrawAlign,
    NumberDrawAlign,
    TickerType,
    DrawType,
    ResizeType,
    Value,
    Message,
    NotifyCode,
    DrawMode,
    MenuFlags,
    Count
};

// Symbolic constants and the converters that turn attribute texts into numbers,
// booleans, colours, rectangles and flag words. The tables are filled in the
// constructor and only read afterwards. No converter fails: null, unknown or
// malformed texts give the neutral value (0, or 0xFFFFFFFF for colours).
class XmlType : public CKelSingletonEx<XmlType> {
public:
    // One table: its names and values in listed order (a repeated name keeps
    // its first value), found through the flat name table.
    class Table {
    public:
        using Entry = std::pair<std::string_view, DWORD>;

        void Add(const Entry& entry)
        {
            auto [value, added] = names_.Emplace(entry.first);
            if (added) *value = entry.second;
        }
        bool Find(std::string_view name, DWORD& value) const
        {
            // Definitions repeat a few names over and over (a control type, a
            // style, a notification): the name found last is tried first. A
            // stale index from another thread only costs the full lookup.
            std::size_t index = last_.load(std::memory_order_relaxed);
            if (index >= names_.Size() || !names_.IsNameAt(index, name)) {
                index = names_.IndexOf(name);
                if (index == XmlNameTable<DWORD>::npos) return false;
                last_.store(index, std::memory_order_relaxed);
            }
            value = names_.ValueAt(index);
            return true;
        }
        std::size_t size() const { return names_.Size(); }
        auto begin() const { return names_.begin(); }
        auto end() const { return names_.end(); }

    private:
        XmlNameTable<DWORD> names_;
        mutable std::atomic<std::size_t> last_{XmlNameTable<DWORD>::npos};
    };

    XmlType();
    virtual ~XmlType() = default;
    XmlType(const XmlType&) = delete;
    XmlType& operator=(const XmlType&) = delete;

    // "0x"/"0X" first: unsigned hexadecimal; otherwise signed decimal after
    // leading white space; scanning stops at the first foreign character.
    static int ToInt(const char* text);
    // As ToInt; hexadecimal text fills the low 32 bits only.
    static LONGLONG ToInt64(const char* text);
    // "true"/"false" in any letter case, else ToInt.
    static int ToBool(const char* text);
    // A colour name or "#RRGGBB"; 0xFFFFFFFF for none.
    static COLORREF ToColor(const char* text);
    // (x, y, x + cx, y + cy).
    static RECT ToRect(const char* x, const char* y, const char* cx, const char* cy);
    static SIZE ToSize(const char* a, const char* b);

    // Combinable: names joined by '|', each trimmed and looked up exactly; the
    // values found are OR-ed. A piece of 1,024 characters or more matches
    // nothing.
    DWORD ToExStyle(const char* text) const;
    DWORD ToStyle(const char* text) const;
    DWORD ToAlign(const char* text) const;
    DWORD ToListAlign(const char* text) const;
    DWORD ToTextDrawAlign(const char* text) const;
    // Each name is taken from the NDA_ names, else from the TDA_ names (same
    // values), so files that spell either keep working.
    DWORD ToNumberDrawAlign(const char* text) const;
    DWORD ToResizeType(const char* text) const;
    DWORD ToDrawType(const char* text) const;
    DWORD ToMenuFlags(const char* text) const;

    // Single: the whole text trimmed and looked up exactly; 0 when unknown.
    DWORD ToCtrlType(const char* text) const;
    DWORD ToListCellType(const char* text) const;
    DWORD ToTickerType(const char* text) const;
    DWORD ToDrawMode(const char* text) const;
    DWORD ToMessage(const char* text) const;
    DWORD ToNotifyCode(const char* text) const;

    // A general value name, else ToInt of the untrimmed text.
    DWORD ToValue(const char* text) const;

    const Table& GetTable(XmlTypeTable table) const { return tables_[static_cast<int>(table)]; }

private:
    DWORD Combine(XmlTypeTable table, const char* text) const;
    DWORD Single(XmlTypeTable table, const char* text) const;
    bool Find(XmlTypeTable table, std::string_view name, DWORD& value) const;

    Table tables_[static_cast<int>(XmlTypeTable::Count)];
};
