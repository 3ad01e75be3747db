#include "net/server_save.h"

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/log.h"
#include "net/net.h"
#include "net/world_file.h"

using engine::log_error;
using engine::log_warn;
using engine::strf;

ServerSave::ServerSave(Net& net, WorldStamp& stamp) : _net(net), _stamp(stamp) {}

void ServerSave::autosave() {
    if (!_net.is_server() || !_dirty) return;
    collect_save(false);
    // The last write is still going: its successor takes these changes.
    if (_saving.valid()) return;
    if (_world_locked) {
        log_error("[net] не удалось записать мир");
        return;
    }
    _stamp.stamp_world();
    std::shared_ptr<const ServerWorld> copy = WorldFile::snapshot(_net.world);
    _dirty = false;
    // The worker lets go of the copy itself: the pages and blocks the tick
    // replaced meanwhile are the copy's alone, and freeing them is no work
    // for the tick that collects the result.
    _saving = std::async(std::launch::async, [path = _net.world_file, copy = std::move(copy)]() mutable {
        const bool ok = WorldFile::save(path, *copy);
        copy.reset();
        return ok;
    });
}

bool ServerSave::collect_save(bool wait) {
    if (!_saving.valid()) return true;
    if (!wait && _saving.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
    if (_saving.get()) return true;
    log_error("[net] не удалось записать мир");
    _dirty = true;
    return false;
}

bool ServerSave::save_world() {
    if (!_net.is_server()) return false;
    // Never two writers of one file: a background write ends first.
    collect_save(true);
    if (_world_locked) {
        // The unreadable file is still in place: never write over it.
        log_error("[net] не удалось записать мир");
        return false;
    }
    _stamp.stamp_world();
    if (!WorldFile::save(_net.world_file, _net.world)) {
        log_error("[net] не удалось записать мир");
        return false;
    }
    _dirty = false;
    return true;
}

bool ServerSave::save_at_stop() {
    if (_stop_saved || !_net.is_server()) return _stop_save_ok;
    _stop_saved = true;
    collect_save(true);
    if (!_dirty || save_world()) return true;
    // A disk that was full a moment ago may have room now.
    log_warn(strf("[net] мир не записан при остановке - ещё одна попытка через %.0f с", Net::STOP_RETRY_WAIT));
    std::this_thread::sleep_for(std::chrono::duration<double>(Net::STOP_RETRY_WAIT));
    if (save_world()) return true;
    log_error(strf("[net] мир так и не записан: изменения этой сессии потеряны, %s остался прежним",
                   _net.world_file.c_str()));
    _stop_save_ok = false;
    return false;
}
