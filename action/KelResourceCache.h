#pragma once
#include "action/KelLock.h"
#include "action/KelPtr.h"

#include <windows.h>

#include <string>
#include <unordered_map>

class CKelResourceCacheBase;

// Base of every cached object: the key it was stored under and the cache that
// holds it. The destructor takes the object's own entry out of its cache.
class CKelCachedObject {
public:
    CKelCachedObject() = default;
    virtual ~CKelCachedObject();
    CKelCachedObject(const CKelCachedObject&) = delete;
    CKelCachedObject& operator=(const CKelCachedObject&) = delete;

    const std::string& CacheKey() const { return key_; }

private:
    friend class CKelResourceCacheBase;

    std::string key_;
    CKelResourceCacheBase* cache_ = nullptr;
};

// The lock, the clearing flag and the removal path shared by the four caches.
class CKelResourceCacheBase {
public:
    CKelResourceCacheBase() = default;
    CKelResourceCacheBase(const CKelResourceCacheBase&) = delete;
    CKelResourceCacheBase& operator=(const CKelResourceCacheBase&) = delete;

    bool IsClearing() const { return clearing_; }

protected:
    ~CKelResourceCacheBase() = default;

    void Register(CKelCachedObject& object, const std::string& key)
    {
        object.key_ = key;
        object.cache_ = this;
    }
    static void Detach(CKelCachedObject& object) { object.cache_ = nullptr; }

    virtual void Erase(const std::string& key, const CKelCachedObject* object) = 0;

    mutable CKelCriticalSection lock_;
    bool clearing_ = false;

private:
    friend class CKelCachedObject;

    void Remove(const std::string& key, const CKelCachedObject* object)
    {
        CKelLockGuard guard(lock_);
        if (!clearing_) Erase(key, object);
    }
};

inline CKelCachedObject::~CKelCachedObject()
{
    if (cache_) cache_->Remove(key_, this);
}

// A process-wide map from a text key to a shared object. Unpinned objects are
// held by the map without being counted, so they die with their last user;
// pinned ones stay until the cache is cleared.
template <class T>
class CKelResourceCache : public CKelResourceCacheBase {
public:
    static constexpr size_t kBuckets = 30;

    CKelResourceCache() { map_.reserve(kBuckets); }
    virtual ~CKelResourceCache() { Clear(); }

    void Init()
    {
        CKelLockGuard guard(lock_);
        map_.reserve(kBuckets);
    }

    // Objects still referenced elsewhere are detached first, so their
    // destructors never reach back into the emptied map.
    void Clear()
    {
        CKelLockGuard guard(lock_);
        clearing_ = true;
        for (auto& [key, entry] : map_) {
            if (entry.object) Detach(*entry.object);
            if (!entry.pinned) entry.object.Forget();
        }
        Map doomed;
        doomed.swap(map_);
        doomed.clear();
        clearing_ = false;
    }

    // The object under key, created empty when absent (created is then true).
    CKelPtr<T> Get(const std::string& key, bool pin, bool* created = nullptr)
    {
        CKelLockGuard guard(lock_);
        if (created) *created = false;
        auto found = map_.find(key);
        if (found != map_.end()) {
            // A count below 1 means the last user is destroying the object right now.
            if (found->second.object.UseCount() > 0) return found->second.object;
            Drop(found);
        }

        CKelPtr<T> local(new T());
        Register(*local, key);
        Entry& entry = map_[key];
        entry.object = local;
        entry.pinned = pin;
        if (!pin) local.Unpin();
        if (created) *created = true;
        return local;
    }

    bool Contains(const std::string& key) const
    {
        CKelLockGuard guard(lock_);
        return map_.count(key) != 0;
    }

    size_t Size() const
    {
        CKelLockGuard guard(lock_);
        return map_.size();
    }

private:
    struct Entry {
        CKelPtr<T> object;
        bool pinned = false;
    };
    using Map = std::unordered_map<std::string, Entry>;

    // The entry of an object that is being destroyed: its copy must not count down.
    void Drop(typename Map::iterator entry)
    {
        entry->second.object.Forget();
        map_.erase(entry);
    }

    void Erase(const std::string& key, const CKelCachedObject* object) override
    {
        auto found = map_.find(key);
        if (found != map_.end() && static_cast<const CKelCachedObject*>(found->second.object.Get()) == object) {
            Drop(found);
        }
    }

    Map map_;
};
