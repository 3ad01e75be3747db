#pragma once
// BotFileWriter: the bot's own files (its public record, home, relations and
// pager state) written off the frame. A durable write waits for the disk
// twice (the file, then its folder), and on a busy machine that wait is
// longer than a frame; so the frame hands the text over and one thread
// writes it through a temporary file and a rename, as before. Files are
// written in the order given; a newer text for a file whose write has not
// started replaces the waiting one. Whatever waits is written before the
// writer goes, so a bot leaving the game leaves its files whole.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

class BotFileWriter {
public:
    // How a part of the bot writes a whole file: the writer's own road in
    // the game, a plain synchronous write for a part made on its own.
    using Write = std::function<void(const std::filesystem::path&, std::string)>;
    static void write_now(const std::filesystem::path& file, std::string text);

    BotFileWriter() = default;
    ~BotFileWriter();
    BotFileWriter(const BotFileWriter&) = delete;
    BotFileWriter& operator=(const BotFileWriter&) = delete;

    void write(const std::filesystem::path& file, std::string text);
    // Returns once everything handed over so far is written.
    void flush();
    // The road for the bot's parts; it must not outlive the writer.
    Write road() {
        return [this](const std::filesystem::path& f, std::string t) { write(f, std::move(t)); };
    }

private:
    void _run();

    std::mutex _m;
    std::condition_variable _wake, _done;
    std::deque<std::pair<std::filesystem::path, std::string>> _queue;
    bool _busy = false, _stop = false;
    std::thread _thread;
};
