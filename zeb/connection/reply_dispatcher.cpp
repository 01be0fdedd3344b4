/*
 * Keeps a flat list of kind and function pairs, at most one per kind because SetRoute overwrites a
 * match, and runs the function a linear search finds for a reply's kind.
 */
#include "zeb/connection/reply_dispatcher.h"

#include <algorithm>

namespace zeb {

void ReplyDispatcher::SetRoute(int kind, Route route) {
    const auto it = std::find_if(m_routes.begin(), m_routes.end(),
                                 [kind](const auto& entry) { return entry.first == kind; });
    if (it != m_routes.end()) {
        it->second = std::move(route);
        return;
    }
    m_routes.emplace_back(kind, std::move(route));
}

ReplyDispatcher::Route ReplyDispatcher::RouteOf(int kind) const {
    const auto it = std::find_if(m_routes.begin(), m_routes.end(),
                                 [kind](const auto& entry) { return entry.first == kind; });
    return it == m_routes.end() ? Route() : it->second;
}

bool ReplyDispatcher::Dispatch(int kind, const ReplyView& reply) const {
    const auto it = std::find_if(m_routes.begin(), m_routes.end(),
                                 [kind](const auto& entry) { return entry.first == kind; });
    // A kind set with an empty function counts as having no route; calling an empty std::function
    // would throw std::bad_function_call.
    if (it == m_routes.end() || !it->second) return false;
    // The route runs in place, not from a copy, so it must not replace itself through SetRoute.
    it->second(reply);
    return true;
}

void ReplyDispatcher::SetPassEnd(PassEnd passEnd) {
    m_passEnd = std::move(passEnd);
}

void ReplyDispatcher::EndPass() const {
    if (m_passEnd) m_passEnd();
}

}  // namespace zeb
