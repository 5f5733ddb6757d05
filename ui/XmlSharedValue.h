#pragma once
#include "xml/XmlNameTable.h"

#include <cstddef>
#include <cstring>
#include <deque>
#include <string_view>
#include <type_traits>

// One copy of each distinct value of a plain type for the whole process:
// thousands of window definitions hold the same colour set or font, and a
// pointer to a shared copy keeps each of them small. Copies are never freed
// (a window may read its definition until the very end), so the store grows
// only by values not seen before; loading the same definitions again adds
// nothing. For the UI thread only.
template <class T>
class XmlSharedValue {
    static_assert(std::is_trivially_copyable_v<T>, "values are compared and hashed as bytes");

public:
    // The shared copy equal (byte for byte) to value.
    static const T* Keep(const T& value)
    {
        Store& store = Instance();
        // Neighbouring definitions mostly repeat the value just kept.
        if (store.last && std::memcmp(store.last, &value, sizeof(T)) == 0) return store.last;
        const std::string_view bytes(reinterpret_cast<const char*>(&value), sizeof(T));
        auto [index, added] = store.places.Emplace(bytes);
        if (added) {
            *index = store.values.size();
            store.values.push_back(value);
        }
        store.last = &store.values[*index];
        return store.last;
    }

private:
    struct Store {
        XmlNameTable<std::size_t> places;
        // A deque: kept values never move.
        std::deque<T> values;
        const T* last = nullptr;
    };

    static Store& Instance()
    {
        // Never destroyed: windows released during static destruction still
        // read their colours and fonts.
        static Store* store = new Store();
        return *store;
    }
};
