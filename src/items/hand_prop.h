#pragma once
// Something the prop ray finds: a pod, turret, crashed pod, placed prop,
// grave or potato plant.

class HandProp {
public:
    enum class Kind { POD, TURRET, CRASHED_POD, PLACED_PROP, GRAVE, POTATO_PLANT };
    virtual ~HandProp() = default;
    virtual Kind prop_kind() const = 0;
    virtual void hit() = 0;
    // Optional, as is the panel below: a kind that offers no use (a grave, a
    // plant) ignores it.
    virtual void use() {}
    // Pods and turrets without a tool item selected open the container panel.
    virtual void toggle_pod_panel() {}
};
