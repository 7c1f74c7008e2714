#pragma once
// A set of a model's objects by address, for what is asked of every object at every paint ("is it
// selected?") and changed for tens of thousands at once (select all, a rubber band around
// everything): one flat table probed in place, nothing allocated per object, emptied in one pass.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class Shape;

class ObjectSet {
public:
    ObjectSet() = default;
    ObjectSet(std::initializer_list<const Shape*> objects) {
        for (const Shape* s : objects)
            Insert(s);
    }

    bool Contains(const Shape* s) const {
        if (count == 0 || !s)
            return false;
        for (std::size_t i = Home(s);; i = (i + 1) & mask) {
            const Shape* at = slots[i];
            if (at == s)
                return true;
            if (!at)
                return false;
        }
    }

    // True when `s` was not in the set before.
    bool Insert(const Shape* s) {
        if (!s)
            return false;
        if ((used + 1) * 4 > slots.size() * 3)
            Grow();
        std::size_t grave = kNone;
        std::size_t i = Home(s);
        for (;; i = (i + 1) & mask) {
            const Shape* at = slots[i];
            if (at == s)
                return false;
            if (!at)
                break;
            if (at == Tombstone() && grave == kNone)
                grave = i;
        }
        if (grave != kNone) {
            i = grave;  // a slot left by an erased object is reused, not counted again
        } else {
            ++used;
        }
        slots[i] = s;
        ++count;
        return true;
    }

    // True when `s` was in the set.
    bool Erase(const Shape* s) {
        if (count == 0 || !s)
            return false;
        for (std::size_t i = Home(s);; i = (i + 1) & mask) {
            const Shape* at = slots[i];
            if (at == s) {
                slots[i] = Tombstone();
                --count;
                if (count == 0)
                    Clear();
                return true;
            }
            if (!at)
                return false;
        }
    }

    void Clear() {
        if (used > 0)
            std::fill(slots.begin(), slots.end(), nullptr);
        count = used = 0;
    }

    // Asks for the slot where `s` is looked for, ahead of an Insert or a Contains.
    void Prefetch(const Shape* s) const {
        if (!slots.empty())
            __builtin_prefetch(slots.data() + Home(s));
    }

    std::size_t Size() const { return count; }
    bool Empty() const { return count == 0; }

private:
    static constexpr std::size_t kNone = ~std::size_t(0);
    static const Shape* Tombstone() { return reinterpret_cast<const Shape*>(std::uintptr_t(1)); }

    std::size_t Home(const Shape* s) const {
        // Fibonacci hashing of the address: its low bits are alignment, its high bits alike.
        const std::uint64_t h =
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(s)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> shift);
    }

    void Grow() {
        std::vector<const Shape*> old;
        old.swap(slots);
        std::size_t size = 16;
        int bits = 4;
        while (size * 3 < (count + 1) * 8) {  // at most 3/8 full after growing
            size *= 2;
            ++bits;
        }
        slots.assign(size, nullptr);
        mask = size - 1;
        shift = 64 - bits;
        count = used = 0;
        for (const Shape* s : old)
            if (s && s != Tombstone())
                Insert(s);
    }

    std::vector<const Shape*> slots;
    std::size_t mask = 0;
    int shift = 64;
    std::size_t count = 0;  // objects in the set
    std::size_t used = 0;   // slots holding an object or left by one
};
