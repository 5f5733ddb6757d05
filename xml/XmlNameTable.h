#pragma once
#include "action/KelString.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

// Case-sensitive name -> value table of the registries, which take tens of
// thousands of names per load and never remove one. Entries sit in insertion
// order in blocks that never move (growing copies none and touches no memory
// beyond the entries made); names are copied into blocks of the table too.
// Lookup goes through a flat slot array (linear probing) holding each entry's
// hash and index, so an insert costs one probe run and no heap block of its
// own.
template <class V>
class XmlNameTable {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    XmlNameTable() = default;
    XmlNameTable(const XmlNameTable&) = delete;
    XmlNameTable& operator=(const XmlNameTable&) = delete;

    std::size_t Size() const { return entries_.size(); }

    // Room for extra more names without regrowing on the way. A table that
    // grows past an earlier reservation is likely to be asked again (a load
    // reserves per file), so it makes room for half as much again: fewer
    // regrowths, each of which rewrites every entry and slot into fresh memory.
    void Reserve(std::size_t extra)
    {
        std::size_t wanted = entries_.size() + extra;
        if (wanted * 4 <= slots_.size() * 3) return;
        if (!entries_.empty()) wanted += wanted / 2;
        entries_.Reserve(wanted);
        std::size_t capacity = slots_.empty() ? kFirstCapacity : slots_.size();
        while (wanted * 4 > capacity * 3) capacity *= 2;
        if (capacity != slots_.size()) Rehash(capacity);
    }

    // A name with its hash, made ahead of its insert or lookup.
    struct Key {
        std::string_view name;
        std::uint32_t hash;
    };
    // Measures and hashes name in one pass.
    static Key MakeKey(const char* name)
    {
        std::uint32_t hash = kHashBasis;
        const char* end = name;
        for (; *end; ++end) hash = HashStep(hash, *end);
        return {{name, static_cast<std::size_t>(end - name)}, Mix(hash)};
    }
    static Key MakeKey(std::string_view name) { return {name, Hash(name)}; }

    // Starts fetching the slot an insert or lookup of key probes first: on a
    // large table that is a cache miss, and several of them started together
    // cost about one. The fetch is a load whose value goes unused (the 32-bit
    // target has no prefetch instruction); out-of-order execution carries on
    // past it.
    void Fetch(const Key& key) const
    {
        if (slots_.empty()) return;
        static_cast<void>(*static_cast<const volatile std::uint32_t*>(&slots_[key.hash & Mask()].hash));
    }

    // The entry index of name, npos when absent.
    std::size_t IndexOf(std::string_view name) const { return IndexOf(MakeKey(name)); }
    std::size_t IndexOf(const char* name) const { return IndexOf(MakeKey(name)); }
    std::size_t IndexOf(const Key& key) const
    {
        if (slots_.empty()) return npos;
        for (std::size_t i = key.hash & Mask();; i = (i + 1) & Mask()) {
            const Slot slot = slots_[i];
            if (slot.index == kEmpty) return npos;
            if (slot.hash == key.hash && KelSameName(entries_[slot.index].name, key.name)) return slot.index;
        }
    }

    // Entries never move: value pointers stay valid as long as the table.
    V* Find(std::string_view name) { return ValueOrNull(IndexOf(name)); }
    V* Find(const char* name) { return ValueOrNull(IndexOf(name)); }
    const V* Find(std::string_view name) const { return ValueOrNull(IndexOf(name)); }
    const V* Find(const char* name) const { return ValueOrNull(IndexOf(name)); }

    // The value stored under name, appended value-initialised when absent;
    // second tells whether it was appended.
    std::pair<V*, bool> Emplace(std::string_view name) { return Emplace(MakeKey(name)); }
    std::pair<V*, bool> Emplace(const char* name) { return Emplace(MakeKey(name)); }
    std::pair<V*, bool> Emplace(const Key& key)
    {
        const std::size_t size = entries_.size();
        if ((size + 1) * 4 > slots_.size() * 3) Rehash(slots_.empty() ? kFirstCapacity : slots_.size() * 2);
        std::size_t i = key.hash & Mask();
        for (;; i = (i + 1) & Mask()) {
            const Slot slot = slots_[i];
            if (slot.index == kEmpty) break;
            if (slot.hash == key.hash && KelSameName(entries_[slot.index].name, key.name)) {
                return {&entries_[slot.index].value, false};
            }
        }
        Entry& entry = entries_.Append({Keep(key.name), V()});
        slots_[i] = {key.hash, static_cast<std::uint32_t>(size)};
        return {&entry.value, true};
    }

    std::string_view NameAt(std::size_t index) const { return entries_[index].name; }
    bool IsNameAt(std::size_t index, std::string_view name) const { return KelSameName(entries_[index].name, name); }
    // Entries in insertion order; each has a name and a value.
    auto begin() const { return entries_.Begin(); }
    auto end() const { return entries_.End(); }
    const V& ValueAt(std::size_t index) const { return entries_[index].value; }

