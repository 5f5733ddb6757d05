#include "action/KelVariant.h"

#include "action/KelString.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// A text's size in bytes is the length prefix in front of its first
// character: read here, where asking the system is a call for every text.
UINT ByteLength(BSTR text)
{
    return reinterpret_cast<const UINT*>(text)[-1];
}

void NarrowInto(BSTR text, std::string& out)
{
    const int length = text ? static_cast<int>(ByteLength(text) / sizeof(OLECHAR)) : 0;
    if (length == 0) {
        out.clear();
        return;
    }
    // Most script texts are ASCII, which every ANSI code page maps one to
    // one: copied in the same pass that finds out. A text as long as the
    // last one (a name read on every call) is written over without the
    // zeros a resize puts in first.
    if (out.size() != static_cast<size_t>(length)) out.resize(static_cast<size_t>(length));
    int ascii = 0;
    while (ascii < length && text[ascii] < 0x80) {
        out[static_cast<size_t>(ascii)] = static_cast<char>(text[ascii]);
        ++ascii;
    }
    if (ascii == length) return;
    const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    out.resize(static_cast<size_t>(size));
    WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), size, nullptr, nullptr);
}

} // namespace

CKelVariant::CKelVariant()
{
    // All VariantInit does, without the call into the system: every node of
    // every call is made here.
    vt = VT_EMPTY;
}

CKelVariant::CKelVariant(const CKelVariant& other) : CKelVariant()
{
    CopyFrom(other);
}

CKelVariant& CKelVariant::operator=(const CKelVariant& other)
{
    CopyFrom(other);
    return *this;
}

CKelVariant::~CKelVariant()
{
    ClearChildren();
    Clear();
}

CKelVariant& CKelVariant::Fallback()
{
    static CKelVariant fallback;
    return fallback;
}

CKelVariant* CKelVariant::Find(std::string_view name) const
{
    if (NeedsFolding(name)) {
        const CKelLowerName key(name);
        return FindKey(key);
    }
    return FindKey(name);
}

CKelVariant* CKelVariant::FindKey(std::string_view key) const
{
    if (index_) {
        const auto found = index_->find(key);
        return found == index_->end() ? nullptr : found->second;
    }
    for (const Entry& entry : children_) {
        if (KelSameName(entry.name, key)) return entry.value.get();
    }
    return nullptr;
}

CKelVariant& CKelVariant::Add(std::string name)
{
    try {
        if (children_.empty()) children_.reserve(4);
        std::unique_ptr<CKelVariant> node;
        if (spares_.empty()) {
            node = std::make_unique<CKelVariant>();
        } else {
            node = std::move(spares_.back());
            spares_.pop_back();
        }
        children_.push_back({std::move(name), std::move(node)});
        CKelVariant& added = *children_.back().value;
        if (index_) {
            index_->emplace(children_.back().name, &added);
        } else if (children_.size() > kIndexFrom) {
            Reindex();
        }
        return added;
    } catch (const std::bad_alloc&) {
        // The walk finds every child without the index.
        index_.reset();
        return Fallback();
    }
}

void CKelVariant::Reindex()
{
    index_.reset();
    if (children_.size() <= kIndexFrom) return;
    auto index = std::make_unique<Index>();
    index->reserve(children_.size() * 2);
    for (const Entry& entry : children_) index->emplace(entry.name, entry.value.get());
    index_ = std::move(index);
}

CKelVariant& CKelVariant::Child(std::string_view name)
{
    if (CKelVariant* found = Find(name)) return *found;
    return Add(KelLower(name));
}

CKelVariant& CKelVariant::Append(std::string_view name)
{
    return Add(KelLower(name));
}

CKelVariant& CKelVariant::Child(int index)
{
    char name[16];
    const auto end = std::to_chars(name, name + sizeof name, index).ptr;
    return Child(std::string_view(name, static_cast<size_t>(end - name)));
}

