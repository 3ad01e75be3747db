#include "net/station_jobs.h"

#include <algorithm>

#include "items/recipe_table.h"
#include "items/recycler.h"
#include "machines/job_code.h"
#include "net/station_output.h"
#include "world/item_ids.h"

std::optional<StationJobs::Job> StationJobs::_job(int64_t kind, int64_t code, double release,
                                                  std::optional<int64_t> loaded) {
    const std::optional<DecodedJob> d = JobCode::decode(code);
    if (!d || !StationOutput::is_station(kind)) return std::nullopt;
    const bool recycler = kind == ItemIds::RECYCLER;
    // The time is the recipe's, never the sender's: only a job that ran
    // before the server last started may have less of it left.
    double seconds = recycler ? Recycler::secs_for(ItemId(d->out)) : RecipeTable::job_seconds(ItemId(d->out));
    if (loaded)
        if (const std::optional<DecodedJob> then = JobCode::decode(*loaded))
            seconds = std::min(seconds, double(then->left_seconds));
    Job j;
    j.span = {release, seconds};
    j.recycler = recycler;
    j.out = d->out;
    j.count = d->count;
    // The count is the sender's word too: never more than a row turns out.
    const int64_t most = StationOutput::most(kind, d->out);
    j.left = recycler ? most : std::min<int64_t>(d->count, most);
    return j;
}

double StationJobs::_finish(const Queue& q, const Span& more) {
    std::vector<Span> spans = q.past;
    for (const auto& [key, j] : q.jobs)
        if (j.used && !j.counted) spans.push_back(j.span);
    spans.push_back(more);
    // One job at a time, each as soon as it was filed and the one before it
    // is done: the soonest the station could have ended them all.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.release < b.release; });
    double t = q.busy;
    for (const Span& s : spans) t = std::max(t, s.release) + s.seconds;
    return t;
}

void StationJobs::_count_in(Queue& q) {
    double first_unused = 1e300;
    for (const auto& [key, j] : q.jobs)
        if (!j.used) first_unused = std::min(first_unused, j.span.release);
    // Every later job starts after these in any order the station runs them,
    // so they fold into one busy time.
    std::vector<std::pair<Span, Job*>> due;
    for (const Span& s : q.past) due.push_back({s, nullptr});
    for (auto& [key, j] : q.jobs)
        if (j.used && !j.counted) due.push_back({j.span, &j});
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first.release < b.first.release; });
    std::vector<Span> still;
    bool stop = false;
    for (const auto& [s, j] : due) {
        stop = stop || s.release > first_unused;
        if (stop) {
            if (!j) still.push_back(s);
            continue;
        }
        q.busy = std::max(q.busy, s.release) + s.seconds;
        if (j) j->counted = true;
    }
    q.past = std::move(still);
}

void StationJobs::_forget(Queue& q, std::map<std::string, Job>::iterator it) {
    // A used job's time stays with the station's record even once forgotten.
    if (it->second.used && !it->second.counted) q.past.push_back(it->second.span);
    q.jobs.erase(it);
}

void StationJobs::filed(int planet, int64_t id, int64_t kind, int64_t account, const std::string& key, int64_t was,
                        int64_t code, double now) {
    if (!StationOutput::is_station(kind) || account == 0) return;
    const QueueKey qk{planet, id, account};
    Queue& q = _queues[qk];
    auto it = q.jobs.find(key);
    const std::optional<DecodedJob> d = JobCode::decode(code);
    if (it != q.jobs.end() && d && it->second.out == d->out && it->second.count == d->count) return;  // time left only
    // A put names no job: when it was counted off a twin of the job that
    // really ended (same output and count), the one forgotten is the used
    // one and the twin still runs.
    if (it != q.jobs.end() && code == 0 && !it->second.used)
        for (auto& [other, twin] : q.jobs)
            if (other != key && twin.used && twin.out == it->second.out && twin.count == it->second.count) {
                std::swap(twin, it->second);
                break;
            }
    // A key the state held before this run has no record yet: the same job
    // filed before the server started. Anything else is a new job, even
    // under an old key.
    const std::optional<DecodedJob> before = JobCode::decode(was);
    const bool loaded = it == q.jobs.end() && before && d && before->out == d->out && before->count == d->count;
    if (it != q.jobs.end()) _forget(q, it);
    const std::optional<int64_t> held = loaded ? std::optional<int64_t>(was) : std::nullopt;
    if (std::optional<Job> j = _job(kind, code, loaded ? 0.0 : now, held)) {
        j->seq = ++q.filings;
        q.jobs[key] = std::move(*j);
    }
    _count_in(q);
    if (q.jobs.empty() && q.past.empty()) _queues.erase(qk);
}

std::optional<std::string> StationJobs::ready(int planet, int64_t id, int64_t kind, int64_t account,
                                              const std::map<std::string, int64_t>& state, int64_t item, int64_t n,
                                              double now) {
    if (account == 0 || !StationOutput::is_station(kind) || n <= 0) return std::nullopt;
    const std::string prefix = JobCode::prefix(account);
    Queue* q = nullptr;
    std::optional<std::string> best;
    uint64_t best_seq = 0;
    for (auto it = state.lower_bound(prefix); it != state.end() && it->first.rfind(prefix, 0) == 0; ++it) {
        const std::optional<DecodedJob> d = JobCode::decode(it->second);
        if (!d || !StationOutput::yields(kind, *d, item, n)) continue;
        if (!q) q = &_queues[{planet, id, account}];
        auto j = q->jobs.find(it->first);
        if (j == q->jobs.end()) {
            // Filed before the server started.
            std::optional<Job> made = _job(kind, it->second, 0.0, it->second);
            if (!made) continue;
            j = q->jobs.emplace(it->first, std::move(*made)).first;
        }
        const Job& job = j->second;
        if (job.out != d->out || job.count != d->count || n > job.left || job.given.count(item)) continue;
        // A job part put goes on; else the first filed, as the station runs them.
        if (job.used) return it->first;
        if (_finish(*q, job.span) <= now + CLOCK_SLACK && (!best || job.seq < best_seq)) {
            best = it->first;
            best_seq = job.seq;
        }
    }
    return best;
}

void StationJobs::use(int planet, int64_t id, int64_t account, const std::string& key, int64_t item, int64_t n) {
    auto q = _queues.find({planet, id, account});
    if (q == _queues.end()) return;
    auto j = q->second.jobs.find(key);
    if (j == q->second.jobs.end()) return;
    Job& job = j->second;
    job.left = std::max<int64_t>(0, job.left - n);
    // The recycler puts each part once; the others put their count.
    if (job.recycler) job.given.insert(item);
    job.used = true;
    _count_in(q->second);
}

void StationJobs::gone(int planet, int64_t id) {
    for (auto it = _queues.lower_bound({planet, id, INT64_MIN});
         it != _queues.end() && std::get<0>(it->first) == planet && std::get<1>(it->first) == id;)
        it = _queues.erase(it);
}
