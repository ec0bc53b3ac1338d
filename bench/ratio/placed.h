// Operands at a fixed offset from a page boundary.  Where a heap block
// starts depends on what was allocated before it, so a rebuild of the
// library could shift the data of both sides, and with it which accesses
// cross a cache line or alias another operand's address in the low bits:
// the ratios would move between builds for no change of either side.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <new>
#include <vector>

namespace eigenRatio {

constexpr size_t kPage = 4096;

// Operand `slot` of a case starts this far into its page.  The slots are
// apart in the low twelve bits (and in the cache sets they start in), so
// that the loads of one operand do not seem to the processor to depend on
// the stores to another.
constexpr size_t pageOffset(int slot)
{
    return size_t(slot) * (1024 + 64) % kPage;
}

// The slot of every case's output; inputs take 0, 1, ..
constexpr int kOutputSlot = 3;

// n elements starting pageOffset(slot) bytes into a page of their own.
template <class T> class Placed {
public:
    Placed(size_t n, int slot) : m_size(n)
    {
        const size_t offset = pageOffset(slot);
        const size_t bytes = (offset + n * sizeof(T) + kPage - 1) / kPage * kPage;
        m_block.reset(static_cast<unsigned char*>(std::aligned_alloc(kPage, std::max(bytes, kPage))));
        if (!m_block)
            throw std::bad_alloc();
        m_data = new (m_block.get() + offset) T[n]();
    }
    Placed(const std::vector<T>& values, int slot) : Placed(values.size(), slot)
    {
        std::copy(values.begin(), values.end(), m_data);
    }

    T* data() { return m_data; }
    const T* data() const { return m_data; }
    size_t size() const { return m_size; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }
    T& operator[](size_t i) { return m_data[i]; }

private:
    struct Free {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    std::unique_ptr<unsigned char, Free> m_block;
    T* m_data = nullptr;
    size_t m_size = 0;
};

// A case's inputs, input i in slot i; moving them keeps their addresses.
template <class T> class Operands {
public:
    Operands() = default;
    Operands(std::initializer_list<std::vector<T>> values)
    {
        int slot = 0;
        for (const std::vector<T>& v : values)
            m_placed.emplace_back(v, slot++);
    }
    Placed<T>& operator[](size_t i) { return m_placed[i]; }
    size_t size() const { return m_placed.size(); }

private:
    std::vector<Placed<T>> m_placed;
};

}  // namespace eigenRatio
