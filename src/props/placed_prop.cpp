#include "props/placed_prop.h"

void PlacedProp::setup(int kind) {
    item = kind;
    add_to_group("placed_props");
    if (item == ItemIds::SAFE) add_to_group(CLAIM_GROUP);
}
