#pragma once
#include <windows.h>
#include <oleauto.h>

#include "action/KelString.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// CKelVariant: the value every script-visible method receives and fills. A
// platform VARIANT (the base, so the value's layout is the system's) plus named
// children, stored under lower-cased names in the order they were made and
// owned by their parent. A child keeps its address while its siblings come
// and go.
class CKelVariant : public VARIANT {
public:
    struct Entry {
        std::string name;
        std::unique_ptr<CKelVariant> value;
    };
    using Children = std::vector<Entry>;

    CKelVariant();
    CKelVariant(const CKelVariant& other);
    CKelVariant& operator=(const CKelVariant& other);
    virtual ~CKelVariant();

    // The child of that name (lower-cased), created empty when absent.
    CKelVariant& Child(std::string_view name);
    CKelVariant& Child(int index);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    bool HasChild(std::string_view name) const { return Find(name) != nullptr; }
    // A new empty child of that name, for a caller that knows there is none
    // (Child would look first).
    CKelVariant& Append(std::string_view name);
    // The child of that name, or null: never creates one.
    CKelVariant* Find(std::string_view name) const;
    void RemoveChild(std::string_view name);
    void ClearChildren();
    // Removes the children after the first keep; a few of their nodes made
    // by this module (with their own children's), emptied, are kept and serve
    // the next children made, so a variant filled again and again stops
    // allocating.
    void TrimChildren(int keep);
    const Children& GetChildren() const { return children_; }
    // Removes, at every depth, the children another module made: their
    // destructors are that module's code, and this variant may outlive it.
    // Returns the size of what stays: its nodes and the bytes of their texts.
    size_t DropForeignChildren();

    // Fills the children again in place. A variant filled over and over
    // with children of the same names in the same order (a script calling a
    // method in a loop) keeps its nodes, and a text of the same length its
    // storage. The children before `from` are left as they are; Finish
    // removes the ones the fill did not reach. Nothing to destroy: a Lua
    // error may leave a fill unfinished.
    class Refill {
    public:
        Refill(CKelVariant& target, int from);
        // The child the next name fills (a name given twice fills one), or
        // null when the name is one of the children before `from`.
        CKelVariant* Next(std::string_view name);
        void Finish();

    private:
        CKelVariant* NextKey(std::string_view key);
        bool IsBeforeStart(const CKelVariant* child) const;

        CKelVariant& target_;
        size_t from_;
        size_t position_;
    };

    void CopyFrom(const CKelVariant& other);

    // Text of the value through the system conversion (64-bit kinds in decimal).
    // The pointer stays valid until the next AsString/AsInt on this variant.
    const char* AsString();
    int AsInt();

    void SetInt(int value) { SetValue(VT_I4, static_cast<ULONG>(value)); }
    void SetPointer(const void* p) { SetValue(VT_UI4, static_cast<ULONG>(reinterpret_cast<UINT_PTR>(p))); }
    void SetPointer(UINT_PTR p) { SetValue(VT_UI4, static_cast<ULONG>(p)); }
    void SetValue(VARTYPE kind, ULONG payload);
    void* GetPointer() const;
    void SetString(const char* text);
    void SetInt64(LONGLONG value);
    void Clear();

    VARTYPE Kind() const { return vt; }
    bool IsEmpty() const { return vt == VT_EMPTY; }

    // Shared fallback returned when a child cannot be allocated.
    static CKelVariant& Fallback();

private:
    void CopyValue(const VARIANT& source);
    CKelVariant& Add(std::string name);
    // The child stored under key, already folded.
    CKelVariant* FindKey(std::string_view key) const;
    // Keys are stored folded: a name that needs folding (capitals, or bytes
    // past ASCII, which fold by the system's rules) is folded once, on the
    // stack.
    static bool NeedsFolding(std::string_view name)
    {
        for (const char c : name) {
            if ((c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80) return true;
        }
        return false;
    }
    void Reindex();
    static bool MadeHere(const CKelVariant& node);

    // Most variants have a handful of children, found by a walk; a large
    // table (a list's rows from a script) is found through the index.
    static constexpr size_t kIndexFrom = 16;
    static constexpr size_t kMaxSpares = 16;

    std::string buffer_;
    Children children_;
    using Index = std::unordered_map<std::string, CKelVariant*, KelNameHash, std::equal_to<>>;
    std::unique_ptr<Index> index_;
    std::vector<std::unique_ptr<CKelVariant>> spares_;
};
