#pragma once
// The tests' cat: it hears while the test says it is near.
#include "ui/talk_switch.h"

struct FakeCatListener final : CatListener {
    bool near = true;
    bool cat_listens() const override { return near; }
};