void CKelVariant::RemoveChild(std::string_view name)
{
    const CKelVariant* child = Find(name);
    if (!child) return;
    children_.erase(std::find_if(children_.begin(), children_.end(),
                                 [child](const Entry& entry) { return entry.value.get() == child; }));
    if (index_) Reindex();
}

void CKelVariant::ClearChildren()
{
    index_.reset();
    children_.clear();
}

bool CKelVariant::MadeHere(const CKelVariant& node)
{
    // Each module has its own copy of this class's code: the virtual table
    // says whose a node is.
    return *reinterpret_cast<void* const*>(&node) == *reinterpret_cast<void* const*>(&Fallback());
}

void CKelVariant::TrimChildren(int keep)
{
    const size_t kept = static_cast<size_t>(std::max(0, keep));
    if (kept >= children_.size()) return;
    // Room made first, so keeping a node never allocates.
    if (spares_.capacity() < kMaxSpares) {
        try {
            spares_.reserve(kMaxSpares);
        } catch (const std::bad_alloc&) {
        }
    }
    for (size_t i = kept; i < children_.size(); ++i) {
        if (spares_.size() >= std::min(kMaxSpares, spares_.capacity())) break;
        std::unique_ptr<CKelVariant>& node = children_[i].value;
        // A node another module made goes now: its destructor is that
        // module's code, which may be unloaded before a spare goes.
        if (!MadeHere(*node)) continue;
        node->TrimChildren(0);
        node->Clear();
        spares_.push_back(std::move(node));
    }
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(kept), children_.end());
    if (index_) Reindex();
}

size_t CKelVariant::DropForeignChildren()
{
    bool dropped = false;
    size_t size = 0;
    for (size_t i = 0; i < children_.size();) {
        CKelVariant& child = *children_[i].value;
        if (!MadeHere(child)) {
            children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
            dropped = true;
            continue;
        }
        size += 1 + (child.vt == VT_BSTR && child.bstrVal ? ByteLength(child.bstrVal) : 0);
        if (!child.children_.empty()) size += child.DropForeignChildren();
        ++i;
    }
    if (dropped && index_) Reindex();
    return size;
}

CKelVariant::Refill::Refill(CKelVariant& target, int from)
    : target_(target), from_(std::min(static_cast<size_t>(std::max(0, from)), target.children_.size())),
      position_(from_)
{
}

CKelVariant* CKelVariant::Refill::Next(std::string_view name)
{
    if (NeedsFolding(name)) {
        const CKelLowerName key(name);
        return NextKey(key);
    }
    return NextKey(name);
}

CKelVariant* CKelVariant::Refill::NextKey(std::string_view key)
{
    Children& children = target_.children_;
    // The first child of that name is the one at the fill's place: the
    // last fill went the same way so far.
    CKelVariant* found = target_.FindKey(key);
    if (found && position_ < children.size() && children[position_].value.get() == found) {
        ++position_;
        return found;
    }
    // From here on the last fill's children no longer line up. What is left
    // of that name is then a child filled already, or one before the start.
    target_.TrimChildren(static_cast<int>(position_));
    if (found) found = target_.FindKey(key);
    if (found) return IsBeforeStart(found) ? nullptr : found;
    CKelVariant& added = target_.Add(std::string(key));
    position_ = children.size();
    return &added;
}

bool CKelVariant::Refill::IsBeforeStart(const CKelVariant* child) const
{
    for (size_t i = 0; i < from_; ++i) {
        if (target_.children_[i].value.get() == child) return true;
    }
    return false;
}

void CKelVariant::Refill::Finish()
{
    target_.TrimChildren(static_cast<int>(position_));
}

void CKelVariant::CopyValue(const VARIANT& source)
{
    if (source.vt == VT_I8 || source.vt == VT_UI8) {
        Clear();
        vt = source.vt;
        llVal = source.llVal;
        return;
    }
    VariantCopy(this, const_cast<VARIANT*>(&source));
}

