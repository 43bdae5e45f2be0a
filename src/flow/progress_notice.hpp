#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// A line on the main menu, shown only when progress cannot be kept this session, saying why
// and where: a player who started the game from the desktop never sees the log.
class ProgressNotice : public Cloneable<ProgressNotice, Behaviour> {
  public:
    void start() override;
};

}  // namespace qp
