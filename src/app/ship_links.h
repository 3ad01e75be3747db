#pragma once
// The ships' links to the rest of the game scene: the hero as the rider the
// ships carry and seat, the HUD's piloting mode, the solar system's ship and
// planet switches, the launch pad's finish, the spots file and its key, and
// the server for shared ships.
class Net;
class World;

void link_ships(World& world, Net* net);
