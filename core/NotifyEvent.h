#pragma once

#include "core/Event.h"

// An unsignalled, unnamed manual-reset event that remembers the object it serves (a sound
// buffer), so that the thread that waits on it finds who is to react. The owner is not owned.
class NotifyEvent_t : public Event_t {
public:
    NotifyEvent_t() : Event_t(false, nullptr) {}

    void SetOwner(void* owner) { m_pOwner = owner; }
    void* GetOwner() const { return m_pOwner; }

private:
    void* m_pOwner = nullptr;
};
