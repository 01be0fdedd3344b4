#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>

#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/engine/modal_host.h"

namespace dialogs::testing {

// Plays the user in dialogs that open one another: each modal run takes the
// next turn queued for its template, so a test writes the outer dialog's
// clicks and the nested editor's answers apart. A run without a turn queued
// fails the test and ends as cancelled.
class DialogTurns {
public:
    using Turn = std::function<void(FakeControls&)>;

    DialogTurns& Then(int32_t templateId, Turn turn) {
        m_turns[templateId].push_back(std::move(turn));
        return *this;
    }
    bool AllPlayed() const {
        for (const auto& [id, turns] : m_turns) {
            if (!turns.empty()) return false;
        }
        return true;
    }

private:
    void Play(FakeControls& controls) {
        std::deque<Turn>& turns = m_turns[controls.Decl().templateId];
        ASSERT_FALSE(turns.empty()) << "no turn for dialog " << controls.Decl().templateId;
        const Turn turn = std::move(turns.front());
        turns.pop_front();
        turn(controls);
    }

    std::map<int32_t, std::deque<Turn>> m_turns;
    ScriptedFakeHost m_host{[this](FakeControls& c) { Play(c); }};
    struct Scope {
        explicit Scope(ModalHost& host) { SetModalHost(&host); }
        ~Scope() { SetModalHost(nullptr); }
    } m_scope{m_host};
};

}  // namespace dialogs::testing
