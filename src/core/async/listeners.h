#pragma once
// A list of callbacks to notify, safe against listeners that add or remove listeners (or
// destroy the list) while being notified. Each listener is a Subscription.

#include "core/async/subscription.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

namespace orva::core {

template <class... Args> class Listeners {
public:
    using Callback = std::function<void(const Args&...)>;

    Listeners()
        : m_list(std::make_shared<List>()) {}
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;
    ~Listeners() { m_list->entries.clear(); }

    Subscription add(Callback callback) {
        const auto id = ++m_list->nextId;
        m_list->entries.push_back({id, std::make_shared<Callback>(std::move(callback))});
        return Subscription([weak = std::weak_ptr<List>(m_list), id] {
            if (auto list = weak.lock())
                list->remove(id);
        });
    }

    // Calls every listener present when the call starts and still present when its turn comes.
    void notify(const Args&... args) {
        const auto list = m_list; // survives a listener that destroys this object
        const auto snapshot = list->entries;
        for (const auto& entry : snapshot) {
            if (list->contains(entry.id))
                (*entry.callback)(args...);
        }
    }

    bool isEmpty() const { return m_list->entries.empty(); }
    int size() const { return static_cast<int>(m_list->entries.size()); }

private:
    struct Entry {
        quint64 id;
        std::shared_ptr<Callback> callback;
    };
    struct List {
        quint64 nextId = 0;
        std::vector<Entry> entries;
        void remove(quint64 id) {
            std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
        }
        bool contains(quint64 id) const {
            for (const auto& e : entries)
                if (e.id == id)
                    return true;
            return false;
        }
    };
    std::shared_ptr<List> m_list;
};

} // namespace orva::core
