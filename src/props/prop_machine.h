#pragma once
// The machinery of a prop kind (job stations, grid devices, cookware, the
// table, the socket), made for the prop by its services when it is set up.
// The prop hands it its frame, its use, its state values, its dismantling
// and its leaving; the machinery lives in its own folder and the prop names
// none of it. Every machine answers setup and leaving (the Machine base
// does); the other calls are optional: a kind without that feature (a table
// cooks nothing, a turbine takes no item) keeps the body, which answers no.
#include <cstdint>
#include <string_view>

class PlacedProp;
class PropUser;

class PropMachine {
public:
    virtual ~PropMachine() = default;
    // After the prop's model and collision are built.
    virtual void setup(PlacedProp& prop) = 0;
    // The prop's frame.
    virtual void step(PlacedProp& /*prop*/, double /*delta_seconds*/) {}
    // A player uses the prop; true when the machinery answered it.
    virtual bool use(PlacedProp& /*prop*/, PropUser* /*by*/) { return false; }
    // A state value from a peer; true when the machinery took it.
    virtual bool apply_state(PlacedProp& /*prop*/, std::string_view /*key*/, int64_t /*value*/) { return false; }
    // Queued jobs: a new one, paid for by the caller.
    virtual bool start_smelt(PlacedProp& prop, int out, int count, double seconds) = 0;
    // Being struck apart by `by`: what is queued goes to that player.
    virtual void take_apart(PlacedProp& /*prop*/, PropUser* /*by*/) {}
    // Leaving the scene (freed, planet switch, end of the game scene).
    virtual void leaving(PlacedProp& prop) = 0;
    // The player leaves an online game: running jobs go to the server.
    virtual void park(PlacedProp& /*prop*/) {}
    virtual bool is_burning() const { return false; }
    // A player puts one item on the prop from the hand (a dish on a table);
    // true when it was taken, and the caller takes it from the bag.
    virtual bool put_item(PlacedProp& /*prop*/, PropUser* /*by*/, int /*item*/) { return false; }
    // What the container panel asks of cookware and the recycler.
    virtual bool start_cooking(PlacedProp& /*prop*/) { return false; }
    virtual double cook_time_left() const { return 0.0; }
    virtual int recycle_add(PlacedProp& /*prop*/, int /*item*/, int /*n*/) { return 0; }
    // The contents changed from outside (the server's copy arrived).
    virtual void contents_changed(PlacedProp& /*prop*/) {}
};
