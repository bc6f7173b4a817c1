#pragma once
// A player that plays the real game through the joystick only, as a person
// would: it tilts the stick towards where it wants to go (around buildings,
// along the navigation mesh), stands on zones, and can follow the current
// guide step or play on its own (Autoplay) for soak runs and balance checks.
//
//   ScriptedPlayer player(game);
//   ASSERT_TRUE(player.WalkTo(pad->GetTransform().Position()));
//   ASSERT_TRUE(player.StandOn(pad->GetObject(), 120));
#include <functional>
#include <map>
#include <string>

#include "engine/core/World.hpp"
#include "support/HeadlessGame.hpp"

namespace game {
class PlayerBehaviour;
class BuildingBehaviour;
class BuildingManager;
class UIHandler;
} // namespace game

namespace testsupport {

class ScriptedPlayer {
public:
    explicit ScriptedPlayer(HeadlessGame& game);

    game::PlayerBehaviour* Player() const;
    engine::Vec3 Position() const;

    // One frame of steering towards `target`: sets the stick, or releases it
    // once the player stands within `tolerance` (ground plane). True when there.
    bool SteerTowards(const engine::Vec3& target, float tolerance = 0.4f);
    void ReleaseStick();

    // Walks (running frames) until within `tolerance` of the point; false
    // when the frames ran out.
    bool WalkTo(const engine::Vec3& target, int maxFrames = 60 * 60, float tolerance = 0.4f);
    // Where to stand to be in a zone: its collider's centre (or the object's
    // position), moved onto the walkable ground.
    engine::Vec3 ZonePoint(engine::Object* zone) const;
    // Walks into the zone and stands still there for `frames`.
    bool StandOn(engine::Object* zone, int frames, int maxFrames = 60 * 60);
    // Stands (stick released) until the predicate holds; false after maxFrames.
    bool WaitUntil(int maxFrames, const std::function<bool()>& predicate);

    // Where the current guide step points: the target of the building the step
    // is about, or nothing.
    engine::Transform* GuideTarget() const;
    // Walks to the current guide target and stands on it; false when the step
    // has no target or the frames ran out.
    bool FollowGuide(int standFrames = 120, int maxFrames = 60 * 60);

    // Plays on its own for one frame: builds what it can afford, sells what it
    // carries, collects money, harvests, buys the guide's upgrades in the
    // upgrade popup (and the others once the guide line is over), takes the
    // ad money a short pad brings out, walks into the bought exit and claims
    // the receipts and level-ups. Call once per frame.
    void Autoplay();
    // Whether the autopilot walks into the bought exit (on by default); a
    // benchmark that times one stage keeps the farmer on it.
    void SetTakesExit(bool takes) { _takesExit = takes; }
    // What the autopilot is doing, for logs.
    const std::string& Activity() const { return _activity; }

    // Takes the plain claim of an open receipt or level-up popup, and closes
    // the upgrade popup unless an upgrade is being bought.
    void ClaimPopups();

private:
    struct Goal {
        std::string activity;
        engine::Ref<engine::Object> zone; // stand here
        engine::Vec3 point{0};
        int standFrames = 0;
        std::function<bool()> done;
    };
    // Sets the next goal: the goal kinds below are asked in this order and
    // the first that finds something to do sets it; false when none does.
    bool PickGoal();
    struct Situation;
    bool PickStepOff(const Situation& s);
    bool PickTravel(const Situation& s);
    bool PickCollectMoney(const Situation& s);
    bool PickAdMoney(const Situation& s);
    // Also keeps back (Situation::reserve) what the guide's purchase costs.
    bool PickGuidePurchase(Situation& s);
    bool PickOtherPad(const Situation& s);
    // Fills in what is wanted, for the fetching and delivering kinds.
    void ReadDemand(Situation& s);
    bool PickFetch(const Situation& s);
    bool PickDelivery(const Situation& s);
    // Selling off, waiting, the first harvests, asking an ad for money.
    bool PickIdle(const Situation& s);
    // The cheapest upgrade of the stage that the money pays for, bought in
    // the office's popup; false when there is none.
    bool PickUpgrade(game::BuildingManager* buildings, int money);
    void RefreshPath(const engine::Vec3& target);
    // Turns `dir` (ground plane, unit) aside around the purchase pads the
    // autopilot does not mean to pay into, so that walking past one costs
    // nothing; pads around the target itself are not avoided.
    // Where to walk to leave `zone` (standing at `from`): on the walkable
    // ground and clear of the zone, so that walking back in is an arrival;
    // `skip` passes over that many such points (tries that failed).
    engine::Vec3 StepOutPoint(engine::Object* zone, const engine::Vec3& from, int skip);
    engine::Vec2 AvoidPads(const engine::Vec3& here, const engine::Vec3& target, engine::Vec2 dir);

    HeadlessGame& _game;
    engine::Vec3 _pathTarget{1e9f};
    std::vector<engine::Vec3> _corners;
    size_t _corner = 0;
    int _pathAge = 0;
    engine::Vec3 _lastPosition{0};
    int _stuckFrames = 0;
    // Only the autopilot walks around pads; tests that steer by hand go straight.
    bool _avoidPads = false;
    bool _takesExit = true;
    int _avoidStuck = 0;

    engine::Ref<game::PlayerBehaviour> _goalPlayer;
    engine::Ref<game::UIHandler> _ui; // found once, looked for again when gone
    bool _hasGoal = false;
    Goal _goal;
    int _goalFrames = 0;
    int _standing = 0;
    // Stepping out of a zone to walk in again (zones act on arrival only).
    bool _steppingOut = false;
    engine::Vec3 _stepOutPoint{0};
    // Step-outs since a goal was last done: each tries another point.
    int _stepOutTries = 0;
    std::string _activity = "idle";
    // Upgrades the office did not list, with the game time to try them again.
    std::map<int, double> _unofferedUntil;
    // When the last ad for money was asked for (game time).
    double _adAskedAt = -1e9;
};

} // namespace testsupport
