// The sound manager's worker thread: ticks, notifications, and the rebuild of what it waits on.

#include "core/ConsoleLog.h"
#include "core/NotifyEvent.h"
#include "sound/SoundClock.h"
#include "sound/SoundError.h"
#include "sound/SoundManager.h"

#include <chrono>
#include <exception>
#include <string>
#include <thread>

unsigned SoundManager_t::ThreadProc(void* argument)
{
    return static_cast<SoundManager_t*>(argument)->ThreadMain();
}

unsigned SoundManager_t::ThreadMain()
{
    m_Timer.Set(kTickMs);
    g_SoundClock.Reset();
    bool warned = false;
    int failures = 0;
    for (;;)
    {
        int index = -1;
        if (m_WaitSet.Wait(false, Sync_t::Infinite, &index) != 0 || index < 0)
        {
            // Never act on a stale index: say so once, make the set anew and wait again; a wait that keeps
            // failing even so waits a tick before it tries again, rather than spin.
            if (!warned)
                ConsoleWarningF("Sound worker: a wait failed; its wait set is rebuilt");
            warned = true;
            if (++failures > 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(kTickMs));
            RebuildWaitSet();
            continue;
        }
        failures = 0;
        bool rebuild = false;
        if (index == kStopEntry)
        {
            m_StopEvent.Reset();
            m_DoneEvent.Set();
            return 0;
        }
        if (index == kWakeEntry)
        {
            rebuild = true;
        }
        else if (index == kTimerEntry)
        {
            SoundLock_t guard(m_Lock);
            const int elapsed = static_cast<int>(g_SoundClock.GetElapsed() * 1000.0f);
            for (const auto& buffer : m_Buffers)
            {
                bool ended = false;
                try
                {
                    ended = buffer->Update(elapsed);
                }
                catch (...)
                {
                    Fail(buffer.get(), "tick");
                    ended = true;
                }
                if (ended)
                {
                    rebuild = true;
                    break;
                }
            }
        }
        else
        {
            SoundLock_t guard(m_Lock);
            auto& event = static_cast<NotifyEvent_t&>(m_WaitSet.GetObject(index));
            auto* buffer = static_cast<SoundBuffer_t*>(event.GetOwner());
            try
            {
                rebuild = buffer->OnNotify();
            }
            catch (...)
            {
                Fail(buffer, "notification");
                rebuild = true;
            }
            ++m_nServed;
        }
        if (rebuild)
            RebuildWaitSet();
    }
}

void SoundManager_t::Fail(SoundBuffer_t* buffer, const char* what)
{
    std::string reason = "unknown error";
    try
    {
        throw;
    }
    catch (const errSnd_e& e)
    {
        reason = e.Text();
    }
    catch (const err_e& e)
    {
        reason = e.Text();
    }
    catch (const std::exception& e)
    {
        reason = e.what();
    }
    catch (...)
    {
    }
    ConsoleWarningF("Sound worker: a sound failed in its %s and was stopped: %s", what, reason.c_str());
    try
    {
        buffer->Stop();
    }
    catch (...)
    {
        // Stopped as far as it goes: the flag below ends it all the same.
    }
    if (NotifyEvent_t* event = buffer->GetNotifyEvent())
        event->Reset();
    buffer->SetFinished(true);
}

void SoundManager_t::RebuildWaitSet()
{
    SoundLock_t guard(m_Lock);
    m_WaitSet.Clear();
    m_WaitSet.Add(m_StopEvent);
    m_WakeEvent.Reset();
    m_WaitSet.Add(m_WakeEvent);
    m_WaitSet.Add(m_Timer);
    for (auto it = m_Buffers.begin(); it != m_Buffers.end();)
    {
        SoundBuffer_t& buffer = **it;
        if (buffer.IsFinished() && buffer.IsAutoDelete())
        {
            it = m_Buffers.erase(it);
            continue;
        }
        if (NotifyEvent_t* event = buffer.GetNotifyEvent())
        {
            // A full set is not an error: this event is waited on once a later rebuild finds room.
            m_WaitSet.Add(*event);
            if (buffer.IsFinished())
                event->Reset();
        }
        ++it;
    }
}
