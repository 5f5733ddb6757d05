#pragma once
#include <cstddef>

// Memory for descriptors, their loaders and their properties. A window
// definition file makes three such objects per CONTAINER or CONTROL, tens of
// thousands in one load, and the process heap is slow at that (markedly so
// under the Windows layer we test on); the pool carves them out of large
// chunks, reuses freed blocks of the same size, and gives the chunks back when
// its last object is freed. UI thread only, like the objects themselves.
class XmlDescriptorPool {
public:
    static void* Allocate(std::size_t size);
    // size as given to Allocate (sized delete of the object's own class).
    static void Free(void* block, std::size_t size) noexcept;
};

// Base of the pooled classes: their objects, and those of every class derived
// from them, come from the pool.
class XmlPooled {
public:
    static void* operator new(std::size_t size) { return XmlDescriptorPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { XmlDescriptorPool::Free(block, size); }
};
