#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace Engine {

// A list of handlers called in the order they were added (a button's onClick, a toggle's
// onValueChanged). Handlers may add or remove handlers while it runs: removed ones are skipped,
// added ones are first called by the next Invoke.
template <class... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;

    int AddListener(Handler handler) {
        _entries.push_back({_nextId, std::move(handler), true});
        return _nextId++;
    }
    // Handlers with a bound argument, as authored on buttons (a price, a booster name).
    int AddListener(std::function<void(int)> handler, int argument) requires(sizeof...(Args) == 0) {
        return AddListener([h = std::move(handler), argument] { h(argument); });
    }
    int AddListener(std::function<void(const std::string&)> handler,
                    std::string argument) requires(sizeof...(Args) == 0) {
        return AddListener([h = std::move(handler), a = std::move(argument)] { h(a); });
    }

    void RemoveListener(int id) {
        for (auto& e : _entries) {
            if (e.id == id) e.live = false;
        }
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& e : _entries)
            e.live = false;
        Compact();
    }
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const auto& e : _entries)
            n += e.live ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++_running;
        struct Done {
            UIEvent& e;
            ~Done() {
                --e._running;
                e.Compact();
            }
        } done{*this};
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_entries[i].live) _entries[i].handler(args...);
        }
    }

private:
    struct Entry {
        int id;
        Handler handler;
        bool live = true;  // cleared on removal; the handler itself goes once none is running
    };
    void Compact() {
        if (_running == 0) std::erase_if(_entries, [](const Entry& e) { return !e.live; });
    }

    std::deque<Entry> _entries;  // deque: stays put while a running handler adds another
    int _nextId = 1;
    int _running = 0;
};

}  // namespace Engine
