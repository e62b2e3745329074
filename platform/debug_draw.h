#pragma once
// The immediate-mode interface of the developer overlays. It is never drawn headless on its own: a
// test asks for a draw pass, which runs after step 8 of the next frame, calls OnGUI of every active
// and enabled drawing component in creation order and records the labels they draw.
#include <string>
#include <vector>

#include "platform/game.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace plat {

// A rectangle in pixels from the screen's top-left corner, as immediate-mode layouts count.
struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const GuiRect&) const = default;
};

struct GuiLabel {
    GuiRect rect;
    std::string text;
    int fontSize = 0;
    Color color;
    std::string owner;  // the drawing object's name
};

// Base of components that draw in the immediate-mode interface.
class GuiBehaviour : public Component {
public:
    virtual void OnGUI() {}
    void EngineLive() override;

protected:
    // Only inside OnGUI; elsewhere it draws nothing.
    void Label(const GuiRect& rect, const std::string& text, int fontSize, const Color& color);
    int ScreenWidth() const;
    int ScreenHeight() const;
};

class DebugDraw : public GameSystem {
public:
    explicit DebugDraw(Game& game) : game_(game) {}
    // The next frame ends with one draw pass.
    void RequestDrawPass() { requested_ = true; }
    // The labels of the last pass, in the order drawn.
    const std::vector<GuiLabel>& labels() const { return labels_; }
    int passes() const { return passes_; }
    // Whether a draw pass is running (labels are taken only then).
    bool drawing() const { return drawing_; }

    void Register(GuiBehaviour& g);
    void AddLabel(GuiLabel label);
    void FrameEnd() override;

private:
    Game& game_;
    std::vector<Handle<GuiBehaviour>> drawers_;
    std::vector<GuiLabel> labels_;
    bool requested_ = false;
    bool drawing_ = false;
    int passes_ = 0;
};

}  // namespace plat
