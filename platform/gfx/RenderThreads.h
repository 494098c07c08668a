#pragma once
// A small pool of threads for the software rasterizer's bands: Run hands out numbered jobs to the
// workers and the calling thread and returns when every one is done.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace gfx {

// How many threads draw a frame: VELMORA_RENDER_THREADS when it holds a count from 1 to 64, else
// the cores the process may run on, at most 8. One thread draws every call as it comes.
uint32_t RenderThreadCount();

class RenderThreads_t {
 public:
  // count threads in all: count - 1 workers and the caller of Run.
  explicit RenderThreads_t(uint32_t count);
  ~RenderThreads_t();
  RenderThreads_t(const RenderThreads_t&) = delete;
  RenderThreads_t& operator=(const RenderThreads_t&) = delete;

  uint32_t Count() const { return static_cast<uint32_t>(m_workers.size()) + 1; }
  // Runs job(0) .. job(jobs - 1), each once, on any of the threads.
  void Run(uint32_t jobs, const std::function<void(uint32_t)>& job);

 private:
  void Work();
  void Take(const std::function<void(uint32_t)>& job, uint32_t jobs);

  std::vector<std::thread> m_workers;
  std::mutex m_mutex;
  std::condition_variable m_start, m_done;
  const std::function<void(uint32_t)>* m_job = nullptr;  // null between runs
  uint32_t m_jobs = 0;
  uint32_t m_next = 0;  // the next job to hand out
  uint32_t m_busy = 0;  // workers holding the current job
  uint64_t m_generation = 0;
  bool m_stop = false;
};

}  // namespace gfx
