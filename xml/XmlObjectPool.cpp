#include "xml/XmlObjectPool.h"

#include "xml/XmlBackgroundWork.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr std::size_t kGrain = 8;
constexpr std::size_t kLargest = 2048;
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kChunkSize = 256 * 1024;
// At most 32 MB prepared ahead: an estimate that overshoots costs no more.
constexpr std::size_t kMostWarmedChunks = 128;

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

// Prepares a number of chunks, one after the other, on a pool thread. The
// pool takes them without a lock: a wake-up between threads is a round trip
// to the Windows layer's server, dearer than the faults it would spare.
class ChunkWarmer {
public:
    explicit ChunkWarmer(std::size_t count) : chunks_(count), worker_([this] { Run(); }) {}
    ~ChunkWarmer()
    {
        stopping_ = true;
        worker_.Wait();
        for (std::size_t i = taken_; i < ready_; ++i) std::free(chunks_[i]);
    }
    ChunkWarmer(const ChunkWarmer&) = delete;
    ChunkWarmer& operator=(const ChunkWarmer&) = delete;

    // False when no thread can take the work.
    bool Start() { return worker_.Start(); }

    // A prepared chunk (the taker frees it), or null when none is ready.
    void* Take() { return taken_ < ready_.load(std::memory_order_acquire) ? chunks_[taken_++] : nullptr; }

private:
    static constexpr std::size_t kPage = 4096;

    void Run()
    {
        for (std::size_t i = 0; i < chunks_.size() && !stopping_; ++i) {
            auto* chunk = static_cast<char*>(std::malloc(kChunkSize));
            if (!chunk) return;  // out of memory: the pool allocates its own
            for (std::size_t at = 0; at < kChunkSize; at += kPage) static_cast<volatile char*>(chunk)[at] = 0;
            chunks_[i] = chunk;
            ready_.store(i + 1, std::memory_order_release);
        }
    }

    std::vector<void*> chunks_;
    std::atomic<std::size_t> ready_{0};
    std::size_t taken_ = 0;  // the pool's thread only
    std::atomic<bool> stopping_{false};
    XmlBackgroundWork worker_;  // last: its run ends before the rest goes
};

std::unique_ptr<ChunkWarmer> g_warmer;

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
            void* memory = g_warmer ? g_warmer->Take() : nullptr;
            auto* chunk = static_cast<Chunk*>(memory ? memory : std::malloc(kChunkSize));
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

void XmlObjectPool::StartWarming(std::size_t bytes)
{
    if (g_warmer) return;
    // Without memory or a thread for it the pool allocates as it goes.
    try {
        auto warmer = std::make_unique<ChunkWarmer>(std::min(bytes / kChunkSize + 1, kMostWarmedChunks));
        if (warmer->Start()) g_warmer = std::move(warmer);
    } catch (const std::bad_alloc&) {
    }
}

void XmlObjectPool::StopWarming() { g_warmer.reset(); }
