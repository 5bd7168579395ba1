#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/App.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/backend/SdlBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// A window (SDL's dummy video driver in tests) 960x720: the canvas is letterboxed to 960x540
// with bars of 90 pixels above and below. SDL events are pushed as the system would send them.
struct WindowRun {
    testing_support::LogCapture quiet;
    std::unique_ptr<App> app;
    SdlBackend* backend = nullptr;
    Ref<Button> button;
    Ref<InputField> field;
    int clicks = 0;

    explicit WindowRun(bool software = false) {
        Screen::SetSize(1920, 1080);
        SdlBackend::Settings settings;
        settings.software = software;
        settings.windowWidth = 960;
        settings.windowHeight = 720;
        settings.maxFramesPerSecond = 0;
        auto b = std::make_unique<SdlBackend>(settings);
        backend = b.get();
        app = std::make_unique<App>(AppOptions{}, std::move(b));
        Scene::Batch batch(app->GetScene());
        Node::Create("EventSystem")->AddComponent<EventSystem>();
        auto canvas = Node::Create("Canvas");
        canvas->AddComponent<Canvas>();
        // The button fills the canvas's left half, the field its right half.
        auto left = Node::Create("Button", canvas.Get());
        left->SetAnchoredPosition({-480, 0});
        left->SetSizeDelta({960, 1080});
        left->AddComponent<Image>();
        button = left->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        auto right = Node::Create("Field", canvas.Get());
        right->SetAnchoredPosition({480, 0});
        right->SetSizeDelta({960, 1080});
        right->AddComponent<Image>();
        field = right->AddComponent<InputField>();
        field->textComponent = Node::Create("Text", right.Get())->AddComponent<Text>();
    }

    void Start() {
        backend->Start(*app);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
        }
        Push(e);
    }
    static void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        Push(e);
    }
    void Frame() { app->Step(); }
};

}  // namespace

TEST(SdlBackendTest, MouseKeysTextAndQuitReachTheScene) {
    WindowRun run;
    run.Start();
    run.Frame();
    // A click in the left half of the letterboxed canvas; one in the top bar hits nothing.
    WindowRun::Mouse(SDL_MOUSEMOTION, 200, 300);
    WindowRun::Mouse(SDL_MOUSEBUTTONDOWN, 200, 300);
    WindowRun::Mouse(SDL_MOUSEBUTTONUP, 200, 300);
    WindowRun::Mouse(SDL_MOUSEBUTTONDOWN, 200, 40);
    WindowRun::Mouse(SDL_MOUSEBUTTONUP, 200, 40);
    run.Frame();
    EXPECT_EQ(run.clicks, 1);
    Vec2 p = run.app->GetScene().Service<Input>().PointerPosition();
    EXPECT_NEAR(p.x, 0 + 200 * 2, 0.5f);
    EXPECT_NEAR(p.y, 1080 - (40 - 90) * 2, 0.5f);  // above the canvas, y up

    // Keys drive actions; typed text and backspace go to the selected field.
    WindowRun::Key(SDL_KEYDOWN, SDLK_SPACE);
    run.Frame();
    EXPECT_TRUE(run.app->GetScene().Service<Input>().IsPressed("DFast"));
    WindowRun::Key(SDL_KEYUP, SDLK_SPACE);
    WindowRun::Mouse(SDL_MOUSEBUTTONDOWN, 700, 300);
    WindowRun::Mouse(SDL_MOUSEBUTTONUP, 700, 300);
    run.Frame();
    EXPECT_FALSE(run.app->GetScene().Service<Input>().IsPressed("DFast"));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "héllo", sizeof(text.text.text));
    WindowRun::Push(text);
    WindowRun::Key(SDL_KEYDOWN, SDLK_BACKSPACE);
    run.Frame();
    EXPECT_EQ(run.field->GetText(), "héll");

    // A touch is the same pointer: finger coordinates are fractions of the window.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    WindowRun::Push(finger);
    finger.type = SDL_FINGERUP;
    WindowRun::Push(finger);
    run.Frame();
    EXPECT_EQ(run.clicks, 2);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    WindowRun::Push(quit);
    run.Frame();
    EXPECT_TRUE(run.app->QuitRequested());
}

