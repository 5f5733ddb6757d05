#pragma once
#include "action/KelPtr.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// Name -> shared object map of the image, sound and menu registries. An entry
// replaced by a later definition is retired, not freed: the script, built menus
// and tree links may still hold plain pointers to it, so it lives as long as the
// registry does.
template <class T>
class XmlNamedRegistry {
public:
    void Put(const std::string& name, const CKelPtr<T>& item)
    {
        auto [it, inserted] = items_.try_emplace(name, item);
        if (inserted) return;
        if (it->second.Get() != item.Get()) retired_.push_back(it->second);
        it->second = item;
    }

    CKelPtr<T> Find(const std::string& name) const
    {
        auto it = items_.find(name);
        return it == items_.end() ? CKelPtr<T>() : it->second;
    }

    T* FindRaw(const std::string& name) const
    {
        auto it = items_.find(name);
        return it == items_.end() ? nullptr : it->second.Get();
    }

    std::size_t Count() const { return items_.size(); }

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
    std::unordered_map<std::string, CKelPtr<T>> items_;
    std::vector<CKelPtr<T>> retired_;
};
