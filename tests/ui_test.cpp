// The user interface: buttons and their handlers, clicks, the selected element, fills and texts.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/debug_draw.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "tests/harness.h"

namespace {

// A panel manager with button handlers of every argument kind.
class Handlers : public plat::Component {
public:
    // One entry for each call, with its argument written into the text, so that a single
    // comparison checks order, number and arguments together.
    std::vector<std::string> calls;
    void Open() { calls.push_back("Open"); }
    void Buy(int n) { calls.push_back("Buy" + std::to_string(n)); }
    // std::to_string writes six decimals, so 0.5 becomes "0.500000"; the first four characters
    // give "0.50".
    void Scale(float f) { calls.push_back("Scale" + std::to_string(f).substr(0, 4)); }
    void Toggle(bool b) { calls.push_back(b ? "Toggle:on" : "Toggle:off"); }
    void Named(std::string s) { calls.push_back("Named:" + s); }
    void Show(plat::GameObject* o) { calls.push_back("Show:" + (o ? o->name() : std::string("null"))); }
    // Connects the names used in the bindings with the methods. It is built on the first call and
    // shared by all instances, so a handler missing here cannot be found by name.
    static const plat::MethodTable& Table() {
        static const plat::MethodTable t = plat::MethodTable()
                                               .Add("Open", &Handlers::Open)
                                               .Add("Buy", &Handlers::Buy)
                                               .Add("Scale", &Handlers::Scale)
                                               .Add("Toggle", &Handlers::Toggle)
                                               .Add("Named", &Handlers::Named)
                                               .Add("Show", &Handlers::Show);
        return t;
    }
    const plat::MethodTable* Methods() const override { return &Table(); }
};

// Whether the event system had a selection when its per-frame call ran (as the joystick asks).
class SelectionProbe : public plat::Component {
public:
    // One entry for each frame in which Update ran; back() is the latest frame.
    std::vector<bool> seen;
    void Update() override {
        // Reads the selection in the middle of the frame. A test that looks after Step cannot tell
        // whether the selection was made before or after the per-frame calls.
        seen.push_back(scene().System<plat::EventSystem>().currentSelectedGameObject() != nullptr);
    }
};

class UiTest : public testkit::GameTest {
protected:
    // Set by PlayUi and owned by the scene: it must not be used once the "Manager" object has been
    // destroyed.
    Handlers* handlers = nullptr;

