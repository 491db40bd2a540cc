/*
 * Keeps banners first in, first out in one process-wide queue: Show appends, Current looks at the
 * front, and Pop makes the next one current.
 */
#include "engine/platform/SystemBanner.h"

#include <deque>
#include <utility>

namespace Engine {

namespace {
std::deque<SystemBanner::Banner>& Queue() {
    static std::deque<SystemBanner::Banner> queue;
    return queue;
}
}  // namespace

void SystemBanner::Show(std::string title, std::string text) {
    Queue().push_back({std::move(title), std::move(text)});
}

// The pointer survives later Show calls, since a deque's push_back moves no elements, but not the
// Pop or Clear that removes its banner.
const SystemBanner::Banner* SystemBanner::Current() {
    return Queue().empty() ? nullptr : &Queue().front();
}

void SystemBanner::Pop() {
    if (!Queue().empty()) Queue().pop_front();
}

std::size_t SystemBanner::Count() {
    return Queue().size();
}

void SystemBanner::Clear() {
    Queue().clear();
}

}  // namespace Engine
