#pragma once
// Walking an object tree (internal to the engine).
#include <vector>

namespace plat {

class GameObject;

// The tree below root, parent before children, children in order; with activeOnly, the subtrees of
// objects switched off themselves are skipped.
void PreOrder(GameObject& root, std::vector<GameObject*>& out, bool activeOnly);

}  // namespace plat