    // Builds two buttons on one panel, and a bar that has no button. Tests switch the panel off to
    // reach both buttons through their parent.
    void PlayUi() {
        Play([](plat::Scene& s) {
            auto& manager = s.CreateObject("Manager");
            auto& h = manager.AddComponent<Handlers>();
            // Sits on the manager and not on the panel, so it goes on recording while the panel is
            // off.
            manager.AddComponent<SelectionProbe>();
            auto& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<plat::Canvas>();
            auto& panel = s.CreateObject("ShopPanel", &canvas);
            auto& buy = s.CreateObject("BuyButton", &panel);
            buy.transform().SetPosition(plat::Vec3(540, 300, 0));
            // The press at (560, 310) in the selection test is 20 and 10 away from the button's
            // position, within this size.
            buy.AddComponent<plat::RectTransform>().sizeDelta = plat::Vec2(200, 80);
            auto& b = buy.AddComponent<plat::Button>();
            // Six bindings on one button, one for each kind of argument. Their order matters,
            // since the click test expects the calls in just this order, and another test counts
            // them.
            b.onClick.AddBinding(h, "Open");
            b.onClick.AddBinding(h, "Buy", 3);
            b.onClick.AddBinding(h, "Scale", 0.5f);
            b.onClick.AddBinding(h, "Toggle", true);
            b.onClick.AddBinding(h, "Named", std::string("Zebra"));
            // The panel goes in as a handle, the form in which a binding refers to an object of
            // the scene.
            b.onClick.AddBinding(h, "Show", plat::Handle<plat::GameObject>(&panel));
            auto& close = s.CreateObject("CloseButton", &panel);
            close.transform().SetPosition(plat::Vec3(900, 1700, 0));
            close.AddComponent<plat::RectTransform>().sizeDelta = plat::Vec2(100, 100);
            close.AddComponent<plat::Button>().onClick.AddBinding(h, "Open");
            auto& bar = s.CreateObject("HealthBar", &canvas);
            bar.AddComponent<plat::Image>();
            bar.AddComponent<plat::Text>();
        });
        // The component exists only after Play has built the scene, so the pointer is fetched
        // here.
        handlers = &Get<Handlers>("Manager");
    }
    plat::EventSystem& events() { return scene().System<plat::EventSystem>(); }
};

TEST_F(UiTest, ClickRunsBoundHandlersInOrderWithTheirArgumentsThenRuntimeHandlers) {
    PlayUi();
    auto& button = Get<plat::Button>("BuyButton");
    // Added after the scene was built. Listeners added from code have to come after every bound
    // handler, and among themselves in the order they were added.
    button.onClick.AddListener(plat::Owner::RunningGame(), [&] { handlers->calls.push_back("runtime1"); });
    button.onClick.AddListener(plat::Owner::RunningGame(), [&] { handlers->calls.push_back("runtime2"); });
    // Here the button is given by its full path; other tests use the bare name.
    ASSERT_TRUE(events().QueueClick("Canvas/ShopPanel/BuyButton"));
    EXPECT_TRUE(handlers->calls.empty()) << "a click waits for step 4";
    Step(1);
    EXPECT_EQ(handlers->calls, (std::vector<std::string>{"Open", "Buy3", "Scale0.50", "Toggle:on", "Named:Zebra",
                                                         "Show:ShopPanel", "runtime1", "runtime2"}));
}

TEST_F(UiTest, ClickIsIgnoredByInactiveOrNonInteractableButtons) {
    PlayUi();
    struct Case {
        const char* what;
        // Brings the button into the state in which a click must do nothing.
        std::function<void(plat::Button&)> arrange;
    };
    const std::vector<Case> cases = {
        {"not interactable", [](plat::Button& b) { b.SetInteractable(false); }},
        {"panel switched off", [](plat::Button& b) { b.gameObject().parent()->SetActive(false); }},
        {"button disabled", [](plat::Button& b) { b.SetEnabled(false); }},
    };
    for (const auto& c : cases) {
        c.arrange(Get<plat::Button>("BuyButton"));
        // Queued after the state was changed, and carried out, or ignored, in the step below.
        events().QueueClick("BuyButton");
        Step(1);
        EXPECT_TRUE(handlers->calls.empty()) << c.what;
        // Undoes all three changes whatever the case was, so that each case starts from a working
        // button and shows the effect of its own change alone.
        Get<plat::Button>("BuyButton").SetInteractable(true);
        Get<plat::Button>("BuyButton").SetEnabled(true);
        Get("ShopPanel").SetActive(true);
    }
    // Invoking the listeners from code calls them whatever the state, and selects nothing.
    Get<plat::Button>("BuyButton").SetInteractable(false);
    Get<plat::Button>("BuyButton").InvokeListeners();
    // The six bindings made in PlayUi; this test adds no listener from code.
    EXPECT_EQ(handlers->calls.size(), 6u);
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
}

TEST_F(UiTest, ClickOnUnknownButtonLogsAndDoesNothing) {
    PlayUi();
    // The two refusals differ: the first name belongs to no object, the second to an object
    // without a button. Each returns false at once and logs its own warning.
    EXPECT_FALSE(events().QueueClick("NoSuchButton"));
    EXPECT_FALSE(events().QueueClick("HealthBar"));
    // A refused click must not wait in the queue either, so a step is run before the calls are
    // checked.
    Step(1);
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "no button named \"NoSuchButton\""));
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "\"HealthBar\" has no button"));
    EXPECT_TRUE(handlers->calls.empty());
}

TEST_F(UiTest, PressOnButtonSelectsItAndPressOnNothingClearsTheSelection) {
    PlayUi();
    auto& input = game().Get<plat::Input>();
    auto& probe = Get<SelectionProbe>("Manager");
    input.TouchDown(0, {560, 310});  // on the buy button
    Step(1);
    EXPECT_EQ(events().currentSelectedGameObject(), &Get("BuyButton"));
    EXPECT_TRUE(probe.seen.back()) << "the selection is made before the per-frame calls";
    input.TouchUp(0);
    // Covers the release, so that a selection tied to the finger being down would be gone by now.
    Step(2);
    EXPECT_EQ(events().currentSelectedGameObject(), &Get("BuyButton")) << "a selection outlives the press";
    // This point is far from both buttons.
    input.TouchDown(0, {100, 900});  // on nothing
    Step(1);
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
    // The clearing too is done before the per-frame calls: the probe saw no selection in the same
    // frame.
    EXPECT_FALSE(probe.seen.back());
    EXPECT_TRUE(handlers->calls.empty()) << "a press selects; it does not click";
}

