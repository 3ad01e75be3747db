#pragma once
// ServerSave: the dedicated server's writing of its world file. It keeps
// whether the world changed since the last write, writes it at once or in
// the background (the periodic save must never stop the tick), and never
// writes over an unreadable file that could not be moved aside. Net owns one
// and marks it changed with every accepted change to its tables.
#include <future>

class Net;

// What goes into the tables just before every write; Net implements it
// behind its private side.
class WorldStamp {
public:
    virtual ~WorldStamp() = default;
    // The clock, town and peer counter, and where every player stands.
    virtual void stamp_world() = 0;
};

class ServerSave {
public:
    ServerSave(Net& net, WorldStamp& stamp);

    // False (with the error logged) when the file could not be written; the
    // world then stays marked changed for the next try.
    bool save_world();
    // The save when the server stops: a changed world is written, tried once
    // more after Net::STOP_RETRY_WAIT if that fails. False when the session's
    // changes are lost, so the program can end with an error code. Runs once;
    // later calls give the first answer.
    bool save_at_stop();
    // The periodic save: the world is copied here and written by a worker, so
    // a large world never stops the tick; one write at a time. A write that
    // fails marks the world changed again when its result is collected.
    void autosave();
    // Collects a finished background write (waits for it with `wait`);
    // false when one failed.
    bool collect_save(bool wait);
    bool save_running() const { return _saving.valid(); }
    void mark_dirty() { _dirty = true; }
    bool dirty() const { return _dirty; }
    // The file on disk could not be read nor moved aside: it is never written.
    void lock() { _world_locked = true; }

private:
    Net& _net;
    WorldStamp& _stamp;
    bool _dirty = false;
    bool _world_locked = false;  // an unreadable world file that could not be moved aside
    bool _stop_saved = false;    // save_at_stop ran
    bool _stop_save_ok = true;
    std::future<bool> _saving;  // the autosave being written
};
