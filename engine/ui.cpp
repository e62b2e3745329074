/*
 * Covers hit testing of UI rectangles, the handler lists behind clicks, and the choice of the
 * selected button. Once per call, BeforeUpdate drops a stale selection, lets a pointer press
 * select the button under it, and then runs the queued clicks. Handler lists are never changed in
 * place: each edit builds a new list, so Invoke can walk the one it holds while handlers edit the
 * event. Buttons and targets are kept as handles and looked up again at the moment of use, since
 * they may be destroyed in between.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/game.h"
#include "platform/input.h"

namespace plat {

// ---- RectTransform ----

Vec2 RectTransform::screenPosition() const {
    Vec3 p = transform().position();
    return {p.x, p.y};
}

void RectTransform::SetScreenPosition(const Vec2& p) {
    Vec3 old = transform().position();
    // Keeps the depth, as a screen position only carries x and y.
    transform().SetPosition(Vec3(p.x, p.y, old.z));
}

bool RectTransform::Contains(const Vec2& point) const {
    Vec2 c = screenPosition();
    Vec3 s = transform().lossyScale();
    // The position is the centre, and fabs keeps mirrored objects hittable. With a width of 100,
    // an x scale of -2 and the centre at x = 300, hw is 100 and x from 200 to 400 counts, edges
    // included.
    float hw = std::fabs(sizeDelta.x * s.x) * 0.5f;
    float hh = std::fabs(sizeDelta.y * s.y) * 0.5f;
    return point.x >= c.x - hw && point.x <= c.x + hw && point.y >= c.y - hh && point.y <= c.y + hh;
}

bool RectTransform::OnScreen() const {
    Canvas* canvas = GetComponentInParent<Canvas>();
    // A rectangle with no canvas above it counts as on screen.
    return !canvas || canvas->renderMode == Canvas::Mode::ScreenSpace;
}

// ---- Image ----

void Image::SetFillAmount(float f) {
    // Tested before clamping, because comparisons with NaN are false and a range check could let
    // it through.
    if (std::isnan(f)) {
        log().Warning("Image on " + gameObject().name() + ": fill amount is not a number; left at " +
                      std::to_string(fillAmount_));
        return;
    }
    fillAmount_ = Clamp01(f);
}

// ---- ClickEvent ----

// A list changed into a new one (the old one stays as it is for a click holding it).
template <class T, class F>
static std::shared_ptr<const std::vector<T>> Changed(const std::shared_ptr<const std::vector<T>>& list, F&& change) {
    // A null list stands for an empty one. Each edit copies the whole list, which keeps Invoke
    // down to copying two pointers.
    auto next = list ? std::make_shared<std::vector<T>>(*list) : std::make_shared<std::vector<T>>();
    change(*next);
    return next;
}

void ClickEvent::AddBinding(Component& target, std::string method, Arg arg) {
    bindings_ = Changed(bindings_, [&](auto& list) {
        list.push_back({Handle<Component>(&target), std::move(method), std::move(arg)});
    });
}

int ClickEvent::AddListener(Owner owner, std::function<void()> handler) {
    int id = nextId_++;
    listeners_ = Changed(listeners_, [&](auto& list) { list.push_back({id, std::move(owner), std::move(handler)}); });
    return id;
}

void ClickEvent::RemoveListener(int id) {
    // An unknown id returns before any copy is made, and this also guarantees that the find_if
    // below has an element to erase.
    if (!listeners_ || std::none_of(listeners_->begin(), listeners_->end(), [&](const auto& l) { return l.id == id; }))
        return;
    listeners_ = Changed(listeners_, [&](auto& list) {
        list.erase(std::find_if(list.begin(), list.end(), [&](const auto& l) { return l.id == id; }));
    });
}

// Bindings made with AddBinding stay.
void ClickEvent::RemoveAllListeners() { listeners_.reset(); }

void ClickEvent::Invoke(Game& game) const {
    // The lists as they are now: a handler may add or remove handlers of this button.
    static const std::vector<ClickBinding> kNoBindings;
    static const std::vector<Listener> kNoListeners;
    // These references keep both lists alive during the calls. A listener removed by an earlier
    // handler of the same click therefore still runs, unless its owner is gone.
    const auto heldBindings = bindings_;
    const auto heldListeners = listeners_;
    const auto& bindings = heldBindings ? *heldBindings : kNoBindings;
    const auto& listeners = heldListeners ? *heldListeners : kNoListeners;
    for (const auto& b : bindings) {
        Component* c = b.target.get();
        if (!c || c->destroyed()) {
            // A target that was never set is skipped silently; only one that has since vanished is
            // reported.
            if (b.target.WasSet())
                game.log().Warning("Button handler \"" + b.method + "\": its target no longer exists");
            continue;
        }
        c->CallByName(b.method, b.arg);
    }
    for (const auto& l : listeners)
        if (l.handler && !l.owner.Gone()) game.Guard("button handler", l.handler);
}

// ---- Button ----

bool Button::IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

void Button::EngineLive() { scene().System<EventSystem>(); }

void Button::EngineDestroyed() {
    if (auto* es = scene().FindSystem<EventSystem>())
        if (es->selectedButton() == this) es->SetSelectedGameObject(nullptr);
}

// ---- EventSystem ----

GameObject* EventSystem::currentSelectedGameObject() const {
    Button* b = selected_.get();
    return b && !b->destroyed() ? &b->gameObject() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* obj) {
    // An object without a button clears the selection, just as null does.
    selected_ = obj ? Handle<Button>(obj->GetComponent<Button>()) : Handle<Button>();
}

bool EventSystem::QueueClick(const std::string& nameOrPath) {
    GameObject* o = scene_.Find(nameOrPath);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    if (!b) {
        scene_.game().log().Warning(o ? "Click: object \"" + nameOrPath + "\" has no button"
                                      : "Click: no button named \"" + nameOrPath + "\"");
        return false;
    }
    QueueClick(*b);
    // True means the click was queued; it can still be dropped if the button is gone or not
    // interactable when its turn comes.
    return true;
}

void EventSystem::QueueClick(Button& button) { clicks_.push_back(Handle<Button>(&button)); }

Button* EventSystem::ButtonAt(const Vec2& point) const {
    Button* best = nullptr;
    // Later elements draw over earlier ones: the last in creation order wins.
    scene_.ForEachObjectOfType<Button>([&](Button& button) {
        Button* b = &button;
        // A button that cannot be used does not block one beneath it.
        if (!b->IsInteractable()) return;
        auto* rect = b->GetComponent<RectTransform>();
        if (!rect || !rect->OnScreen() || !rect->Contains(point)) return;
        if (!best || b->order() > best->order()) best = b;
    });
    return best;
}

void EventSystem::Prune() {
    Button* b = selected_.get();
    if (b && (b->destroyed() || !b->IsInteractable()))
        selected_.reset();
    else if (!b)
        selected_.reset();
}

void EventSystem::BeforeUpdate() {
    Prune();
    Game& game = scene_.game();
    if (auto* input = game.Find<Input>(); input && input->PointerDown()) {
        Vec2 p = input->PointerPosition();
        Button* hit = ButtonAt(p);
        // A press that hits no button clears the selection.
        selected_ = hit ? Handle<Button>(hit) : Handle<Button>();
    }
    // The queue hands its clicks over and takes the spare list's storage (clicks queued meanwhile wait).
    std::vector<Handle<Button>>& clicks = clicksRunning_;
    // The running list was emptied at the end of the last pass, so the queue is empty after the
    // swap.
    clicks.swap(clicks_);
    for (auto& h : clicks) {
        Button* b = h.get();
        if (!b || b->destroyed()) {
            game.log().Warning("Click: the button was removed before its click ran");
            continue;
        }
        // Checked for each click as it runs, because an earlier click in this batch may have
        // switched the button off.
        if (!b->IsInteractable()) continue;
        // Selected before its handlers run, so they find this button as the current selection.
        selected_ = Handle<Button>(b);
        b->InvokeListeners();
    }
    clicks.clear();
}

}  // namespace plat
