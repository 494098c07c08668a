#include "platform/gfx/RenderThreads.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <sched.h>

namespace gfx {

namespace {

// The CPUs this thread may run on (taskset, a container's cpuset), rather than every CPU the machine
// has: the standard library's count ignores the affinity, and render threads beyond the CPUs they
// may use only take turns on them.
uint32_t UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    if (const int n = CPU_COUNT(&set); n > 0) return static_cast<uint32_t>(n);
  }
  return std::thread::hardware_concurrency();
}

}  // namespace

uint32_t RenderThreadCount() {
  if (const char* text = std::getenv("VELMORA_RENDER_THREADS"); text && *text) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*end == '\0' && n >= 1 && n <= 64) return static_cast<uint32_t>(n);
  }
  return std::clamp<uint32_t>(UsableCores(), 1, 8);
}

RenderThreads_t::RenderThreads_t(uint32_t count) {
  for (uint32_t i = 1; i < count; ++i) m_workers.emplace_back([this] { Work(); });
}

RenderThreads_t::~RenderThreads_t() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_start.notify_all();
  for (std::thread& t : m_workers) t.join();
}

void RenderThreads_t::Take(const std::function<void(uint32_t)>& job, uint32_t jobs) {
  for (;;) {
    uint32_t i;
    {
      std::lock_guard lock(m_mutex);
      if (m_next >= jobs) return;
      i = m_next++;
    }
    job(i);
  }
}

void RenderThreads_t::Run(uint32_t jobs, const std::function<void(uint32_t)>& job) {
  if (m_workers.empty() || jobs <= 1) {
    for (uint32_t i = 0; i < jobs; ++i) job(i);
    return;
  }
  {
    std::lock_guard lock(m_mutex);
    m_job = &job;
    m_jobs = jobs;
    m_next = 0;
    ++m_generation;
  }
  m_start.notify_all();
  Take(job, jobs);
  // Every job is handed out; wait for the workers still drawing theirs. A worker that wakes later
  // finds no job and waits for the next run.
  std::unique_lock lock(m_mutex);
  m_done.wait(lock, [this] { return m_busy == 0; });
  m_job = nullptr;
}

void RenderThreads_t::Work() {
  uint64_t seen = 0;
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_start.wait(lock, [&] { return m_stop || m_generation != seen; });
    if (m_stop) return;
    seen = m_generation;
    if (!m_job || m_next >= m_jobs) continue;
    const std::function<void(uint32_t)>& job = *m_job;
    const uint32_t jobs = m_jobs;
    ++m_busy;
    lock.unlock();
    Take(job, jobs);
    lock.lock();
    if (--m_busy == 0) m_done.notify_all();
  }
}

}  // namespace gfx
