#pragma once
// The user interface: canvases, screen rectangles, texts, images, buttons and the event system's
// selection. Nothing is drawn headless; every element keeps its state so that tests can read it.
//
// Screen-space elements live under a screen-space canvas; their transform position is in screen
// pixels (x to the right, y up, origin at the bottom-left corner), so moving a UI object is writing
// its position. Panels are plain objects switched on and off.
#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"

namespace plat {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Red() { return {1, 0, 0, 1}; }
    static Color Green() { return {0, 1, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

// The root of a group of UI elements. A screen-space canvas lays its elements out in screen pixels;
// a world-space one sits in the 3D world and is reached by rays, not by screen presses.
class Canvas : public Component {
public:
    enum class Mode { ScreenSpace, WorldSpace };
    Mode renderMode = Mode::ScreenSpace;
};

// The screen rectangle of a UI element: its transform position is the rectangle's centre and
// sizeDelta its width and height in pixels at scale 1.
class RectTransform : public Component {
public:
    Vec2 sizeDelta{100, 100};

    Vec2 screenPosition() const;
    void SetScreenPosition(const Vec2& p);
    // Whether a screen point lies in the rectangle (scaled by the object's world scale).
    bool Contains(const Vec2& screenPoint) const;
    // Whether the element sits under a screen-space canvas (or under none at all).
    bool OnScreen() const;
};

class Text : public Component {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    Color color;
    int fontSize = 32;

private:
    std::string text_;
};

class Image : public Component {
public:
    enum class Type { Simple, Filled };
    Type type = Type::Simple;
    Color color;
    std::string sprite;  // the sprite's name

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number leaves the fill unchanged and logs a warning.
    void SetFillAmount(float f);

private:
    float fillAmount_ = 1;
};

// A click handler bound by scene data: the registered method of that name on the target component,
// with one optional argument.
struct ClickBinding {
    Handle<Component> target;
    std::string method;
    Arg arg;
};

// The listeners of a button: bindings from scene data first, in the order bound, then handlers
// added by code, in the order added.
class ClickEvent {
public:
    void AddBinding(Component& target, std::string method, Arg arg = {});
    // Returns an id for RemoveListener; the handler is skipped once its owner is gone.
    int AddListener(Owner owner, std::function<void()> handler);
    void RemoveListener(int id);
    void RemoveAllListeners();  // removes the handlers added by code; the bindings stay
    // Calls every binding and handler, whatever the state of the button.
    void Invoke(Game& game) const;
    size_t bindingCount() const { return bindings_ ? bindings_->size() : 0; }
    size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }

private:
    struct Listener {
        int id;
        Owner owner;
        std::function<void()> handler;
    };
    // Each change makes new lists, so that a click holds the lists it started with (a handler may
    // add or remove handlers of its button) without copying them.
    std::shared_ptr<const std::vector<ClickBinding>> bindings_;
    std::shared_ptr<const std::vector<Listener>> listeners_;
    int nextId_ = 1;
};

class Button : public Component {
public:
    ClickEvent onClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Whether a press or a click would reach it: interactable, enabled and active in the scene.
    bool IsInteractable() const;
    // Calls every listener now, whatever the state of the button (ClickTheButton).
    void InvokeListeners() { onClick.Invoke(game()); }

    void EngineLive() override;
    void EngineDestroyed() override;

private:
    bool interactable_ = true;
};

// The scene's event system: the selected element, queued clicks and screen presses on buttons.
// At the start of step 4 it drops a selection that was switched off or stopped being interactable,
// applies the press of the frame's primary pointer (a press beginning on an interactable button
// selects it, on anything else clears the selection), then runs the clicks queued for the frame.
class EventSystem : public SceneSystem {
public:
    explicit EventSystem(Scene& scene) : scene_(scene) {}

    GameObject* currentSelectedGameObject() const;
    Button* selectedButton() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* obj);

    // Queues a click as a player's tap; it runs at the start of the next step 4 (this frame's if
    // step 4 has not begun). The button is found by object name or path; an unknown one logs a
    // warning and returns false. A click on a button that by then is inactive or not interactable
    // does nothing. A click also selects the button, as a tap does.
    bool QueueClick(const std::string& nameOrPath);
    void QueueClick(Button& button);
    size_t pendingClicks() const { return clicks_.size(); }

    // The topmost interactable screen button under a screen point, or null.
    Button* ButtonAt(const Vec2& screenPoint) const;

    void BeforeUpdate() override;

private:
    void Prune();
    Scene& scene_;
    Handle<Button> selected_;
    std::vector<Handle<Button>> clicks_;
    std::vector<Handle<Button>> clicksRunning_;  // the clicks being run, kept for its storage
};

}  // namespace plat
