#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Distinct names numbered 0, 1, 2 ... in order of addition, found by exact
// (case-sensitive) name through an open-addressing table. The names lie back to
// back in one pool and a slot holds only a hash and a number, so adding a name
// costs no allocation of its own and growing never touches a name. Names are
// never removed.
class XmlNameIndex {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    static std::uint32_t Hash(std::string_view name)
    {
        std::uint32_t hash = 2166136261u;
        for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        // The slot is taken from the low bits, which the multiplications alone
        // leave poorly mixed.
        hash ^= hash >> 16;
        hash *= 0x7FEB352Du;
        hash ^= hash >> 15;
        return hash;
    }

    // The number of name, or kNone; hash is Hash(name).
    std::uint32_t Find(std::string_view name, std::uint32_t hash) const
    {
        if (slots_.empty()) return kNone;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask; slots_[i].number != kNone; i = (i + 1) & mask) {
            if (slots_[i].hash == hash && NameAt(slots_[i].number) == name) return slots_[i].number;
        }
        return kNone;
    }
    std::uint32_t Find(std::string_view name) const { return Find(name, Hash(name)); }

    // Numbers a name that Find did not find; returns its number.
    std::uint32_t Add(std::string_view name, std::uint32_t hash)
    {
        // At most half full: probe runs stay short.
        if ((Count() + 1) * 2 > slots_.size()) Grow();
        const auto number = static_cast<std::uint32_t>(Count());
        pool_ += name;
        ends_.push_back(static_cast<std::uint32_t>(pool_.size()));
        Place(hash, number);
        return number;
    }

    std::string_view NameAt(std::uint32_t number) const
    {
        const std::uint32_t start = number == 0 ? 0 : ends_[number - 1];
        return std::string_view(pool_).substr(start, ends_[number] - start);
    }

    std::size_t Count() const { return ends_.size(); }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t number = kNone;
    };

    void Place(std::uint32_t hash, std::uint32_t number)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        while (slots_[i].number != kNone) i = (i + 1) & mask;
        slots_[i] = Slot{hash, number};
    }

    void Grow()
    {
        std::vector<Slot> old(slots_.empty() ? 128 : slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.number != kNone) Place(slot.hash, slot.number);
        }
    }

    std::string pool_;
    std::vector<std::uint32_t> ends_;
    std::vector<Slot> slots_;
};
