#include "xml/XmlObjectPool.h"

#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kGrain = 8;
constexpr std::size_t kLargest = 2048;
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kChunkSize = 256 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Chunk {
    Chunk* next;
};

// Plain data without a destructor: objects freed during static destruction
// still find it intact.
struct PoolState {
    FreeBlock* freeLists[kClasses];
    Chunk* chunks;
    char* bump;
    char* end;
    std::size_t live;
};

PoolState g_pool;

constexpr std::size_t HeaderSize()
{
    return (sizeof(Chunk) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
}

std::size_t ClassOf(std::size_t size)
{
    return (size + kGrain - 1) / kGrain - 1;
}

void ReleaseChunks()
{
    for (Chunk* chunk = g_pool.chunks; chunk;) {
        Chunk* next = chunk->next;
        std::free(chunk);
        chunk = next;
    }
    g_pool = PoolState{};
}

} // namespace

void* XmlObjectPool::Allocate(std::size_t size)
{
    if (size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t index = ClassOf(size);
    void* block = g_pool.freeLists[index];
    if (block) {
        g_pool.freeLists[index] = g_pool.freeLists[index]->next;
    } else {
        // Blocks keep the alignment of the chunk: sizes round up to kGrain, and
        // kGrain covers the pooled classes' alignment (pointers, ints).
        const std::size_t rounded = (index + 1) * kGrain;
        if (static_cast<std::size_t>(g_pool.end - g_pool.bump) < rounded) {
            auto* chunk = static_cast<Chunk*>(std::malloc(kChunkSize));
            if (!chunk) throw std::bad_alloc();
            chunk->next = g_pool.chunks;
            g_pool.chunks = chunk;
            g_pool.bump = reinterpret_cast<char*>(chunk) + HeaderSize();
            g_pool.end = reinterpret_cast<char*>(chunk) + kChunkSize;
        }
        block = g_pool.bump;
        g_pool.bump += rounded;
    }
    ++g_pool.live;
    return block;
}

void XmlObjectPool::Free(void* block, std::size_t size) noexcept
{
    if (!block) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t index = ClassOf(size);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = g_pool.freeLists[index];
    g_pool.freeLists[index] = freed;
    if (--g_pool.live == 0) ReleaseChunks();
}
