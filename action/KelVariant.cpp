#include "action/KelVariant.h"

#include "action/KelString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::string Narrow(BSTR text)
{
    if (!text) return {};
    const int length = static_cast<int>(SysStringLen(text));
    if (length == 0) return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

} // namespace

CKelVariant::CKelVariant()
{
    VariantInit(this);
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
    children_.clear();
    VariantClear(this);
}

CKelVariant& CKelVariant::Fallback()
{
    static CKelVariant fallback;
    return fallback;
}

CKelVariant& CKelVariant::Child(std::string_view name)
{
    std::string key = KelLower(name);
    auto it = children_.find(key);
    if (it != children_.end()) return *it->second;
    try {
        auto child = std::make_unique<CKelVariant>();
        CKelVariant& ref = *child;
        children_.emplace(std::move(key), std::move(child));
        return ref;
    } catch (const std::bad_alloc&) {
        return Fallback();
    }
}

CKelVariant& CKelVariant::Child(int index)
{
    char name[16];
    std::snprintf(name, sizeof name, "%d", index);
    return Child(name);
}

bool CKelVariant::HasChild(std::string_view name) const
{
    return children_.find(KelLower(name)) != children_.end();
}

void CKelVariant::RemoveChild(std::string_view name)
{
    auto it = children_.find(KelLower(name));
    if (it != children_.end()) children_.erase(it);
}

void CKelVariant::ClearChildren()
{
    children_.clear();
}

void CKelVariant::CopyValue(const VARIANT& source)
{
    if (source.vt == VT_I8 || source.vt == VT_UI8) {
        VariantClear(this);
        vt = source.vt;
        llVal = source.llVal;
        return;
    }
    VariantCopy(this, const_cast<VARIANT*>(&source));
}

void CKelVariant::CopyFrom(const CKelVariant& other)
{
    if (&other == this) return;
    children_.clear();
    CopyValue(other);
    for (const auto& [name, child] : other.children_) {
        auto copy = std::make_unique<CKelVariant>();
        copy->CopyFrom(*child);
        children_.emplace(name, std::move(copy));
    }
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
        buffer_ = Narrow(bstrVal);
        break;
    default: {
        // Kinds the system cannot turn into text (errors, interfaces) read as "":
        // a failed conversion must not unwind into the host.
        VARIANT text;
        VariantInit(&text);
        if (SUCCEEDED(VariantChangeType(&text, this, 0, VT_BSTR)))
            buffer_ = Narrow(text.bstrVal);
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
        VariantClear(this);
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
    VariantClear(this);
    vt = VT_BSTR;
    bstrVal = nullptr;
    if (!text) return;
    // Half a character at the end is not text: left out, not turned into "?".
    const int length = static_cast<int>(KelWholeCharacters(text).size());
    const int wide = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    BSTR value = SysAllocStringLen(nullptr, static_cast<UINT>(wide));
    if (!value) {
        vt = VT_ERROR;
        scode = E_OUTOFMEMORY;
        return;
    }
    MultiByteToWideChar(CP_ACP, 0, text, length, value, wide);
    bstrVal = value;
}

void CKelVariant::SetInt64(LONGLONG value)
{
    VariantClear(this);
    vt = VT_I8;
    llVal = value;
}

void CKelVariant::Clear()
{
    VariantClear(this);
}
