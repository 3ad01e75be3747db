#include "net/fish_net.h"

FishNet::FishNet() : engine::Node("FishNet") {}
