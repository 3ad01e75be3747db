#pragma once
// The tests' bag for the props part: what the server's refusals give back
// and take back lands in one Inventory the test reads.
#include "items/contents.h"
#include "props/prop_bag.h"

struct FakePropBag final : PropBag {
    Inventory& bag;
    explicit FakePropBag(Inventory& into) : bag(into) {}
    void give_back(int item, int count) override { Contents::add(bag, item, count); }
    void take_back(int item, int count) override { Contents::take(bag, item, count); }
};
