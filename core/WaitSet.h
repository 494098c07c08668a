#pragma once

#include "core/Sync.h"

#include <memory>

struct pollfd;

// Up to 63 waitable objects, waited on together. The place an object has in the set is the order
// in which it was added; a wait reports the lowest place that is signalled. The objects are not
// owned and must outlive their place in the set.
class WaitSet_t {
public:
    static constexpr int Slots = 64;
    static constexpr int MaxEntries = Slots - 1;

    WaitSet_t();
    ~WaitSet_t();
    WaitSet_t(const WaitSet_t&) = delete;
    WaitSet_t& operator=(const WaitSet_t&) = delete;

    // Appends the object; false, and nothing changed, when the set is full.
    bool Add(Sync_t& object);
    Sync_t& GetObject(int index) const;
    int GetCount() const { return m_nCount; }
    void Clear();

    // Gives 0 with the place of the signalled entry in `index` (may be null), 258 on a time-out
    // and -1 on failure or an empty set, `index` untouched in both cases. Waiting for all
    // entries at once is not supported (it could not be atomic over poll) and gives -1.
    int Wait(bool waitAll, unsigned milliseconds, int* index);

private:
    int m_nCount = 0;
    std::unique_ptr<pollfd[]> m_pHandles;
    std::unique_ptr<Sync_t*[]> m_pObjects;
};
