#pragma once
// Online play in the main menu: the online and recovery code screens filled
// through the menu's online hooks, the game scene once the Net is connected,
// and the menu opened on the online screen after a refusal or a reconnect
// request.
class ClientScenes;
class Net;
class Settings;

void install_online_menu(ClientScenes& scenes, Net& net, Settings& settings);
