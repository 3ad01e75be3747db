/*
 * Passes file texts to a single background thread through a queue guarded by _m: _wake tells the
 * thread of new work or the stop, _done tells flush() that a write has ended.
 */
#include "bot/bot_file_writer.h"

#include <algorithm>

#include "engine/files/json_file.h"

void BotFileWriter::write_now(const std::filesystem::path& file, std::string text) {
    // A failed write is logged by the file layer; the next write of the file repeats it.
    engine::write_file_atomic(file, text);
}

BotFileWriter::~BotFileWriter() {
    {
        std::lock_guard lock(_m);
        _stop = true;
    }
    _wake.notify_all();
    // Not joinable when write() was never called, as the first write starts the thread.
    if (_thread.joinable()) _thread.join();
}

void BotFileWriter::write(const std::filesystem::path& file, std::string text) {
    {
        std::lock_guard lock(_m);
        auto waiting = std::find_if(_queue.begin(), _queue.end(), [&file](const auto& e) { return e.first == file; });
        // The newer text keeps the old one's place: with A1, B1 waiting, A2 makes the queue A2,
        // B1.
        if (waiting != _queue.end()) waiting->second = std::move(text);
        else _queue.emplace_back(file, std::move(text));
        if (!_thread.joinable()) _thread = std::thread([this] { _run(); });
    }
    _wake.notify_one();
}

void BotFileWriter::flush() {
    std::unique_lock lock(_m);
    _done.wait(lock, [this] { return _queue.empty() && !_busy; });
}

void BotFileWriter::_run() {
    std::unique_lock lock(_m);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
        // Asked to stop, it still writes everything that waits.
        if (_queue.empty()) return;
        auto [file, text] = std::move(_queue.front());
        _queue.pop_front();
        // Set under the same lock as the pop, or flush() could see an empty queue while this text
        // is still unwritten.
        _busy = true;
        lock.unlock();
        write_now(file, std::move(text));
        lock.lock();
        _busy = false;
        _done.notify_all();
    }
}
