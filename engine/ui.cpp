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
    transform().SetPosition(Vec3(p.x, p.y, old.z));
}

bool RectTransform::Contains(const Vec2& point) const {
    Vec2 c = screenPosition();
    Vec3 s = transform().lossyScale();
    float hw = std::fabs(sizeDelta.x * s.x) * 0.5f;
    float hh = std::fabs(sizeDelta.y * s.y) * 0.5f;
    return point.x >= c.x - hw && point.x <= c.x + hw && point.y >= c.y - hh && point.y <= c.y + hh;
}

bool RectTransform::OnScreen() const {
    Canvas* canvas = GetComponentInParent<Canvas>();
    return !canvas || canvas->renderMode == Canvas::Mode::ScreenSpace;
}

// ---- Image ----

void Image::SetFillAmount(float f) {
    if (std::isnan(f)) {
        log().Warning("Image on " + gameObject().name() + ": fill amount is not a number; left at " +
                      std::to_string(fillAmount_));
        return;
    }
    fillAmount_ = Clamp01(f);
}

// ---- ClickEvent ----

void ClickEvent::AddBinding(Component& target, std::string method, Arg arg) {
    bindings_.push_back({Handle<Component>(&target), std::move(method), std::move(arg)});
}

int ClickEvent::AddListener(Owner owner, std::function<void()> handler) {
    int id = nextId_++;
    listeners_.push_back({id, std::move(owner), std::move(handler)});
    return id;
}

void ClickEvent::RemoveListener(int id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const auto& l) { return l.id == id; });
    if (it != listeners_.end()) listeners_.erase(it);
}

void ClickEvent::RemoveAllListeners() { listeners_.clear(); }

void ClickEvent::Invoke(Game& game) const {
    // Copies, so that a handler may add or remove handlers of this button.
    auto bindings = bindings_;
    auto listeners = listeners_;
    for (const auto& b : bindings) {
        Component* c = b.target.get();
        if (!c || c->destroyed()) {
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

bool Button::IsInteractable() const {
    return interactable_ && isActiveAndEnabled();
}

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
    return true;
}

void EventSystem::QueueClick(Button& button) { clicks_.push_back(Handle<Button>(&button)); }

Button* EventSystem::ButtonAt(const Vec2& point) const {
    Button* best = nullptr;
    // Later elements draw over earlier ones: the last in creation order wins.
    for (auto* b : scene_.FindObjectsOfType<Button>()) {
        if (!b->IsInteractable()) continue;
        auto* rect = b->GetComponent<RectTransform>();
        if (!rect || !rect->OnScreen() || !rect->Contains(point)) continue;
        if (!best || b->order() > best->order()) best = b;
    }
    return best;
}

void EventSystem::Prune() {
    Button* b = selected_.get();
    if (b && (b->destroyed() || !b->IsInteractable())) selected_.reset();
    else if (!b) selected_.reset();
}

void EventSystem::BeforeUpdate() {
    Prune();
    Game& game = scene_.game();
    if (auto* input = game.Find<Input>(); input && input->PointerDown()) {
        Vec2 p = input->PointerPosition();
        Button* hit = ButtonAt(p);
        selected_ = hit ? Handle<Button>(hit) : Handle<Button>();
    }
    std::vector<Handle<Button>> clicks;
    clicks.swap(clicks_);
    for (auto& h : clicks) {
        Button* b = h.get();
        if (!b || b->destroyed()) {
            game.log().Warning("Click: the button was removed before its click ran");
            continue;
        }
        if (!b->IsInteractable()) continue;
        selected_ = Handle<Button>(b);
        b->InvokeListeners();
    }
}

}  // namespace plat
