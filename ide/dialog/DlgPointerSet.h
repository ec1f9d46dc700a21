// A set of addresses in one array: open addressing with linear probing, so that adding an
// address allocates nothing of its own and a look-up touches a slot or a few. Removal moves
// the later entries of a run back into the hole, so no marker of a removed entry is left.
#pragma once

#include <cstdint>
#include <vector>

class DlgPointerSet {
public:
    bool Contains(const void *address) const
    {
        if (!address || m_slots.empty())
            return false;
        std::size_t at = Home(address);
        while (m_slots[at] && m_slots[at] != address)
            at = Next(at);
        return m_slots[at] == address;
    }

    // A null address, or one already in the set, is not added.
    void Insert(const void *address)
    {
        if (!address)
            return;
        if ((m_count + 1) * 2 > m_slots.size())
            Grow();
        std::size_t at = Home(address);
        for (; m_slots[at]; at = Next(at)) {
            if (m_slots[at] == address)
                return;
        }
        m_slots[at] = address;
        ++m_count;
    }

    void Erase(const void *address)
    {
        if (!address || m_slots.empty())
            return;
        std::size_t hole = Home(address);
        for (; m_slots[hole] != address; hole = Next(hole)) {
            if (!m_slots[hole])
                return;
        }
        // An entry of the run may fill the hole when the hole lies between its home and it.
        for (std::size_t at = Next(hole); m_slots[at]; at = Next(at)) {
            if (Distance(Home(m_slots[at]), at) >= Distance(hole, at)) {
                m_slots[hole] = m_slots[at];
                hole = at;
            }
        }
        m_slots[hole] = nullptr;
        --m_count;
    }

    std::size_t Size() const { return m_count; }

private:
    static constexpr std::size_t kFirstSize = 64;  // a power of two

    std::size_t Mask() const { return m_slots.size() - 1; }
    std::size_t Next(std::size_t at) const { return (at + 1) & Mask(); }
    std::size_t Distance(std::size_t from, std::size_t to) const { return (to - from) & Mask(); }

    // Addresses are aligned and close together: their bits are mixed before they place.
    std::size_t Home(const void *address) const
    {
        const auto bits = reinterpret_cast<std::uintptr_t>(address) * 0x9e3779b97f4a7c15ULL;
        return static_cast<std::size_t>(bits >> 32) & Mask();
    }

    void Place(const void *address)
    {
        std::size_t at = Home(address);
        while (m_slots[at])
            at = Next(at);
        m_slots[at] = address;
    }

    // At most half full, so that a search ends soon at a free slot.
    void Grow()
    {
        std::vector<const void *> old(m_slots.empty() ? kFirstSize : m_slots.size() * 2);
        old.swap(m_slots);
        for (const void *address : old) {
            if (address)
                Place(address);
        }
    }

    std::vector<const void *> m_slots;
    std::size_t m_count = 0;
};