void CKelVariant::CopyFrom(const CKelVariant& other)
{
    if (&other == this) return;
    ClearChildren();
    CopyValue(other);
    children_.reserve(other.children_.size());
    for (const auto& [name, child] : other.children_) {
        auto copy = std::make_unique<CKelVariant>();
        copy->CopyFrom(*child);
        children_.push_back({name, std::move(copy)});
    }
    Reindex();
}

const char* CKelVariant::AsString()
{
    switch (vt) {
    case VT_EMPTY:
        buffer_.clear();
        break;
    // Integers convert to plain decimal text, as the system conversion gives
    // them; done here because that conversion allocates a string each time.
    case VT_I4:
        buffer_ = std::to_string(lVal);
        break;
    case VT_UI4:
        buffer_ = std::to_string(ulVal);
        break;
    case VT_I8:
        buffer_ = std::to_string(llVal);
        break;
    case VT_UI8:
        buffer_ = std::to_string(ullVal);
        break;
    case VT_BSTR:
        NarrowInto(bstrVal, buffer_);
        break;
    default: {
        // Kinds the system cannot turn into text (errors, interfaces) read as "":
        // a failed conversion must not unwind into the host.
        VARIANT text;
        VariantInit(&text);
        if (SUCCEEDED(VariantChangeType(&text, this, 0, VT_BSTR)))
            NarrowInto(text.bstrVal, buffer_);
        else
            buffer_.clear();
        VariantClear(&text);
        break;
    }
    }
    return buffer_.c_str();
}

int CKelVariant::AsInt()
{
    return std::atoi(AsString());
}

void CKelVariant::SetValue(VARTYPE kind, ULONG payload)
{
    if (vt != kind) {
        Clear();
        vt = kind;
    }
    ulVal = payload;
}

void* CKelVariant::GetPointer() const
{
    return vt == VT_UI4 ? reinterpret_cast<void*>(static_cast<UINT_PTR>(ulVal)) : nullptr;
}

void CKelVariant::SetString(const char* text)
{
    if (!text) {
        Clear();
        vt = VT_BSTR;
        bstrVal = nullptr;
        return;
    }
    size_t ascii = 0;
    while (text[ascii] != '\0' && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
    const bool plain = text[ascii] == '\0';
    // Half a character at the end is not text: left out, not turned into "?".
    const int length = plain ? static_cast<int>(ascii) : static_cast<int>(KelWholeCharacters(text).size());
    const int wide = plain ? length : MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    // A text as long as the one held is written over it (a variant filled
    // again and again mostly gets texts of the same lengths).
    BSTR value = vt == VT_BSTR && bstrVal && ByteLength(bstrVal) == static_cast<UINT>(wide) * sizeof(OLECHAR)
                     ? bstrVal
                     : nullptr;
    if (!value) {
        Clear();
        vt = VT_BSTR;
        bstrVal = nullptr;
        value = SysAllocStringLen(nullptr, static_cast<UINT>(wide));
    }
    if (!value) {
        vt = VT_ERROR;
        scode = E_OUTOFMEMORY;
        return;
    }
    if (plain) {
        for (int i = 0; i < length; ++i) value[i] = static_cast<unsigned char>(text[i]);
    } else {
        MultiByteToWideChar(CP_ACP, 0, text, length, value, wide);
    }
    bstrVal = value;
}

void CKelVariant::SetInt64(LONGLONG value)
{
    Clear();
    vt = VT_I8;
    llVal = value;
}

void CKelVariant::Clear()
{
    // Numbers hold nothing to free: the system's clear, a call that checks
    // the kind first, is left to the kinds that do (a script's call clears
    // and sets many values).
    switch (vt) {
    case VT_EMPTY:
        return;
    case VT_I4:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
        vt = VT_EMPTY;
        return;
    default:
        VariantClear(this);
    }
}
