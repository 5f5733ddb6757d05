#pragma once
#include <cstddef>
#include <new>

// Memory for the many small objects a load makes: registry entries (images,
// sounds, menu nodes), window descriptors, their loaders, properties and
// commands. One load makes tens of thousands, and the process heap is slow at
// that (markedly so under the Windows layer we test on); the pool carves them
// out of large chunks, reuses freed blocks of the same size, and gives the
// chunks back when its last object is freed. UI thread only, like the objects
// themselves.
class XmlObjectPool {
public:
    static void* Allocate(std::size_t size);
    // size as given to Allocate (sized delete of the object's own class).
    static void Free(void* block, std::size_t size) noexcept;

    // For the span of a large load: a thread of the process's thread pool
    // prepares chunks for about bytes of objects (allocated, every page
    // written once) ahead of need, so that the walk does not stop for a page
    // fault at each new page of objects (about a microsecond each under the
    // Windows layer we test on, and a large load fills thousands). Stop waits
    // for that work to end and frees what it prepared and the pool did not
    // take; nothing happens without a Start.
    static void StartWarming(std::size_t bytes);
    static void StopWarming();
};

// The pool as a standard allocator, for the small lists of pooled objects (a
// descriptor's children and commands, a menu node's children): their arrays
// come from the pool too instead of one heap block each.
template <class T>
struct XmlPoolAllocator {
    using value_type = T;

    XmlPoolAllocator() = default;
    template <class U>
    XmlPoolAllocator(const XmlPoolAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t count) { return static_cast<T*>(XmlObjectPool::Allocate(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { XmlObjectPool::Free(block, count * sizeof(T)); }
    template <class U>
    bool operator==(const XmlPoolAllocator<U>&) const noexcept
    {
        return true;
    }
};

// Base of the pooled classes: their objects, and those of every class derived
// from them, come from the pool.
class XmlPooled {
public:
    static void* operator new(std::size_t size) { return XmlObjectPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { XmlObjectPool::Free(block, size); }

    // The use counters of CKelPtr to pooled objects come from the pool too:
    // a load shares tens of thousands of them.
    static int* NewUseCounter() { return ::new (XmlObjectPool::Allocate(sizeof(int))) int(1); }
    static void FreeUseCounter(int* counter) noexcept { XmlObjectPool::Free(counter, sizeof(int)); }
};
