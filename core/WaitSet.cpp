/*
 * Add fills two parallel arrays in order, a pollfd holding the object's handle and a pointer to
 * the object, and Wait passes both with the count to Sync_t::WaitForAny and maps its result.
 */
#include "core/WaitSet.h"

#include <poll.h>

#include <cassert>

WaitSet_t::WaitSet_t()
    : m_pHandles(std::make_unique<pollfd[]>(Slots)), m_pObjects(std::make_unique<Sync_t*[]>(Slots))
{
}

WaitSet_t::~WaitSet_t() = default;

bool WaitSet_t::Add(Sync_t& object)
{
    if (m_nCount >= MaxEntries)
        return false;
    m_pHandles[m_nCount].fd = object.GetHandle();
    m_pObjects[m_nCount] = &object;
    ++m_nCount;
    return true;
}

Sync_t& WaitSet_t::GetObject(int index) const
{
    assert(index >= 0 && index < m_nCount);
    return *m_pObjects[index];
}

void WaitSet_t::Clear()
{
    // Only the count is reset; the old slots stay and are overwritten by later Adds.
    m_nCount = 0;
}

int WaitSet_t::Wait(bool waitAll, unsigned milliseconds, int* index)
{
    if (m_nCount == 0 || waitAll)
        return -1;
    switch (Sync_t::WaitForAny(m_pHandles.get(), m_pObjects.get(), m_nCount, milliseconds, index)) {
    case Sync_t::WaitSignalled:
        return 0;
    case Sync_t::WaitTimedOut:
        return 258;
    default:
        return -1;
    }
}
