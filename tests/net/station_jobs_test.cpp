// The server's record of filed station jobs: a put from afar counts only
// after the station could have ended the job, and each job's output comes in
// once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "items/item_catalogue.h"
#include "items/recipe_table.h"
#include "items/recycler.h"
#include "machines/job_code.h"
#include "net/station_jobs.h"
#include "planet/vox.h"
#include "world/item_ids.h"

namespace {

enum class Op { FILE, FORGET, LOAD, PUT };

// One action of a scene at time t, in the same seconds as the recipe times. The builders below
// fill the fields an op does not use with 0 or false, so the loop must read only those its op
// sets.
struct Step {
    double t;
    Op op;
    int64_t account;
    int jid;
    int64_t code;  // FILE, LOAD: the code filed
    int64_t item;  // PUT
    int64_t n;
    bool taken;  // PUT: the server takes it from afar
};

Step file(double t, int64_t account, int jid, int64_t code) { return {t, Op::FILE, account, jid, code, 0, 0, false}; }
Step forget(double t, int64_t account, int jid) { return {t, Op::FORGET, account, jid, 0, 0, 0, false}; }
// In the state of a world the server loaded, without a filing this run.
Step load(int64_t account, int jid, int64_t code) { return {0, Op::LOAD, account, jid, code, 0, 0, false}; }
// A put names no job: jid stays 0, and the job has to be found from the account, item and count.
Step put(double t, int64_t account, int64_t item, int64_t n, bool taken) {
    return {t, Op::PUT, account, 0, 0, item, n, taken};
}

struct Scene {
    const char* what;
    int64_t kind;
    std::vector<Step> steps;
};

// A recyclable item that comes apart into two plain parts at least.
ItemId two_part_item() {
    for (ItemId it : Recycler::recyclable_items()) {
        int plain = 0;
        // Each comparison adds 0 or 1. Two plain parts are needed because the last scene puts
        // parts[0] and parts[1].
        for (const RecyclePart& p : Recycler::parts_of(it)) plain += !ItemCatalogue::is_group(p.item);
        if (plain >= 2) return it;
    }
    return -1;
}

}  // namespace