TEST_F(UiTest, SelectionIsDroppedWhenTheButtonIsSwitchedOffOrStopsBeingInteractable) {
    PlayUi();
    // Both ways of losing the selection run in one scene, so each pass puts the panel and the
    // button back at its end.
    for (int variant = 0; variant < 2; ++variant) {
        events().SetSelectedGameObject(&Get("CloseButton"));
        // A selection made from code must first survive a frame; only then is its loss below due
        // to the change.
        Step(1);
        ASSERT_NE(events().currentSelectedGameObject(), nullptr);
        if (variant == 0)
            Get("ShopPanel").SetActive(false);
        else
            Get<plat::Button>("CloseButton").SetInteractable(false);
        Step(1);
        EXPECT_EQ(events().currentSelectedGameObject(), nullptr) << variant;
        Get("ShopPanel").SetActive(true);
        Get<plat::Button>("CloseButton").SetInteractable(true);
    }
}

TEST_F(UiTest, PressOnNonInteractableButtonClearsTheSelection) {
    PlayUi();
    // Another button is selected first, so that the press has something to clear. A button that is
    // not interactable counts like empty ground and does not leave the old selection standing.
    events().SetSelectedGameObject(&Get("CloseButton"));
    Get<plat::Button>("BuyButton").SetInteractable(false);
    game().Get<plat::Input>().TouchDown(0, {540, 300});
    Step(1);
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
}

TEST_F(UiTest, FillAmountIsClampedAndANaNIsRefused) {
    PlayUi();
    auto& bar = Get<plat::Image>("HealthBar");
    // Pairs of the value set and the value kept: -3 is raised to 0, 1.5 is lowered to 1, and the
    // upper bound itself passes unchanged.
    const std::vector<std::pair<float, float>> cases = {{0.25f, 0.25f}, {-3, 0}, {1.5f, 1}, {1, 1}};
    for (auto [in, out] : cases) {
        bar.SetFillAmount(in);
        EXPECT_FLOAT_EQ(bar.fillAmount(), out) << in;
    }
    // A known value to fall back on. Comparisons with NaN are false, so a plain clamp to 0..1
    // could let it through; it has to be refused, with 0.4 still in place afterwards.
    bar.SetFillAmount(0.4f);
    bar.SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.4f);
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "not a number"));
}

TEST_F(UiTest, HandlerOfADestroyedTargetIsSkippedWithALogLine) {
    PlayUi();
    // This button is under the canvas, so it outlives the manager that its only binding points to.
    auto& button = Get<plat::Button>("CloseButton");
    Get("Manager").scene().Destroy(Get("Manager"));
    // Destruction takes effect at the end of a frame, so the target is gone only after this step.
    // From here on the handlers pointer must not be used.
    Step(1);
    button.InvokeListeners();
    EXPECT_TRUE(log().Contains(plat::LogType::Warning, "target no longer exists"));
}

// ---- The immediate-mode overlay ----

class FrameLabel : public plat::GuiBehaviour {
public:
    int draws = 0;
    void OnGUI() override {
        ++draws;
        // Two percent of the screen height in whole pixels, rounded down: a height of 1920 gives
        // 38. It serves as both the row's height and the font size.
        int h = ScreenHeight() * 2 / 100;
        Label({0, 0, static_cast<float>(ScreenWidth()), static_cast<float>(h)}, "16.7 ms (60 fps)", h,
              plat::Color{0, 0, 0.5f, 1});
    }
};

TEST_F(UiTest, DrawPassRunsOnlyWhenAskedAndRecordsItsLabels) {
    Play([](plat::Scene& s) {
        s.CreateObject("Overlay").AddComponent<FrameLabel>();
        // An overlay that is switched off must add nothing to the pass, which is why exactly one
        // label is expected below.
        auto& off = s.CreateObject("OffOverlay");
        off.AddComponent<FrameLabel>();
        off.SetActive(false);
    });
    auto& overlay = Get<FrameLabel>("Overlay");
    auto& draw = game().Get<plat::DebugDraw>();
    Step(5);
    EXPECT_EQ(overlay.draws, 0) << "never drawn headless unless asked";
    // One request stands for one pass, carried out in the next step.
    draw.RequestDrawPass();
    Step(1);
    EXPECT_EQ(overlay.draws, 1);
    EXPECT_EQ(Get<FrameLabel>("OffOverlay").draws, 0);
    ASSERT_EQ(draw.labels().size(), 1u);
    const plat::GuiLabel& l = draw.labels()[0];
    EXPECT_EQ(l.text, "16.7 ms (60 fps)");
    EXPECT_EQ(l.rect, (plat::GuiRect{0, 0, 1080, 38}));
    EXPECT_EQ(l.fontSize, 38);
    EXPECT_EQ(l.color, (plat::Color{0, 0, 0.5f, 1}));
    EXPECT_EQ(l.owner, "Overlay");
    // Three more frames without a request: neither the overlay's count nor the number of passes
    // may grow.
    Step(3);
    EXPECT_EQ(overlay.draws, 1);
    EXPECT_EQ(draw.passes(), 1);
}

}  // namespace
