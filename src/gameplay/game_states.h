#pragma once
// The state machine of one level: init, play, pause, win and lose.
namespace Kelu {

class Gameplay;

class GameState {
 public:
  explicit GameState(Gameplay& gameplay) : gameplay(gameplay) {}
  virtual ~GameState() = default;
  virtual void Enter() {}
  virtual void Exit() {}
  virtual void Execute() {}

 protected:
  Gameplay& gameplay;
};

class GameStateManager {
 public:
  GameState* State() const { return state; }
  // The new state is stored before its Enter runs, so an Enter may change state again.
  void ChangeState(GameState* next) {
    if (next == state) return;
    if (state) state->Exit();
    state = next;
    if (next) next->Enter();
  }

 private:
  GameState* state = nullptr;
};

class InitState : public GameState {
 public:
  using GameState::GameState;
  void Enter() override;
};

class PlayState : public GameState {
 public:
  using GameState::GameState;
  void Enter() override;
  void Execute() override;
  void Exit() override;
};

class PauseState : public GameState {
 public:
  using GameState::GameState;
};

class WinState : public GameState {
 public:
  using GameState::GameState;
  void Enter() override;
  void Execute() override;
};

class LoseState : public GameState {
 public:
  using GameState::GameState;
  void Enter() override;
  void Revive();
};

}  // namespace Kelu