TEST(SdlBackendTest, KeysTypedIntoAFocusedFieldAreTextNotActions) {
    WindowRun run;
    run.Start();
    run.Frame();
    Input& input = run.app->GetScene().Service<Input>();
    auto typeSpace = [] {
        WindowRun::Key(SDL_KEYDOWN, SDLK_SPACE);
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        SDL_strlcpy(text.text.text, " ", sizeof(text.text.text));
        WindowRun::Push(text);
    };
    // The click selects the field; from the next frame on it takes the keys.
    WindowRun::Mouse(SDL_MOUSEBUTTONDOWN, 700, 300);
    WindowRun::Mouse(SDL_MOUSEBUTTONUP, 700, 300);
    run.Frame();
    ASSERT_TRUE(run.field->IsFocused());
    EXPECT_TRUE(input.IsTypingText());
    typeSpace();
    WindowRun::Key(SDL_KEYDOWN, SDLK_LCTRL);
    run.Frame();
    EXPECT_EQ(run.field->GetText(), " ");
    EXPECT_FALSE(input.IsPressed("DFast"));
    EXPECT_FALSE(input.WasPressedThisFrame("DFast"));
    WindowRun::Key(SDL_KEYUP, SDLK_SPACE);
    WindowRun::Key(SDL_KEYUP, SDLK_LCTRL);
    run.Frame();

    // Return ends the edit once (the field's own submit, not the event system's as well).
    std::vector<std::string> ended;
    run.field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    WindowRun::Key(SDL_KEYDOWN, SDLK_RETURN);
    run.Frame();
    EXPECT_EQ(ended, std::vector<std::string>{" "});
    EXPECT_FALSE(input.WasPressedThisFrame(Input::kSubmit));
    WindowRun::Key(SDL_KEYUP, SDLK_RETURN);
    run.Frame();
    run.field->onEndEdit.RemoveAllListeners();

    // Once the field no longer takes text, the same key is the action again; a key held while
    // the field took focus is let go all the same.
    EXPECT_FALSE(input.IsTypingText());
    WindowRun::Key(SDL_KEYDOWN, SDLK_SPACE);
    run.Frame();
    EXPECT_TRUE(input.IsPressed("DFast"));
    WindowRun::Mouse(SDL_MOUSEBUTTONDOWN, 200, 300);
    WindowRun::Mouse(SDL_MOUSEBUTTONUP, 200, 300);
    WindowRun::Mouse(SDL_MOUSEBUTTONDOWN, 700, 300);
    WindowRun::Mouse(SDL_MOUSEBUTTONUP, 700, 300);
    run.Frame();
    ASSERT_TRUE(input.IsTypingText());
    WindowRun::Key(SDL_KEYUP, SDLK_SPACE);
    run.Frame();
    EXPECT_FALSE(input.IsPressed("DFast"));
}

TEST(SdlBackendTest, TheWindowDrawsAndWritesTheCanvasAsAPicture) {
    WindowRun run;
    run.Start();
    EXPECT_FALSE(run.backend->RendererName().empty());
    run.Frame();
    testing_support::TempDir dir;
    ASSERT_TRUE(run.backend->Screenshot(run.app->GetScene(), dir.File("shot.png")));
    SDL_RWops* rw = SDL_RWFromFile(dir.File("shot.png").c_str(), "rb");
    ASSERT_NE(rw, nullptr);
    // The picture is the canvas itself (1920x1080), not the letterboxed window.
    unsigned char header[24];
    ASSERT_EQ(SDL_RWread(rw, header, 1, sizeof(header)), sizeof(header));
    SDL_RWclose(rw);
    auto be32 = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
    EXPECT_EQ(be32(16), 1920);
    EXPECT_EQ(be32(20), 1080);
}

// Without an accelerated renderer the window's frame is drawn by the same software rasteriser
// as headless runs and uploaded whole: its picture is the headless one, pixel for pixel.
TEST(SdlBackendTest, WithoutAcceleratedRendererTheWindowDrawsTheHeadlessPicture) {
    WindowRun run(true);
    {
        Scene::Batch batch(run.app->GetScene());
        auto canvas = run.app->GetScene().Find("Canvas");
        auto panel = Node::Create("Panel", canvas.Get());
        panel->SetSizeDelta({900, 500});
        panel->SetLocalEulerAngles({0, 0, 10});
        panel->AddComponent<Image>()->SetColor(Color(0.2f, 0.5f, 0.9f, 0.6f));
        auto label = Node::Create("Label", panel.Get());
        label->SetSizeDelta({800, 200});
        label->AddComponent<Text>()->SetText("命运之轮 <color=#FFD27F>turns</color>");
    }
    run.Start();
    EXPECT_TRUE(run.quiet.Contains("frames drawn in software"));
    EXPECT_EQ(run.backend->RendererName(), "software");
    run.Frame();
    testing_support::TempDir dir;
    ASSERT_TRUE(run.backend->Screenshot(run.app->GetScene(), dir.File("window.png")));
    HeadlessBackend headless;
    ASSERT_TRUE(headless.Screenshot(run.app->GetScene(), dir.File("headless.png")));
    auto bytes = [&](const std::string& name) {
        std::ifstream in(dir.File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string window = bytes("window.png");
    EXPECT_GT(window.size(), 1000u);
    EXPECT_TRUE(window == bytes("headless.png"));
}
