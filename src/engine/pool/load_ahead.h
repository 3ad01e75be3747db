#pragma once
// Files decoded on a worker before anyone asks for them. The owner names
// the files it will need while the game loads; the first real request takes
// the decoded value instead of reading and decoding the file on the main
// thread in the middle of play. A request for a file never named, or asked
// for again after its value was taken, decodes it on the caller's thread, so
// an answer is always the same as the loader's own.
//
// Threads: the owner's thread calls every method; a decode task writes only
// its own slot, which the owner reads after waiting for that task.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/pool/worker_pool.h"

namespace engine {

template <class T>
class LoadAhead {
public:
    using Loader = std::function<T(const std::filesystem::path&)>;

    // `loader` runs on the worker for named files: it may touch nothing shared.
    explicit LoadAhead(Loader loader) : _loader(std::move(loader)) {}
    ~LoadAhead() {
        // Decodes still queued hold only their own slots; finish them first.
        if (_pool) _pool->wait_all();
    }
    LoadAhead(const LoadAhead&) = delete;
    LoadAhead& operator=(const LoadAhead&) = delete;

    // Starts decoding every path not already waiting, in order, on one worker.
    void start(const std::vector<std::filesystem::path>& paths) {
        for (const std::filesystem::path& path : paths) {
            if (_waiting.count(path)) continue;
            if (!_pool) _pool = std::make_unique<WorkerPool>(1);
            auto slot = std::make_shared<T>();
            Loader load = _loader;
            const TaskId id = _pool->submit("load_ahead", [slot, load, path] { *slot = load(path); });
            _waiting.emplace(path, Waiting{id, std::move(slot)});
        }
    }

    // The value for a path: the worker's decode when the path was named
    // (waiting for it if it still runs), else the loader's answer here.
    T take(const std::filesystem::path& path) {
        const auto it = _waiting.find(path);
        if (it == _waiting.end()) return _loader(path);
        _pool->wait(it->second.task);
        const std::shared_ptr<T> slot = std::move(it->second.slot);
        _waiting.erase(it);
        return std::move(*slot);
    }

    // Whether the path was named and its value not yet taken.
    bool waiting(const std::filesystem::path& path) const { return _waiting.count(path) != 0; }

private:
    struct Waiting {
        TaskId task;
        std::shared_ptr<T> slot;
    };
    Loader _loader;
    std::map<std::filesystem::path, Waiting> _waiting;
    // Made on the first start: an owner that never names a file starts no thread.
    std::unique_ptr<WorkerPool> _pool;
};

}  // namespace engine
