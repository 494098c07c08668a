#pragma once
// One running instance per user: a lock file and a unix socket in $XDG_RUNTIME_DIR/velmora/, or, when
// XDG_RUNTIME_DIR is unset or no folder the user can write to, in velmora/ in the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache). The velmora folder is made open to its owner only, and refused when
// it belongs to another user or is open to others. The first instance holds the lock and listens on the
// socket; a later one finds the lock held, sends its request to the first over the socket and ends.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

class SingleInstance_t
{
public:
    enum class Result_e
    {
        First,       // this is the only instance; it holds the lock
        Second,      // another instance holds the lock; the request was sent to it if it listens
        Unavailable, // no lock could be made (see Error): run as if this were the first instance
    };

    // The folder defaults to $XDG_RUNTIME_DIR/velmora, else the cache folder's velmora.
    SingleInstance_t();
    explicit SingleInstance_t(std::string folder);
    ~SingleInstance_t();
    SingleInstance_t(const SingleInstance_t&) = delete;
    SingleInstance_t& operator=(const SingleInstance_t&) = delete;

    Result_e Acquire();
    // The first instance listens for requests; each request calls onRequest on a thread of its own.
    // False (see Error) when the socket cannot be made; the lock stays held.
    bool Listen(std::function<void()> onRequest);
    // Stops hearing requests; the lock stays held.
    void StopListening() { Stop(); }
    // Why the lock or the socket could not be made; after Second, why the request could not be sent.
    const std::string& Error() const { return m_Error; }
    const std::string& Folder() const { return m_Folder; }
    // After Second: the process number of the instance that holds the lock, 0 when unknown.
    int OwnerPid() const { return m_OwnerPid; }

private:
    void ListenLoop();
    void Stop();
    // Makes the folder when it is missing; false (see Error) when it cannot be the user's own.
    bool UsableFolder();
    std::string TooLongSocketPath() const;

    std::string m_Folder;
    // Why the runtime folder was passed over for the cache folder; empty when it was not.
    std::string m_Fallback;
    std::string m_Error;
    int m_LockFd = -1;
    int m_OwnerPid = 0;
    int m_ListenFd = -1;
    int m_StopFd = -1;
    bool m_bOwnsSocket = false;
    std::function<void()> m_OnRequest;
    std::thread m_Listener;
};
