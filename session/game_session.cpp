/*
 * Keeps the single session object; reset overwrites it in place.
 */
#include "session/game_session.h"

namespace zs {

GameSession& GameSession::current() {
    static GameSession s;
    return s;
}

void GameSession::reset() {
    current() = GameSession{};
}

}  // namespace zs
