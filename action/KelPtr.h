#pragma once
// CKelPtr<T>: a shared owning pointer with a plain (unlocked) use counter and an
// owning flag. The counter is freed only after the object is deleted, so code
// running inside the object's destructor may still meet copies of the pointer
// (the resource caches rely on that to remove their own entries).

#include <concepts>

// A class may hand out the use counters of its objects itself (a pooled class
// takes them from its pool instead of one heap block each). Both ends are the
// same class: a counter is only ever shared between CKelPtr<T> of one T.
template <class T>
concept KelCountsItsObjects = requires(int* counter) {
    { T::NewUseCounter() } -> std::same_as<int*>;
    T::FreeUseCounter(counter);
};

// GCC 12 reports use-after-free for counters that other copies still hold
// (it cannot see the count), so the check is off for this class only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"

template <class T>
class CKelPtr {
public:
    CKelPtr() = default;
    explicit CKelPtr(T* p) { Reset(p); }
    CKelPtr(const CKelPtr& other) { Share(other); }
    CKelPtr& operator=(const CKelPtr& other)
    {
        if (this != &other) {
            Release();
            Share(other);
        }
        return *this;
    }
    virtual ~CKelPtr() { Release(); }

    // Drops the current reference and takes p with a fresh counter of 1; the
    // owning flag stays as it was.
    void Reset(T* p = nullptr)
    {
        Release();
        if (p) {
            object_ = p;
            counter_ = NewCounter();
        }
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    int UseCount() const { return counter_ ? *counter_ : 0; }

    bool IsOwning() const { return owning_ != 0; }
    void SetOwning(bool owning) { owning_ = owning ? 1 : 0; }

    // Lowers the shared count without releasing this copy: a cache keeps its own
    // copy uncounted so that the object dies with its last real user.
    void Unpin()
    {
        if (counter_) --*counter_;
    }

    // Lets go of this copy without touching the shared count: for a copy that
    // Unpin made uncounted.
    void Forget()
    {
        object_ = nullptr;
        counter_ = nullptr;
    }

    void Release()
    {
        if (!counter_) {
            object_ = nullptr;
            return;
        }
        if (--*counter_ > 0) {
            object_ = nullptr;
            counter_ = nullptr;
            return;
        }
        T* object = object_;
        int* counter = counter_;
        object_ = nullptr;
        counter_ = nullptr;
        if (owning_ && object) delete object;
        FreeCounter(counter);
    }

private:
    // T must be complete at both ends, or the two could choose differently.
    static int* NewCounter()
    {
        static_assert(sizeof(T) > 0);
        if constexpr (KelCountsItsObjects<T>) {
            return T::NewUseCounter();
        } else {
            return new int(1);
        }
    }
    static void FreeCounter(int* counter)
    {
        static_assert(sizeof(T) > 0);
        if constexpr (KelCountsItsObjects<T>) {
            T::FreeUseCounter(counter);
        } else {
            delete counter;
        }
    }

    void Share(const CKelPtr& other)
    {
        object_ = other.object_;
        counter_ = other.counter_;
        owning_ = other.owning_;
        if (counter_) ++*counter_;
    }

    T* object_ = nullptr;
    int* counter_ = nullptr;
    int owning_ = 1;
};

#pragma GCC diagnostic pop
