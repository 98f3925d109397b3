#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace bs {

// A class-level multicast callback list. It starts with one handler that does nothing, so raising
// never needs an emptiness check. A handler is identified by (receiver, member function); subscribing
// and unsubscribing swap in a new list, so a handler that changes the list while the event is being
// raised does not disturb the raise in progress (which goes on over the list as it was).
template <class... Args>
class Event {
public:
    Event() : list_(std::make_shared<const List>(List{Handler{}})) {}

    template <class R>
    void subscribe(R* receiver, void (R::*member)(Args...)) {
        Handler h = makeHandler(receiver, member);
        h.call = [receiver, member](Args... args) { (receiver->*member)(args...); };
        add(std::move(h));
    }

    template <class R>
    void unsubscribe(R* receiver, void (R::*member)(Args...)) {
        remove(makeHandler(receiver, member));
    }

    // Free-function or lambda handlers keyed by an owner pointer and a caller-chosen tag.
    void subscribe(const void* owner, int tag, std::function<void(Args...)> fn) {
        Handler h;
        h.receiver = owner;
        std::memcpy(h.member.data(), &tag, sizeof tag);
        h.memberSize = sizeof tag;
        h.call = std::move(fn);
        add(std::move(h));
    }
    void unsubscribe(const void* owner, int tag) {
        Handler h;
        h.receiver = owner;
        std::memcpy(h.member.data(), &tag, sizeof tag);
        h.memberSize = sizeof tag;
        remove(h);
    }

    void raise(Args... args) const {
        std::shared_ptr<const std::vector<Handler>> snapshot = list_;
        for (const Handler& h : *snapshot) {
            if (h.call) h.call(args...);
        }
    }
    void operator()(Args... args) const { raise(args...); }

    // Number of handlers, the do-nothing one included.
    std::size_t size() const { return list_->size(); }

    // Back to the single do-nothing handler.
    void reset() { list_ = std::make_shared<const List>(List{Handler{}}); }

private:
    struct Handler {
        const void* receiver = nullptr;
        std::array<unsigned char, 32> member{};
        std::size_t memberSize = 0;
        std::function<void(Args...)> call;
        bool sameAs(const Handler& o) const {
            return receiver == o.receiver && memberSize == o.memberSize &&
                   std::memcmp(member.data(), o.member.data(), memberSize) == 0;
        }
    };
    using List = std::vector<Handler>;

    template <class R, class M>
    static Handler makeHandler(R* receiver, M member) {
        static_assert(sizeof(M) <= 32, "member pointer too large");
        Handler h;
        h.receiver = receiver;
        std::memcpy(h.member.data(), &member, sizeof(M));
        h.memberSize = sizeof(M);
        return h;
    }
    void add(Handler h) {
        auto next = std::make_shared<List>(*list_);
        next->push_back(std::move(h));
        list_ = std::move(next);
    }
    // Removes the most recent matching subscription, as a multicast delegate does.
    void remove(const Handler& key) {
        const List& cur = *list_;
        for (std::size_t i = cur.size(); i-- > 0;) {
            if (cur[i].memberSize != 0 && cur[i].sameAs(key)) {
                auto next = std::make_shared<List>(cur);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                list_ = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const List> list_;
};

}  // namespace bs
