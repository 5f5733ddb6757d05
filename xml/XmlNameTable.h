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

    // Room for extra more names without regrowing on the way. A table that
    // grows past an earlier reservation is likely to be asked again (a load
    // reserves per file), so it makes room for half as much again: fewer
    // regrowths, each of which rewrites every entry and slot into fresh memory.
    void Reserve(std::size_t extra)
    {
        std::size_t wanted = entries_.size() + extra;
        if (wanted <= entries_.capacity() && wanted * 4 <= slots_.size() * 3) return;
        if (!entries_.empty()) wanted += wanted / 2;
        if (wanted > entries_.capacity()) entries_.reserve(wanted);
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
            if (slot.hash == key.hash && entries_[slot.index].name == key.name) return slot.index;
        }
    }

    // Value pointers stay valid until the next Emplace.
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
            if (slot.hash == key.hash && entries_[slot.index].name == key.name) {
                return {&entries_[slot.index].value, false};
            }
        }
        slots_[i] = {key.hash, static_cast<std::uint32_t>(size)};
        entries_.push_back({Keep(key.name), V()});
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
        char* copy = Room(text.size() + 1);
        if (!text.empty()) std::memcpy(copy, text.data(), text.size());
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
    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
};
