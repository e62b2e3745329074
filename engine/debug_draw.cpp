/*
 * Gathers on-screen text for one requested frame at a time. Components join the list through
 * EngineLive, and when a request is pending FrameEnd throws away the old labels and runs the OnGUI
 * of the drawers that are alive and enabled. Label stores text only while that pass is running.
 */
#include "platform/debug_draw.h"

#include <algorithm>

#include "platform/camera.h"

namespace plat {

void GuiBehaviour::EngineLive() { game().Get<DebugDraw>().Register(*this); }

void GuiBehaviour::Label(const GuiRect& rect, const std::string& text, int fontSize, const Color& color) {
    auto& draw = game().Get<DebugDraw>();
    if (!draw.drawing()) return;
    draw.AddLabel({rect, text, fontSize, color, gameObject().name()});
}

int GuiBehaviour::ScreenWidth() const { return game().Get<Screen>().width(); }
int GuiBehaviour::ScreenHeight() const { return game().Get<Screen>().height(); }

void DebugDraw::Register(GuiBehaviour& g) {
    for (auto& h : drawers_)
        if (h.get() == &g) return;
    drawers_.push_back(Handle<GuiBehaviour>(&g));
}

void DebugDraw::AddLabel(GuiLabel label) { labels_.push_back(std::move(label)); }

void DebugDraw::FrameEnd() {
    // Dead handles go even on frames without a request, so the pointers gathered below are not
    // null.
    std::erase_if(drawers_, [](const Handle<GuiBehaviour>& h) { return !h.get(); });
    if (!requested_) return;
    requested_ = false;
    labels_.clear();
    ++passes_;
    std::vector<GuiBehaviour*> order;
    for (auto& h : drawers_) order.push_back(h.get());
    std::stable_sort(order.begin(), order.end(),
                     [](GuiBehaviour* a, GuiBehaviour* b) { return a->order() < b->order(); });
    drawing_ = true;
    for (GuiBehaviour* g : order) {
        // Tested at the call, since an earlier OnGUI in this pass may have destroyed or disabled
        // this drawer.
        if (g->destroyed() || !g->isActiveAndEnabled()) continue;
        game_.Guard("OnGUI", [&] { g->OnGUI(); });
    }
    drawing_ = false;
}

}  // namespace plat
