#pragma once
// BotVoice: the bot's ears and mouth in the voice chat. It takes the place of
// the microphone voice node in the network service: every relayed voice
// packet of a human player is buffered per speaker until 0.8 s of silence,
// sent to the talk service to be heard, the words are answered (a request is
// decided and carried out by the bot), and the reply comes back as voice
// codec bytes that leave at the codec's rate as if from a microphone. While
// the service does not answer, the bot plays silently and asks again every
// 60 s. Requests run off the main thread, one at a time; the frame loop
// never waits for them. A call that gets no answer within CALL_DEADLINE
// (a hung or stopped service) counts as the service gone: the bot lets go
// of whoever it stood for, says once that its brain does not answer, and
// plays on.
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "audio/voice_node.h"
#include "bot/talk_call.h"
#include "bot/talk_request.h"
#include "bot/voice_pacer.h"

class Bot;

class BotVoice final : public VoiceNode {
public:
    static constexpr double UTTER_GAP = 0.8;
    static constexpr size_t MIN_UTTER = 4000;
    static constexpr size_t MAX_UTTER = 120000;
    static constexpr double GREET_RANGE = 9.0;
    static constexpr double GREET_AGAIN = 600.0;
    static constexpr double HEALTH_EVERY = 60.0;
    static constexpr double HOLD = 30.0;
    static constexpr double HEARD_HOLD = 40.0;
    static constexpr double HEARD_RANGE = 8.0;
    static constexpr double CALL_DEADLINE = 10.0;
    static constexpr const char* PROGRAM = "lumivarden-talk";

    BotVoice(Bot& bot, TalkCall call, bool off);
    ~BotVoice() override;

    // --- what the network service calls
    bool start_talk() override { return false; }
    void stop_talk() override {}
    void hear(int peer, const std::vector<uint8_t>& data) override;
    void apply_volume() override {}
    void forget(int peer) override;

    // --- what the bot calls
    void hold(int peer, double seconds = HOLD);
    void end_hold() { talk_until = 0.0; }
    bool holding() const { return _t < talk_until || is_speaking(); }
    int hold_peer() const;
    bool is_speaking() const { return _pacer.speaking(); }
    int someone_talking() const;
    // A spoken report of finished work or a paid deal ("done").
    void say_cmd(int peer, const std::string& nick, const std::string& kind, const std::string& what);
    void react_hit(int peer, const std::string& nick);
    void react_pod(int peer, const std::string& nick);

    // One frame on the voice's own clock (the tree calls it; tests call it).
    void frame(double delta);
    bool service_up() const { return _up; }
    bool busy() const { return _busy; }
    size_t queued() const { return _queue.size(); }
    double clock() const { return _t; }

    int talk_peer = -1;
    double talk_until = 0.0;
    std::set<std::string> bot_names;

protected:
    void _process(double delta) override { frame(delta); }

private:
    using Then = std::function<void(const TalkAnswer&)>;
    void call(const std::string& method, const std::string& path, const std::string& body, const std::string& type,
              Then then);
    void finish() { _busy = false; }
    // No answer came (refused, broken or past the deadline): silent play,
    // the hold let go, said once an outage.
    void went_down();
    void health();
    void handle(int peer, std::vector<uint8_t> bytes);
    void treat(int peer, const std::string& nick, const std::string& text, const engine::Json& cmd);
    // Asks for a reply and says it; `done(said)` runs when that is settled.
    void answer(int peer, TalkRequest request, std::function<void(bool)> done);
    void greet();
    bool may_speak() const { return _up && !_busy && !is_speaking() && !_off; }
    std::string nick_of(int peer) const;

    Bot& _bot;
    TalkCall _call;
    bool _off = false;
    double _t = 0.0;
    std::map<int, std::vector<uint8_t>> _buf;
    std::map<int, double> _last;
    std::deque<std::pair<int, std::vector<uint8_t>>> _queue;
    bool _busy = false;
    std::optional<std::future<TalkAnswer>> _pending;
    Then _then;
    std::string _pending_path;
    double _pending_since = 0.0;
    VoicePacer _pacer;
    bool _up = false;
    bool _checked = false;
    double _health_left = 0.0;
    bool _warned = false;
    std::map<std::string, double> _greeted;
    double _greet_left = 3.0;
    std::map<std::string, double> _hit_said, _pod_said;
};
