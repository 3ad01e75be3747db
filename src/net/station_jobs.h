#pragma once
// The server's own record of the jobs players file on their stations, so
// that a station's output put from afar is judged on what the server saw
// rather than on what the sender claims. A job counts from the moment the
// server first heard of it and runs for its recipe's time, one job after
// another per account on one station, as a station runs them; each job's
// output comes in from afar once, then it is used up. Keyed by planet,
// station and account; nothing here is saved: a job filed before the server
// last started counts from then, with the time left it was filed with.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class StationJobs {
public:
    // How much sooner than the server's clock says a put may come: a job's
    // filing and its output reach the server by the same link, whose delay
    // varies by a little.
    static constexpr double CLOCK_SLACK = 2.0;

    // A job key of the account set on a station's state: was is the code the
    // key held before (0 for none), code the new one (0 forgets the job).
    void filed(int planet, int64_t id, int64_t kind, int64_t account, const std::string& key, int64_t was,
               int64_t code, double now);
    // The key of one of the account's jobs in the station's state that still
    // has n of the item to put and could have ended by now; nothing when none.
    std::optional<std::string> ready(int planet, int64_t id, int64_t kind, int64_t account,
                                     const std::map<std::string, int64_t>& state, int64_t item, int64_t n,
                                     double now);
    // Counts n of the item off that job (for the recycler, that part).
    void use(int planet, int64_t id, int64_t account, const std::string& key, int64_t item, int64_t n);
    // The station is gone: its jobs go with it.
    void gone(int planet, int64_t id);
    void clear() { _queues.clear(); }

private:
    struct Span {
        double release = 0.0;  // when the job could start at the earliest
        double seconds = 0.0;
    };
    struct Job {
        Span span;
        int out = 0;
        int count = 0;
        int64_t left = 0;           // count or recycled units still to put
        std::set<int64_t> given;    // the recycler's parts already put
        bool recycler = false;      // puts parts, each once
        bool used = false;          // some of its output has come in
        bool counted = false;       // its time is in the queue's busy time
        uint64_t seq = 0;           // filing order
    };
    struct Queue {
        double busy = 0.0;                // the earliest end of the jobs counted in
        std::map<std::string, Job> jobs;  // filed and not forgotten
        std::vector<Span> past;           // used, forgotten, not yet counted in
        uint64_t filings = 0;
    };
    using QueueKey = std::tuple<int, int64_t, int64_t>;

    // A new job from its code; a job filed before the server started (loaded)
    // has at most the time left of the code the server held then.
    static std::optional<Job> _job(int64_t kind, int64_t code, double release, std::optional<int64_t> loaded);
    // The earliest end of the used jobs not yet counted in together with one more.
    static double _finish(const Queue& q, const Span& more);
    // Used jobs that started before every unused one are counted into the busy time.
    static void _count_in(Queue& q);
    static void _forget(Queue& q, std::map<std::string, Job>::iterator it);

    std::map<QueueKey, Queue> _queues;
};
