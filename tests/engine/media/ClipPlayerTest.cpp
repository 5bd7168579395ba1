/*
 * Plays animation clips on a small node tree and checks the values they write, the methods their
 * events call and the texts the parser refuses. Time comes either from Advance, which moves the
 * player by an exact step, or from scene frames, which also apply the time scale. A Listener on
 * the same node as the player records each call with the clip time, and the tests cut that stamp
 * off where only the order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/MethodList.h"
#include "engine/core/Scene.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/ClipPlayer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "support/LogCapture.h"
#include "support/ResourceRootScope.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::ResourceRootScope;

namespace {

// Writes what clip events call, with the clip's time at the call.
class Listener : public Component {
public:
    std::vector<std::string> calls;
    Ref<ClipPlayer> player;
    bool throwOnPing = false;
    bool dropClipOnNote = false;

    // The time is read before the clip is dropped, so the stamp shows the player as it was at the
    // call. Ping likewise records first and throws afterwards, so a failing call is still listed.
    void Note(const std::string& text) {
        calls.push_back("Note(" + text + ")@" + Stamp());
        if (dropClipOnNote) player->clip = nullptr;
    }
    void Ping() {
        calls.push_back("Ping@" + Stamp());
        if (throwOnPing) throw std::runtime_error("ping failed");
    }
    // Clip events name their method as text, and these are the texts they can reach on this
    // component.
    void Methods(MethodList& m) override {
        m.Method("Note", &Listener::Note);
        m.Method("Ping", &Listener::Ping);
    }

private:
    std::string Stamp() const {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.4f", player ? player->Time() : -1.0f);
        return buf;
    }
};

struct ClipScene {
    ResourceRootScope root{FS_TEST_DATA "/media"};
    Scene scene;
    Ref<Node> title;
    Ref<Listener> listener;
    Ref<ClipPlayer> player;

    // The tree is built inactive because the player starts on activation: its clip and the
    // listener's handle must be there first. With active = false a test can change the clip or the
    // time scale before the start.
    explicit ClipScene(bool active = true) {
        title = Node::Create("Title");
        title->SetActive(false);
        Node::Create("Logo", title.Get())->AddComponent<Image>();
        auto group = Node::Create("Group", title.Get());
        group->AddComponent<CanvasGroup>();
        Node::Create("Star", group.Get())->AddComponent<Image>();
        listener = title->AddComponent<Listener>();
        player = title->AddComponent<ClipPlayer>();
        listener->player = player;
        player->clip = Resources::Load<AnimationClip>("Anim/Intro");
        if (active) title->SetActive(true);
    }
    Node& At(const std::string& path) { return *title->Find(path); }
};

}  // namespace

TEST(ClipPlayerTest, KeyframesTakeTheirValuesAtExactTimesAndHoldAfterTheEnd) {
    struct Case {
        float time;
        Vec2 logo;
        float logoAlpha;
        float scaleY;
        float rotation;
        float groupAlpha;
        bool starActive;
        float starBlue;
    };
    // Values run straight between keys: at 0.5 s the logo is at (50, -20), halfway from (0, -40)
    // at 0 s to (100, 0) at 1 s. The active flag has no values between and simply switches. The
    // clip lasts 3 s and doesn't loop, so the row at 7 s repeats the one at 3 s.
    const std::vector<Case> cases = {
        {0, {0, -40}, 0, 1, 0, 1, false, 0},
        {0.5f, {50, -20}, 0.25f, 1, 22.5f, 0.875f, false, 0.25f},
        {1, {100, 0}, 0.5f, 1, 45, 0.75f, false, 0.5f},
        {1.5f, {100, 0}, 0.75f, 2, 67.5f, 0.625f, true, 0.75f},
        {2, {100, 0}, 1, 3, 90, 0.5f, true, 1},
        {2.5f, {100, 0}, 1, 3, 90, 0.375f, false, 1},
        {3, {100, 0}, 1, 3, 90, 0.25f, false, 1},
        {7, {100, 0}, 1, 3, 90, 0.25f, false, 1},
    };
    LogCapture log;
    ClipScene s;
    ASSERT_TRUE(s.player->clip);
    EXPECT_FLOAT_EQ(s.player->clip->Length(), 3);
    float at = 0;
    for (const auto& c : cases) {
        // Advance takes a step, not a point in time, so it gets the difference from the row
        // before. The first step of 0 checks the values at the very start.
        s.player->Advance(c.time - at);
        at = c.time;
        EXPECT_NEAR(s.player->Time(), std::min(c.time, 3.0f), 1e-5f);
        EXPECT_NEAR(s.At("Logo").AnchoredPosition().x, c.logo.x, 1e-4f) << c.time;
        EXPECT_NEAR(s.At("Logo").AnchoredPosition().y, c.logo.y, 1e-4f) << c.time;
        EXPECT_NEAR(s.At("Logo").GetComponent<Image>()->GetAlpha(), c.logoAlpha, 1e-5f) << c.time;
        EXPECT_NEAR(s.At("Logo").LocalScale().y, c.scaleY, 1e-5f) << c.time;
        EXPECT_NEAR(s.At("Logo").LocalEulerAngles().z, c.rotation, 1e-3f) << c.time;
        EXPECT_NEAR(s.At("Group").GetComponent<CanvasGroup>()->alpha, c.groupAlpha, 1e-5f) << c.time;
        EXPECT_EQ(s.At("Group/Star").ActiveSelf(), c.starActive) << c.time;
        Color star = s.At("Group/Star").GetComponent<Image>()->GetColor();
        EXPECT_NEAR(star.b, c.starBlue, 1e-5f) << c.time;
        // The colour's alpha moves along with its blue: as blue goes from 0 to 1, alpha falls from
        // 1 to 0.5.
        EXPECT_NEAR(star.a, 1 - 0.5f * c.starBlue, 1e-5f) << c.time;
    }
    EXPECT_FALSE(s.player->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST(ClipPlayerTest, EventsFireOnceInOrderOnGameTimeAtAnyTimeScale) {
    const std::vector<std::string> all = {"Note(start)", "Ping", "Note(one)", "Note(late)", "Note()"};
    for (float scale : {1.0f, 100.0f}) {
        ClipScene s(false);
        s.scene.GetTime().SetTimeScale(scale);
        s.title->SetActive(true);  // plays on activation
        EXPECT_TRUE(s.player->IsPlaying());
        int frames = 0;
        // The limit ends the loop if the clip never stops, so that a check below fails instead of
        // the test hanging.
        while (s.player->IsPlaying() && frames < 1000) {
            s.scene.Frame(1.0 / 60.0);
            ++frames;
        }
        std::vector<std::string> names;
        for (auto& c : s.listener->calls) names.push_back(c.substr(0, c.find('@')));
        EXPECT_EQ(names, all) << scale;
        if (scale == 1) {
            // 3 s at 60 frames a second are 180 frames; adding up 1/60 in floating point may shift
            // the end by one.
            EXPECT_NEAR(frames, 180, 1);
            // Each fires in the first frame whose time reaches it.
            for (const auto& c : s.listener->calls) {
                float at = std::stof(c.substr(c.find('@') + 1));
                // Ping and Note(one) are both due at 1 s. A call may come up to one frame late,
                // and 1e-4 allows for the stamp's four decimals.
                float due = c.starts_with("Note(start)") ? 0 : c.starts_with("Note(late)") ? 2.5f : c.starts_with("Note()") ? 3 : 1;
                EXPECT_GE(at + 1e-4f, due) << c;
                EXPECT_LT(at, due + 1.0f / 60 + 1e-4f) << c;
            }
        } else {
            EXPECT_LE(frames, 3);  // 1/60 s x 100 per frame
        }
        // Activated again: from the start, every event once more.
        s.title->SetActive(false);
        s.listener->calls.clear();
        s.title->SetActive(true);
        // Even at scale 1, 400 frames are about 6.7 s, more than twice the clip, so five calls
        // also prove that it doesn't start over by itself.
        for (int i = 0; i < 400; ++i) s.scene.Frame(1.0 / 60.0);
        EXPECT_EQ(s.listener->calls.size(), all.size()) << scale;
    }
}

TEST(ClipPlayerTest, LoopingClipsFireEachPassAndBadEventsAreLogged) {
    LogCapture log;
    ClipScene s(false);
    auto clip = MakeRef<AnimationClip>();
    clip->SetName("Loop");
    clip->SetLength(1);
    clip->SetLoop(true);
    clip->AddEvent({0.5f, "Ping", std::nullopt});
    clip->AddEvent({0.25f, "Missing", std::string("x")});
    clip->AddEvent({0.75f, "Note", std::string("b")});
    s.player->clip = clip;
    s.title->SetActive(true);
    s.listener->throwOnPing = true;
    s.player->Advance(3.6f);  // three whole passes and a part
    std::vector<std::string> names;
    for (auto& c : s.listener->calls) names.push_back(c.substr(0, c.find('@')));
    // 3.6 s pass 0.5 four times and 0.75 three times, hence four Pings and three Notes. A throwing
    // Ping doesn't keep later events from firing.
    EXPECT_EQ(names, (std::vector<std::string>{"Ping", "Note(b)", "Ping", "Note(b)", "Ping", "Note(b)", "Ping"}));
    EXPECT_NEAR(s.player->Time(), 0.6f, 1e-4f);
    EXPECT_TRUE(s.player->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error), 4 + 4);  // the missing method each pass, the failing ping each time
    EXPECT_TRUE(log.Contains(LogLevel::Error, "calls 'Missing', which no component of 'Title' has"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ping failed"));

    // An event that takes the clip away: the step it is in ends with the clip it began with, and
    // nothing plays after it.
    s.listener->calls.clear();
    s.listener->dropClipOnNote = true;
    // From 0.6 to 1.6 the step passes Note at 0.75 and then, in the next pass, Missing at 0.25 and
    // Ping at 0.5. Note drops the player's clip, yet the step still reaches that Ping.
    s.player->Advance(1.0f);
    EXPECT_FALSE(s.player->clip);
    s.player->Advance(1.0f);
    EXPECT_EQ(s.listener->calls.size(), 2u);  // the rest of the pass (Note), the next pass's Ping
}

TEST(ClipPlayerTest, MalformedClipsAreRefusedWithWhatIsWrong) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Mistakes are refused rather than repaired: an unknown member isn't skipped, keys out of
    // order aren't sorted, and a length of 1 isn't stretched to reach an event at 2.
    const std::vector<Case> cases = {
        {R"({"speed": 1})", "unknown member 'speed'"},
        {R"({"tracks": [{"path": "A", "property": "size", "keys": [{"time": 0, "value": 1}]}]})", "unknown property 'size'"},
        {R"({"tracks": [{"property": "alpha", "keys": [{"time": 1, "value": 1}, {"time": 0, "value": 0}]}]})",
         "comes before the key above it"},
        {R"({"tracks": [{"property": "anchoredPosition", "keys": [{"time": 0, "value": [1]}]}]})", "list of 2 numbers"},
        {R"({"tracks": [{"property": "active", "keys": [{"time": 0, "value": 1}]}]})", "true or false"},
        {R"({"tracks": [{"property": "alpha", "keys": []}]})", "needs a list of keys"},
        {R"({"events": [{"time": -1, "method": "A"}]})", "not a number of seconds"},
        {R"({"events": [{"time": 1, "method": ""}]})", "name of a 'method'"},
        {R"({"events": [{"time": 1, "method": "A", "argument": 3}]})", "'argument' must be a text"},
        {R"({"length": 1, "events": [{"time": 2, "method": "A"}]})", "must reach the last key and event"},
        {R"([1])", "the clip must be an object"},
    };
    for (const auto& c : cases) {
        try {
            // The second argument is the name to report. It must appear in the message beside the
            // mistake, so that whoever reads the error knows which clip to mend.
            AnimationClip::Parse(c.text, "Bad.anim.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Bad.anim.json"), std::string::npos) << e.what();
        }
    }
}
