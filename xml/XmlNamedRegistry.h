#pragma once
#include "action/KelPtr.h"
#include "xml/XmlNameTable.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Name -> shared object map of the image, sound and menu registries. An entry
// replaced by a later definition is retired, not freed: the script, built menus
// and tree links may still hold plain pointers to it, so it lives as long as the
// registry does.
template <class T>
class XmlNamedRegistry {
public:
    void Put(std::string_view name, const CKelPtr<T>& item)
    {
        auto [slot, added] = items_.Emplace(name);
        if (!added && slot->Get() != item.Get()) retired_.push_back(*slot);
        *slot = item;
    }

    CKelPtr<T> Find(std::string_view name) const
    {
        const CKelPtr<T>* slot = items_.Find(name);
        return slot ? *slot : CKelPtr<T>();
    }

    T* FindRaw(std::string_view name) const
    {
        const CKelPtr<T>* slot = items_.Find(name);
        return slot ? slot->Get() : nullptr;
    }

    std::size_t Count() const { return items_.Size(); }
    void Reserve(std::size_t extra) { items_.Reserve(extra); }

    // For items that know their name and path (images, sounds): registers the
    // item under its name; 0 for null or a nameless item.
    int AddNamed(const CKelPtr<T>& item)
    {
        if (!item || item->GetName().empty()) return 0;
        Put(item->GetName(), item);
        return 1;
    }

    // The registered item's full path; an unknown name is taken as a path.
    std::string FindFile(const char* name) const
    {
        if (!name) return {};
        const T* item = FindRaw(name);
        return item ? item->GetFullPath() : std::string(name);
    }

private:
    XmlNameTable<CKelPtr<T>> items_;
    std::vector<CKelPtr<T>> retired_;
};
