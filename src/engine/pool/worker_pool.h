#pragma once
// A fixed pool of worker threads. Jobs carry a label (for logs and debugging)
// and get a task id that can be polled or waited on. Jobs must not touch scene
// nodes: they own copies of their input and hand results back under a mutex or
// through a deferred call.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace engine {

using Mutex = std::mutex;
using MutexLock = std::lock_guard<std::mutex>;
using TaskId = int64_t;

class WorkerPool {
public:
    // At least one worker is started whatever the caller asks.
    explicit WorkerPool(int worker_count);
    ~WorkerPool();  // finishes queued jobs, then joins
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int worker_count() const { return int(_threads.size()); }

    TaskId submit(std::string label, std::function<void()> job);
    // True once the job has run to its end; false for ids never handed out.
    bool is_completed(TaskId id) const;
    // Blocks until the job has run; returns at once for completed or unknown ids.
    void wait(TaskId id);
    void wait_all();
    int pending_count() const;

private:
    struct Job {
        TaskId id;
        std::string label;
        std::function<void()> fn;
    };
    void worker_main();

    mutable std::mutex _mutex;
    std::condition_variable _wake;      // workers: a job arrived or stop
    std::condition_variable _finished;  // waiters: a job completed
    std::deque<Job> _queue;
    std::unordered_set<TaskId> _unfinished;
    TaskId _next_id = 1;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

}  // namespace engine
