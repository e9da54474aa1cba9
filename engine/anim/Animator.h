#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// A small animation state machine standing in for a skeletal animator: named parameters (bool, int,
// float, trigger), named states with a length, transitions on parameter conditions or exit times,
// and animation events at a normalized time of a state. States carry no curves; a state's `onSample`
// callback (given the normalized time) can pose whatever the state stands for.
//
// All enabled animators advance once per frame after the scripts' Update and the routines, with
// Time::deltaTime × speed (or real time when `unscaledTime`). A disabled component holds its state;
// deactivating the object returns it to the default state when it wakes again (parameters stay).
class Animator : public Component {
 public:
  enum class ParamType { Bool, Int, Float, Trigger };
  enum class Cond { If, IfNot, Greater, Less, Equals, NotEqual };
  enum class IKGoal { LeftHand, RightHand, LeftFoot, RightFoot };

  struct Condition {
    int param = 0;  // hash
    Cond mode = Cond::If;
    float threshold = 0.f;
  };

  struct Transition {
    std::string from;  // "" = from any state
    std::string to;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;  // normalized time of `from` that must be reached first

    Transition& When(std::string_view param, Cond mode = Cond::If, float threshold = 0.f);
    Transition& ExitTime(float normalized);
  };

  struct Event {
    float normalizedTime = 0.f;
    std::string name;
    std::function<void()> fn;
  };

  struct State {
    std::string name;
    float length = 1.f;  // seconds at speed 1
    bool loop = false;
    float speed = 1.f;
    std::vector<Event> events;
    std::function<void(float normalizedTime)> onSample;
  };

  static int StringToHash(std::string_view name);

  // ---- building ----
  // The first state added is the default state.
  State& AddState(const std::string& name, float lengthSeconds = 1.f, bool loop = false);
  State* FindState(std::string_view name);
  void SetDefaultState(const std::string& name);
  const std::string& defaultState() const { return defaultState_; }
  // A transition from `from` ("" or "*" = any state) to `to`; add conditions with When().
  Transition& AddTransition(const std::string& from, const std::string& to);
  // Fires `fn` each time a pass of `state` reaches `normalizedTime` (0..1).
  void AddEvent(const std::string& state, float normalizedTime, std::function<void()> fn, const std::string& name = "");
  void AddParameter(const std::string& name, ParamType type);

  // ---- parameters ---- (setting an unknown name creates it)
  void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v, name); }
  void SetBool(int hash, bool v) { SetBool(hash, v, {}); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int hash) const;
  void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v, name); }
  void SetInteger(int hash, int v) { SetInteger(hash, v, {}); }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int hash) const;
  void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v, name); }
  void SetFloat(int hash, float v) { SetFloat(hash, v, {}); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int hash) const;
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
  void SetTrigger(int hash) { SetTrigger(hash, {}); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int hash);
  bool IsTriggerSet(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // ---- playback ----
  // Jumps to a state at once (no transition needed); unknown names are logged and ignored.
  void Play(const std::string& state, float normalizedTime = 0.f);
  const std::string& currentState() const { return current_; }
  bool IsInState(std::string_view name) const { return current_ == name; }
  // Time in the current state over its length; passes of a looping state count up (1.5 = halfway
  // through the second pass). A one-shot state keeps counting past 1 while it holds its last pose.
  float normalizedTime() const;
  float stateTime() const { return stateTime_; }
  // Advances by `dt` seconds (before `speed`); the frame loop calls this for enabled animators.
  void Step(float dt);

  float speed = 1.f;
  bool unscaledTime = false;
  // Called once per step after the state update (inverse-kinematics pass stand-in).
  std::function<void(int layer)> onAnimatorIK;
  // Raised when the current state changes: (from, to).
  std::function<void(const std::string&, const std::string&)> onStateChanged;

  // ---- inverse-kinematics goals (stored for whoever poses the model) ----
  void SetIKPosition(IKGoal g, const Vector3& p) { ik_[static_cast<int>(g)].position = p; }
  void SetIKRotation(IKGoal g, const Quaternion& q) { ik_[static_cast<int>(g)].rotation = q; }
  void SetIKPositionWeight(IKGoal g, float w) { ik_[static_cast<int>(g)].positionWeight = w; }
  void SetIKRotationWeight(IKGoal g, float w) { ik_[static_cast<int>(g)].rotationWeight = w; }
  Vector3 GetIKPosition(IKGoal g) const { return ik_[static_cast<int>(g)].position; }
  Quaternion GetIKRotation(IKGoal g) const { return ik_[static_cast<int>(g)].rotation; }
  float GetIKPositionWeight(IKGoal g) const { return ik_[static_cast<int>(g)].positionWeight; }
  float GetIKRotationWeight(IKGoal g) const { return ik_[static_cast<int>(g)].rotationWeight; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Param {
    std::string name;
    ParamType type = ParamType::Float;
    float f = 0.f;
    int i = 0;
    bool b = false;
  };
  struct IK {
    Vector3 position{};
    Quaternion rotation{};
    float positionWeight = 0.f, rotationWeight = 0.f;
  };

  Param& Touch(int hash, std::string_view name, ParamType type);
  const Param* Get(int hash) const;
  void SetBool(int hash, bool v, std::string_view name);
  void SetInteger(int hash, int v, std::string_view name);
  void SetFloat(int hash, float v, std::string_view name);
  void SetTrigger(int hash, std::string_view name);
  bool Holds(const Condition& c) const;
  void Enter(const std::string& state, float normalizedTime);
  void FireEvents(const State& s, float from, float to, bool inclusiveStart);
  bool TryTransition();

  std::deque<State> states_;
  std::deque<Transition> transitions_;
  std::unordered_map<int, Param> params_;
  std::string defaultState_;
  std::string current_;
  float stateTime_ = 0.f;
  bool freshState_ = true;  // events at the state's start time are still due
  bool resetOnWake_ = false;
  IK ik_[4];
};

}  // namespace engine
