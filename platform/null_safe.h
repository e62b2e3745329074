#pragma once
// Null-safe forms of the calls made through scene references, which a scene may leave empty.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

namespace plat {

// Switches an object on or off; nothing for an empty reference.
inline void SetActive(GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
inline void SetActive(const std::vector<GameObject*>& objs, bool on) {
    for (GameObject* o : objs) SetActive(o, on);
}

// Shows a value in a text; nothing for an empty reference.
inline void ShowText(Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// Sets the fill of an image; nothing for an empty reference.
inline void SetFill(Image* image, float fill) {
    if (image) image->SetFillAmount(fill);
}

// Calls an operation of a component by name; nothing for an empty component or name. Returns whether
// the call was made.
inline bool Call(Component* target, const char* name, const Arg& arg = {}) {
    return target && name && target->CallByName(name, arg);
}

}  // namespace plat