TEST(StationJobs, a_put_from_afar_uses_up_a_job_the_station_could_have_ended) {
    // Written out, 1 begins 12: keys matched by bare leading digits would let account 1 claim
    // account 12's job.
    constexpr int64_t A = 12, B = 1;
    const double glass_s = RecipeTable::job_seconds(Vox::GLASS);
    const double brick_s = RecipeTable::job_seconds(Vox::BRICK);
    const int64_t glass = JobCode::encode(Vox::GLASS, 1, glass_s);
    // The same glass with no time left, as a sender would claim it finished; it must still wait
    // glass_s from the filing.
    const int64_t glass_done = JobCode::encode(Vox::GLASS, 1, 0.0);
    const int64_t bricks = JobCode::encode(Vox::BRICK, 4, brick_s);
    const ItemId rec = two_part_item();
    // The search gives -1 when nothing fits; stopping here keeps parts_of and secs_for from being
    // asked about it.
    ASSERT_GE(rec, 0);
    std::vector<ItemId> parts;
    for (const RecyclePart& p : Recycler::parts_of(rec))
        if (!ItemCatalogue::is_group(p.item)) parts.push_back(p.item);
    const double rec_s = Recycler::secs_for(rec);
    const int64_t recycle = JobCode::encode(rec, 1, rec_s);
    const int64_t G = Vox::GLASS, K = Vox::BRICK;

    // The bare seconds lean on the recipes: the put at 20 is early only while glass takes longer
    // than that. Of 4 bricks filed at 0, 3 are taken at brick_s, so 2 more are refused, 1 is taken
    // and then nothing is left. Two glasses filed at 0 share one furnace: the first is due at
    // glass_s and the second at 2 * glass_s, so a put at glass_s + 10 falls between them and is
    // refused.
    const Scene scenes[] = {
        {"the output after its time, once",
         Vox::FURNACE,
         {file(0, A, 1, glass), put(20, A, G, 1, false), put(glass_s, A, G, 1, true),
          put(glass_s + 5, A, G, 1, false)}},
        {"a count beyond its row's comes in as the row's count",
         Vox::FURNACE,
         {file(0, A, 1, JobCode::encode(Vox::GLASS, 200, glass_s)), put(glass_s, A, G, 1, true),
          put(glass_s, A, G, 1, false)}},
        {"a finish the sender claims waits the recipe's time",
         Vox::FURNACE,
         {file(0, A, 1, glass_done), put(1, A, G, 1, false), put(glass_s, A, G, 1, true)}},
        {"a count put in parts, never more",
         Vox::FURNACE,
         {file(0, A, 1, bricks), put(brick_s, A, K, 3, true), put(brick_s, A, K, 2, false),
          put(brick_s, A, K, 1, true), put(brick_s + 1, A, K, 1, false)}},
        {"jobs filed together end one after the other",
         Vox::FURNACE,
         {file(0, A, 1, glass), file(0, A, 2, glass), put(glass_s, A, G, 1, true),
          put(glass_s + 10, A, G, 1, false), put(2 * glass_s, A, G, 1, true),
          put(2 * glass_s + 60, A, G, 1, false)}},
        {"twin jobs run in another order than filed: each one's output comes in",
         Vox::FURNACE,
         {file(0, A, 1, glass), file(0, A, 2, glass), put(glass_s, A, G, 1, true), forget(glass_s, A, 2),
          put(2 * glass_s, A, G, 1, true), forget(2 * glass_s, A, 1), put(3 * glass_s, A, G, 1, false)}},
        {"a used job forgotten still took its time",
         Vox::FURNACE,
         {file(0, A, 1, glass), file(0, A, 2, glass), put(glass_s, A, G, 1, true), forget(glass_s, A, 1),
          put(glass_s + 10, A, G, 1, false), put(2 * glass_s, A, G, 1, true)}},
        {"a used job's time left sent again is the same job",
         Vox::FURNACE,
         {file(0, A, 1, glass), put(glass_s, A, G, 1, true), file(glass_s + 1, A, 1, glass_done),
          put(glass_s + 60, A, G, 1, false)}},
        {"a used key filed again is a new job after the last",
         Vox::FURNACE,
         {file(0, A, 1, glass), put(glass_s, A, G, 1, true), forget(glass_s, A, 1), file(glass_s + 1, A, 1, glass),
          put(glass_s + 5, A, G, 1, false), put(2 * glass_s + 1, A, G, 1, true)}},
        {"a key filed again with another output counts from then",
         Vox::FURNACE,
         {file(0, A, 1, glass), file(40, A, 1, bricks), put(glass_s, A, G, 1, false),
          put(brick_s, A, K, 4, false), put(40 + brick_s, A, K, 4, true)}},
        {"only the filer's own job: account 1's key prefix is no prefix of 12's",
         Vox::FURNACE,
         {file(0, A, 1, glass), put(glass_s, B, G, 1, false), put(glass_s, 0, G, 1, false),
          put(glass_s, A, G, 1, true)}},
        {"a job no row of the station makes",
         Vox::CUTTER,
         {file(0, A, 1, glass), put(glass_s, A, G, 1, false)}},
        {"filed before the server started: the time left it was filed with",
         Vox::FURNACE,
         {load(A, 1, JobCode::encode(Vox::GLASS, 1, 10.0)), put(5, A, G, 1, false),
          put(10, A, G, 1, true), put(11, A, G, 1, false)}},
        {"filed before the server started, its time left sent again as done",
         Vox::FURNACE,
         {load(A, 1, JobCode::encode(Vox::GLASS, 1, 30.0)), file(1, A, 1, glass_done), put(5, A, G, 1, false),
          put(30, A, G, 1, true)}},
        {"the recycler's parts, each once",
         ItemIds::RECYCLER,
         {file(0, A, 1, recycle), put(1, A, parts[0], 1, false), put(rec_s, A, parts[0], 1, true),
          put(rec_s, A, parts[0], 1, false), put(rec_s, A, parts[1], 1, true)}},
    };
    for (const Scene& s : scenes) {
        SCOPED_TRACE(s.what);
        StationJobs jobs;
        // State and record start afresh for each scene. This entry was filed by no step and must
        // never be taken for a job.
        std::map<std::string, int64_t> state = {{"burn", 30}};
        for (size_t k = 0; k < s.steps.size(); ++k) {
            const Step& st = s.steps[k];
            const std::string key = JobCode::key(st.account, st.jid);
            if (st.op == Op::LOAD) {
                // Only the state learns of a loaded job, since filed is not called; ready has to
                // find it there. One loaded with 10 seconds left is refused at 5 and taken at 10.
                state[key] = st.code;
            } else if (st.op == Op::FILE || st.op == Op::FORGET) {
                // A forget goes through the same call as a filing, with code 0.
                const int64_t code = st.op == Op::FILE ? st.code : 0;
                // Read before the state changes below, so that filed gets the code the key held
                // until now, or 0 for none, beside the new one.
                const int64_t was = state.count(key) ? state.at(key) : 0;
                jobs.filed(0, 7, s.kind, st.account, key, was, code, st.t);
                if (code) state[key] = code;
                else state.erase(key);
            } else {
                const std::optional<std::string> job = jobs.ready(0, 7, s.kind, st.account, state, st.item, st.n, st.t);
                EXPECT_EQ(job.has_value(), st.taken) << "step " << k;
                // ready names a job that covers the put, or none, and use books the item and count
                // against it. A refused put must skip use: in the brick scene the refused 2 leave
                // the last 1 to come in.
                if (job) jobs.use(0, 7, st.account, *job, st.item, st.n);
            }
        }
    }
}
