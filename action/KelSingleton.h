#pragma once
// Process-wide instances of the module's systems.
//
// CKelSingleton<T>: a static object of the module, built at load and destroyed at
// unload.
// CKelSingletonEx<T>: created on first use; Adopt() hands the slot to an instance
// another module created (the borrowed flag then keeps this module from ever
// deleting it). Each module has its own pair of statics per type.

template <class T>
class CKelSingleton {
public:
    static T& Instance()
    {
        static T instance;
        return instance;
    }
};

template <class T>
class CKelSingletonEx {
public:
    static T* Instance()
    {
        if (!instance_) {
            instance_ = new T();
            borrowed_ = 0;
        }
        return instance_;
    }

    // The current instance without creating one.
    static T* Peek() { return instance_; }
    static bool IsBorrowed() { return borrowed_ != 0; }

    static void Adopt(T* other)
    {
        if (other == instance_) return;
        if (instance_ && !borrowed_) delete instance_;
        instance_ = other;
        borrowed_ = 1;
    }

    static void Release()
    {
        T* instance = instance_;
        const bool borrowed = borrowed_ != 0;
        instance_ = nullptr;
        borrowed_ = 0;
        if (instance && !borrowed) delete instance;
    }

private:
    static inline T* instance_ = nullptr;
    static inline int borrowed_ = 0;
};
