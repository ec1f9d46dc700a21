// The load state's tables by text key: open addressing in one array, so that a load of many
// objects allocates no node per entry and its end empties each table at once. The keys come
// from DlgLoad_TextKey, whose bits are mixed, so their low bits place an entry. A slot is a
// key and a value, no more, so that a table of many objects stays small: key 0 marks a free
// slot and is stored as 1 (the tables' keys are hints, checked before use, so one more text
// sharing a key changes no answer).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

template <typename Value>
class DlgKeyTable {
public:
    // The key's value, null when it has none.
    const Value *Find(std::uint64_t key) const
    {
        if (m_slots.empty())
            return nullptr;
        const Slot &slot = m_slots[Index(Stored(key))];
        return slot.key ? &slot.value : nullptr;
    }
    // A key's first value is kept.
    void Insert(std::uint64_t key, const Value &value) { Add(key, value, false); }
    // The key's value, added or replaced.
    void Set(std::uint64_t key, const Value &value) { Add(key, value, true); }
    // The array is kept for the next load: growing it again would touch new memory.
    void Clear()
    {
        std::fill(m_slots.begin(), m_slots.end(), Slot{});
        m_count = 0;
    }

private:
    struct Slot {
        std::uint64_t key = 0;  // 0: free
        Value value{};
    };

    static std::uint64_t Stored(std::uint64_t key) { return key ? key : 1; }

    static constexpr std::size_t kFirstSize = 16;  // a power of two

    // The key's slot, or the free one where it goes.
    std::size_t Index(std::uint64_t key) const
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t index = key & mask;
        while (m_slots[index].key && m_slots[index].key != key)
            index = (index + 1) & mask;
        return index;
    }

    void Add(std::uint64_t key, const Value &value, bool replace)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            Grow();
        key = Stored(key);
        Slot &slot = m_slots[Index(key)];
        if (slot.key && !replace)
            return;
        m_count += slot.key ? 0 : 1;
        slot = Slot{key, value};
    }

    // At most half full, so that a search ends soon at a free slot.
    void Grow()
    {
        std::vector<Slot> old(m_slots.empty() ? kFirstSize : m_slots.size() * 2);
        old.swap(m_slots);
        for (const Slot &slot : old) {
            if (slot.key)
                m_slots[Index(slot.key)] = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};
