#pragma once
// Walking an object tree (internal to the engine).
#include <utility>
#include <vector>

namespace plat {

class GameObject;

// A list for one piece of work, borrowed from storage kept for reuse, so that work repeated every
// frame makes no storage once the lists have grown to their use. Such work nests (a call made during
// a tree walk may switch another tree), so each borrower has a list of its own.
template <class T>
class BorrowedList {
public:
    BorrowedList() {
        auto& spare = Spare();
        if (!spare.empty()) {
            list_.swap(spare.back());
            spare.pop_back();
        }
    }
    ~BorrowedList() {
        list_.clear();
        Spare().push_back(std::move(list_));
    }
    BorrowedList(const BorrowedList&) = delete;
    BorrowedList& operator=(const BorrowedList&) = delete;
    std::vector<T>& get() { return list_; }

private:
    static std::vector<std::vector<T>>& Spare() {
        static thread_local std::vector<std::vector<T>> spare;
        return spare;
    }
    std::vector<T> list_;
};

// The tree below root, parent before children, children in order; with activeOnly, the subtrees of
// objects switched off themselves are skipped.
void PreOrder(GameObject& root, std::vector<GameObject*>& out, bool activeOnly);

}  // namespace plat
