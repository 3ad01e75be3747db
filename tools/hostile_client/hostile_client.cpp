// hostile_client --host=127.0.0.1 --port=27015 [--only=stall,hop_edit] [--safes=300]
//                [--clears=50] [--lamps=2000] [--relays=1000]
// A modified client against a running dedicated server: joins with three
// accounts of its own (kept in LUMIVARDEN_USER_DIR or a temporary folder),
// builds a small base and runs every known attack on the server's trust,
// printing one line an attack: "устоял" (the server held), "ПОДДАЛСЯ" (it
// gave way) or "не проверено" (the attack could not be set up). Exit code 0
// when the server held against every attack that ran, 1 when it gave way
// anywhere, 2 when it could not be joined.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/command_line.h"
#include "engine/core/log.h"
#include "hostile_attacks.h"

int main(int argc, char** argv) {
    const engine::CommandLine cl = engine::CommandLine::parse(
        argc, argv, {"host", "port", "only", "safes", "clears", "lamps", "relays"});
    cl.warn_unknown("[hostile]");
    std::filesystem::path dir;
    if (const char* d = std::getenv("LUMIVARDEN_USER_DIR"); d && *d) {
        dir = d;
    } else {
        char tmpl[] = "/tmp/lv_hostile_XXXXXX";
        if (!mkdtemp(tmpl)) return 2;
        dir = tmpl;
    }
    AttackOptions options;
    options.safes = int(cl.int_or("safes", options.safes));
    options.clears = int(cl.int_or("clears", options.clears));
    options.lamps = int(cl.int_or("lamps", options.lamps));
    options.relays = int(cl.int_or("relays", options.relays));
    std::vector<std::string> only;
    if (auto v = cl.value("only")) {
        std::string rest = *v;
        for (size_t at; (at = rest.find(',')) != std::string::npos; rest.erase(0, at + 1)) only.push_back(rest.substr(0, at));
        if (!rest.empty()) only.push_back(rest);
    }
    HostileRig rig(cl.value_or("host", "127.0.0.1"), int(cl.int_or("port", Net::PORT)), dir);
    HostileScene scene{rig};
    if (!build_scene(scene)) {
        std::printf("сервер не принял игроков\n");
        return 2;
    }
    bool gave_way = false;
    for (const AttackResult& r : run_attacks(scene, options, only)) {
        std::printf("%d %-20s %-13s %s: %s\n", r.item, r.key.c_str(), verdict_text(r.verdict), r.what.c_str(),
                    r.detail.c_str());
        std::fflush(stdout);
        gave_way |= r.verdict == Verdict::GAVE_WAY;
    }
    return gave_way ? 1 : 0;
}
