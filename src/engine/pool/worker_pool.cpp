/*
 * Runs submitted jobs on a fixed set of threads, started in the order they were queued. A job's id
 * stays in _unfinished from submit() until the job has ended, so that set covers both queued and
 * running work, and it is what waiting, polling and counting look at. One mutex guards the queue,
 * the set and the stop flag.
 */
#include "engine/pool/worker_pool.h"

#include "engine/core/log.h"

namespace engine {

WorkerPool::WorkerPool(int worker_count) {
    if (worker_count < 1) worker_count = 1;
    _threads.reserve(size_t(worker_count));
    for (int i = 0; i < worker_count; ++i) _threads.emplace_back([this] { worker_main(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(_mutex);
        // Set under the mutex so that a worker about to sleep cannot miss it.
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& t : _threads) t.join();
}

TaskId WorkerPool::submit(std::string label, std::function<void()> job) {
    TaskId id;
    {
        std::lock_guard lock(_mutex);
        id = _next_id++;
        // Registered under the same lock that queues the job, so no worker can finish an id before
        // it is recorded.
        _unfinished.insert(id);
        _queue.push_back(Job{id, std::move(label), std::move(job)});
    }
    _wake.notify_one();
    return id;
}

bool WorkerPool::is_completed(TaskId id) const {
    std::lock_guard lock(_mutex);
    // Ids count up from 1: with _next_id at 4, ids 1 to 3 were handed out, and 0 or 4 gives false.
    return id > 0 && id < _next_id && !_unfinished.contains(id);
}

void WorkerPool::wait(TaskId id) {
    std::unique_lock lock(_mutex);
    // A job must not wait for its own id: that id is erased only after the job returns.
    _finished.wait(lock, [&] { return !_unfinished.contains(id); });
}

void WorkerPool::wait_all() {
    std::unique_lock lock(_mutex);
    _finished.wait(lock, [&] { return _unfinished.empty(); });
}

int WorkerPool::pending_count() const {
    std::lock_guard lock(_mutex);
    return int(_unfinished.size());
}

void WorkerPool::worker_main() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
            if (_queue.empty()) return;  // stopping and drained
            job = std::move(_queue.front());
            _queue.pop_front();
        }
        try {
            // Runs without the lock, so jobs can overlap and may themselves call submit().
            job.fn();
        } catch (const std::exception& e) {
            // A job that throws must not take the process down or leave its
            // waiter blocked forever.
            log_error(strf("[pool] job '%s' failed: %s", job.label.c_str(), e.what()));
        } catch (...) {
            log_error(strf("[pool] job '%s' failed", job.label.c_str()));
        }
        {
            std::lock_guard lock(_mutex);
            // Reached after a failure too: completed means ended, not succeeded.
            _unfinished.erase(job.id);
        }
        // Waiters may want different ids, so all are woken to check their own.
        _finished.notify_all();
    }
}

}  // namespace engine
