/*
 * Wraps a heap-held recursive mutex: each Enter needs a matching Leave from the same thread.
 */
#include "core/CriticalSection.h"

CriticalSection_t::CriticalSection_t() : m_pSection(std::make_unique<std::recursive_mutex>()) {}

CriticalSection_t::~CriticalSection_t() = default;

void CriticalSection_t::Enter()
{
    m_pSection->lock();
}

void CriticalSection_t::Leave()
{
    m_pSection->unlock();
}
