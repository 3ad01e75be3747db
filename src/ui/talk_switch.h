#pragma once
// Push-to-talk: the switch of voice sending, latched off after a refusal so
// that a key held down after the microphone failed brings one notice, not
// one a frame. Offline voice only serves to call a house cat within reach.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// What the switch asks of the network layer's talk control. The Net node
// implements it; the HUD finds it at the tree's root.
class TalkLink {
public:
    virtual ~TalkLink() = default;
    virtual bool voice_online() const = 0;
    // Switches sending; a non-empty answer is why the microphone cannot be used.
    virtual std::string talk(bool on) = 0;
};

// What offline talk asks of the house life: whether a cat is within the
// voice's 25 m. The game's house link implements it once the hero is in.
class CatListener {
public:
    virtual ~CatListener() = default;
    virtual bool cat_listens() const = 0;
};

class TalkSwitch {
public:
    TalkLink* voice = nullptr;                     // null: no network node, nothing switches
    std::function<void(std::string_view)> notify;  // shows a refusal

    bool talking = false;

    // None: offline, no cat hears.
    void set_cat_listener(std::unique_ptr<CatListener> cat) { _cat = std::move(cat); }
    void set_talking(bool on);
    // The button's text while off and on.
    std::string button_text() const { return talking ? "● Вас слышно" : "🎤 Говорить"; }

private:
    std::unique_ptr<CatListener> _cat;
    bool _talk_denied = false;
};