    // A zero-terminated copy of text that lives as long as the table.
    std::string_view Keep(std::string_view text)
    {
        char* copy = Room(text.size() + 1);
        CopyShort(copy, text.data(), text.size());
        copy[text.size()] = '\0';
        return {copy, text.size()};
    }
    // The same for a zero-terminated text, measured while it is copied.
    std::string_view Keep(const char* text)
    {
        char* const copy = free_;
        for (std::size_t i = 0; i < left_; ++i) {
            if ((copy[i] = text[i]) == '\0') {
                free_ += i + 1;
                left_ -= i + 1;
                return {copy, i};
            }
        }
        // Longer than the room left in the block.
        return Keep(std::string_view(text));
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
    // Entries in blocks of kBlockEntries, made as they are appended.
    class Entries {
    public:
        class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Entry;
            using difference_type = std::ptrdiff_t;
            using pointer = const Entry*;
            using reference = const Entry&;

            Iterator(const Entries* entries, std::size_t index) : entries_(entries), index_(index) {}
            const Entry& operator*() const { return (*entries_)[index_]; }
            const Entry* operator->() const { return &(*entries_)[index_]; }
            Iterator& operator++()
            {
                ++index_;
                return *this;
            }
            Iterator operator++(int)
            {
                Iterator before = *this;
                ++index_;
                return before;
            }
            bool operator==(const Iterator& other) const { return index_ == other.index_; }

        private:
            const Entries* entries_;
            std::size_t index_;
        };

        Entries() = default;
        Entries(const Entries&) = delete;
        Entries& operator=(const Entries&) = delete;
        ~Entries()
        {
            for (std::size_t i = size_; i-- > 0;) At(i)->~Entry();
        }

        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        Entry& operator[](std::size_t index) { return *At(index); }
        const Entry& operator[](std::size_t index) const { return *At(index); }
        Iterator Begin() const { return Iterator(this, 0); }
        Iterator End() const { return Iterator(this, size_); }

        void Reserve(std::size_t entries) { blocks_.reserve((entries + kBlockEntries - 1) / kBlockEntries); }
        Entry& Append(Entry&& entry)
        {
            if (size_ == blocks_.size() * kBlockEntries) {
                blocks_.push_back(std::make_unique_for_overwrite<Storage[]>(kBlockEntries));
            }
            Entry* const made = ::new (static_cast<void*>(&blocks_[size_ / kBlockEntries][size_ % kBlockEntries]))
                Entry(std::move(entry));
            ++size_;
            return *made;
        }

    private:
        static constexpr std::size_t kBlockEntries = 1024;
        struct Storage {
            alignas(Entry) unsigned char bytes[sizeof(Entry)];
        };
        Entry* At(std::size_t index) const
        {
            return std::launder(reinterpret_cast<Entry*>(&blocks_[index / kBlockEntries][index % kBlockEntries]));
        }

        std::vector<std::unique_ptr<Storage[]>> blocks_;
        std::size_t size_ = 0;
    };

    // FNV-1a (names are short, a bytewise hash is cheap enough), then mixed:
    // the slot index takes the low bits, which the multiplications alone leave
    // poorly mixed.
    static constexpr std::uint32_t kHashBasis = 2166136261u;
    static std::uint32_t HashStep(std::uint32_t hash, char c)
    {
        return (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    static std::uint32_t Mix(std::uint32_t hash)
    {
        hash ^= hash >> 16;
        hash *= 0x7FEB352Du;
        return hash ^ (hash >> 15);
    }
    static std::uint32_t Hash(std::string_view name)
    {
        std::uint32_t hash = kHashBasis;
        for (const char c : name) hash = HashStep(hash, c);
        return Mix(hash);
    }

    // Names are short and a load keeps tens of thousands: copied inline, four
    // bytes at a time. A copy of unknown size is a call into the C library
    // otherwise, which under the Windows layer we test on costs more than
    // the copy.
    static void CopyShort(char* to, const char* from, std::size_t size)
    {
        std::size_t i = 0;
        for (; size - i >= 4; i += 4) std::memcpy(to + i, from + i, 4);
        switch (size - i) {
        case 3:
            to[i + 2] = from[i + 2];
            [[fallthrough]];
        case 2:
            to[i + 1] = from[i + 1];
            [[fallthrough]];
        case 1:
            to[i] = from[i];
            break;
        default:
            break;
        }
    }

    V* ValueOrNull(std::size_t index) { return index == npos ? nullptr : &entries_[index].value; }
    const V* ValueOrNull(std::size_t index) const { return index == npos ? nullptr : &entries_[index].value; }

    // need bytes in the current block, or in a new one when it has less left.
    char* Room(std::size_t need)
    {
        if (need > left_) {
            const std::size_t size = std::max(need, kBlockSize);
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
            free_ = blocks_.back().get();
            left_ = size;
        }
        char* room = free_;
        free_ += need;
        left_ -= need;
        return room;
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
    Entries entries_;
    std::vector<Slot> slots_;
};
