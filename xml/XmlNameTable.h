#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

// Case-sensitive name -> value table of the registries, which take tens of
// thousands of names per load and never remove one. Entries sit in insertion
// order in one array; names are copied into blocks of the table that never
// move. Lookup goes through a flat slot array (linear probing) holding each
// entry's hash and index, so an insert costs one probe run and no heap block
// of its own.
template <class V>
class XmlNameTable {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    XmlNameTable() = default;
    XmlNameTable(const XmlNameTable&) = delete;
    XmlNameTable& operator=(const XmlNameTable&) = delete;

    std::size_t Size() const { return entries_.size(); }

    // Room for extra more names without regrowing on the way (at least double
    // the entries' room when it grows, so many small reservations stay cheap).
    void Reserve(std::size_t extra)
    {
        const std::size_t wanted = entries_.size() + extra;
        if (wanted > entries_.capacity()) entries_.reserve(std::max(wanted, entries_.capacity() * 2));
        std::size_t capacity = slots_.empty() ? kFirstCapacity : slots_.size();
        while (wanted * 4 > capacity * 3) capacity *= 2;
        if (capacity != slots_.size()) Rehash(capacity);
    }

    // The entry index of name, npos when absent.
    std::size_t IndexOf(std::string_view name) const
    {
        if (slots_.empty()) return npos;
        const std::uint32_t hash = Hash(name);
        for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
            const Slot slot = slots_[i];
            if (slot.index == kEmpty) return npos;
            if (slot.hash == hash && entries_[slot.index].name == name) return slot.index;
        }
    }

    // Value pointers stay valid until the next Emplace.
    V* Find(std::string_view name)
    {
        const std::size_t index = IndexOf(name);
        return index == npos ? nullptr : &entries_[index].value;
    }
    const V* Find(std::string_view name) const
    {
        const std::size_t index = IndexOf(name);
        return index == npos ? nullptr : &entries_[index].value;
    }

    // The value stored under name, appended value-initialised when absent;
    // second tells whether it was appended.
    std::pair<V*, bool> Emplace(std::string_view name)
    {
        const std::size_t size = entries_.size();
        if ((size + 1) * 4 > slots_.size() * 3) Rehash(slots_.empty() ? kFirstCapacity : slots_.size() * 2);
        const std::uint32_t hash = Hash(name);
        std::size_t i = hash & Mask();
        for (;; i = (i + 1) & Mask()) {
            const Slot slot = slots_[i];
            if (slot.index == kEmpty) break;
            if (slot.hash == hash && entries_[slot.index].name == name) return {&entries_[slot.index].value, false};
        }
        slots_[i] = {hash, static_cast<std::uint32_t>(size)};
        entries_.push_back({Keep(name), V()});
        return {&entries_.back().value, true};
    }

    std::string_view NameAt(std::size_t index) const { return entries_[index].name; }
    // Entries in insertion order; each has a name and a value.
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const V& ValueAt(std::size_t index) const { return entries_[index].value; }

    // A zero-terminated copy of text that lives as long as the table.
    std::string_view Keep(std::string_view text)
    {
        const std::size_t need = text.size() + 1;
        if (need > left_) {
            const std::size_t size = std::max(need, kBlockSize);
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
            free_ = blocks_.back().get();
            left_ = size;
        }
        char* copy = free_;
        free_ += need;
        left_ -= need;
        if (!text.empty()) std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        return {copy, text.size()};
    }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    static constexpr std::size_t kFirstCapacity = 64;
    static constexpr std::size_t kBlockSize = 64 * 1024;

    struct Slot {
        std::uint32_t hash;
        std::uint32_t index;
    };
    struct Entry {
        std::string_view name;
        V value;
    };

    // FNV-1a (names are short, a bytewise hash is cheap enough), then mixed:
    // the slot index takes the low bits, which the multiplications alone leave
    // poorly mixed.
    static std::uint32_t Hash(std::string_view name)
    {
        std::uint32_t hash = 2166136261u;
        for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        hash ^= hash >> 16;
        hash *= 0x7FEB352Du;
        return hash ^ (hash >> 15);
    }

    std::size_t Mask() const { return slots_.size() - 1; }

    void Rehash(std::size_t capacity)
    {
        std::vector<Slot> old(capacity, Slot{0, kEmpty});
        old.swap(slots_);
        for (const Slot slot : old) {
            if (slot.index == kEmpty) continue;
            std::size_t i = slot.hash & Mask();
            while (slots_[i].index != kEmpty) i = (i + 1) & Mask();
            slots_[i] = slot;
        }
    }

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    std::size_t left_ = 0;
    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
};
