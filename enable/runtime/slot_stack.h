#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "enable/values/variant.h"

namespace enable {

// The local variables of the frames of a run, in blocks that never move: a ByRef argument is a
// reference to a caller's slot, so a slot keeps its address while its frame lives. Frames take
// and give back slots in stack order.
class SlotStack {
public:
    struct Mark {
        std::size_t block = 0;
        std::size_t used = 0;
    };

    // count Empty slots, contiguous, until the stack is cut back to the mark taken before.
    // Inline for the common case, a frame that fits the block in use.
    [[gnu::always_inline]] Variant* Allocate(std::size_t count, Mark& before) {
        before = {m_block, m_used};
        if (!m_blocks.empty() && m_used + count <= m_blocks[m_block].size) {
            Variant* slots = m_blocks[m_block].slots.get() + m_used;
            m_used += count;
            return slots;
        }
        return AllocateInNextBlock(count);
    }

    // Gives back the slots taken since the mark; the caller has emptied them.
    void Release(const Mark& mark) {
        m_block = mark.block;
        m_used = mark.used;
    }

private:
    Variant* AllocateInNextBlock(std::size_t count) {
        const std::size_t next = m_blocks.empty() ? 0 : m_block + 1;
        if (next == m_blocks.size() || m_blocks[next].size < count) {
            const std::size_t size = std::max(count, kBlockSlots);
            m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(next),
                            Block{std::make_unique<Variant[]>(size), size});
        }
        m_block = next;
        m_used = count;
        return m_blocks[m_block].slots.get();
    }

    static constexpr std::size_t kBlockSlots = 4096;
    struct Block {
        std::unique_ptr<Variant[]> slots;
        std::size_t size;
    };
    std::vector<Block> m_blocks;
    std::size_t m_block = 0;
    std::size_t m_used = 0;
};

}  // namespace enable
