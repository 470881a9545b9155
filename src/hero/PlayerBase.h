#pragma once
// The hero: the stats skills multiply into their numbers, the registry of the
// skills it owns, health and death, movement from the joystick, and the
// targeting queries skills and minions use to find where to shoot. The hero
// never fires by itself: every attack is a skill below its object.
// NormalCharacter is the concrete hero placed in the run scene.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hero/HeroParts.h"
#include "hero/IDamageable.h"
#include "hero/ModifiableStat.h"
#include "hero/Type_Skill.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"

namespace horde {

class Animator;
class Collider2D;
class ParticleSystem;
class PlayerHealthBar;
class Rigidbody2D;
class SkeletonAnimation;
class SpriteRenderer;
class Transform;
class XPReceiver;

// Euler angles in degrees; the figure faces left when turned 180 degrees about y.
struct EulerAngles {
    float x = 0, y = 0, z = 0;
    bool operator==(const EulerAngles&) const = default;
};

// Skill id ("SA003") to the owned skill, in the order the skills were added.
class SkillDictionary {
public:
    using Entry = std::pair<std::string, IHeroSkill*>;
    bool ContainsKey(const std::string& id) const { return Find(id) != nullptr; }
    IHeroSkill* Find(const std::string& id) const;
    // False when the id is already there (the first one stays).
    bool Add(const std::string& id, IHeroSkill* skill);
    bool Remove(const std::string& id);
    size_t Count() const { return m_entries.size(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};

class PlayerBase : public Component, public IDamageable {
public:
    PlayerBase() = default;

    // [SECTION] The run's hero
    // The one hero of the run being played: the run manager names it when it
    // is made, and enemies, pickups, skills, scenarios and the HUD read it
    // here. Held by handle, so a hero destroyed with its scene reads as none.
    static PlayerBase* Current() { return s_current.Get(); }
    static void SetCurrent(PlayerBase* hero) { s_current = Handle<PlayerBase>(hero); }

    // [SECTION] Fields (filled by the hero template)
    PlayerHealthBar* healthBar = nullptr;
    Rigidbody2D* _rigidbody2D = nullptr;          // dynamic; velocity is set directly
    Animator* skeletonAnimator = nullptr;         // drives the figure's states
    SkeletonAnimation* skeletonMecanim = nullptr; // the figure; turned to face left or right
    SpriteRenderer* figureSprite = nullptr;       // the figure's sprite: turning it about y mirrors it
    Collider2D* _collider = nullptr;
    IPickRange* itemPicker = nullptr;
    XPReceiver* xPReceiver = nullptr;
    ParticleSystem* healEffect = nullptr;
    ModifiableStat speed, damage, maxHp;
    int32_t currentHp = 0;
    ModifiableStat critDamageChancePercent, critDamageMultiply; // read by nothing: no hit is critical
    ModifiableStat skillCountDown, skillDuration, skillSizeA;   // skill multipliers, 1 is neutral
    uint32_t enemyLayer = 0;
    ISkillMaker* skillSystem = nullptr; // the scene's registry when not the current one
    SkillDictionary skills;
    std::string idleAnimationName, runAnimationName, dieAnimationName; // from data, read by nothing
    // The places minions keep to around the hero, handed out in order by GetFollowTransform.
    std::vector<Transform*> followTargets;
    int32_t currentFollowTransformIndex = -1;
    Vector2 moveDirection;
    bool isDied = false;
    float distanceToObject = 0, nearestDistance = 0; // results of the last targeting query
    int32_t nearestIndex = 0;
    Vector2 randomPositionOnScreen;
    int32_t randomIndex = 0;
    EulerAngles flipLeftVector{0, 180, 0};
    std::string idleAnimation = "idle", runAnimation = "run", runAttackAnimation = "run-attack",
                idleAttackAnimation = "idle-attack", dieAnimation = "die";
    std::string movingParamAnimator = "isMoving", diedParamAnimator = "isDied", attackParamAnimator = "Attack";

    // [SECTION] Properties
    ModifiableStat& Speed() { return speed; }
    ModifiableStat& Damage() { return damage; }
    ModifiableStat& MaxHp() { return maxHp; }
    ModifiableStat& CritDamageChancePercent() { return critDamageChancePercent; }
    ModifiableStat& CritDamageMultiply() { return critDamageMultiply; }
    ModifiableStat& SkillCountDown() { return skillCountDown; }
    ModifiableStat& SkillDuration() { return skillDuration; }
    ModifiableStat& SkillSizeA() { return skillSizeA; }
    const ModifiableStat& Speed() const { return speed; }
    const ModifiableStat& Damage() const { return damage; }
    const ModifiableStat& MaxHp() const { return maxHp; }
    const ModifiableStat& SkillCountDown() const { return skillCountDown; }
    const ModifiableStat& SkillDuration() const { return skillDuration; }
    const ModifiableStat& SkillSizeA() const { return skillSizeA; }
    int CurrentHp() const { return currentHp; }
    // Stores 0 below 0, at most MaxHp rounded up, and redraws the bar.
    void SetCurrentHp(int value);
    Vector2 MoveDirection() const { return moveDirection; }
    bool IsDied() const { return isDied; }
    // Centre of the collider's bounds (the hero's position without one).
    Vector2 Center() const;
    Collider2D* Collider() const { return _collider; }
    IPickRange* GetItemPicker() const { return itemPicker; }
    XPReceiver* GetXPReceiver() const { return xPReceiver; }
    virtual int Level() const;
    // Which way the figure is turned: (0, 0, 0) right, flipLeftVector left.
    EulerAngles FigureRotation() const { return m_figureRotation; }
    bool FacingLeft() const { return m_figureRotation == flipLeftVector; }

    // [SECTION] Hits
    // Raised for every hit that hurts the living hero, with the damage: the HUD
    // edges the screen in red, so a player deep in a swarm knows.
    // Timing and balance runs that must play a whole map: hits still land
    // (hurt events, flashes, charms that answer them), but health stops at 1.
    static void SetUndying(bool undying) { s_undying = undying; }
    static bool Undying() { return s_undying; }
    static inline Event<int> OnPlayerHurt;
    // Raised 2 s after the hero falls, once the death has played: the run
    // manager offers a revive or ends the run.
    static inline Event<> OnPlayerDied;
    static constexpr float kHurtFlashSeconds = 0.25f; // scaled time
    void DealDamage(int damageNumber) override;
    // How strongly the figure shows the last hurt: 1 at the hit, 0 once kHurtFlashSeconds have passed.
    float HurtFlashAmount() const;
    void KnockBack(float strength, float time) override {}
    virtual void Revive();

    // [SECTION] Levels and skills
    // Grants exactly the XP missing to the next level.
    void LevelUpPlayer();
    void Upgrade_Skill(Type_Skill type_Skill);
    void AddSkill(const std::string& skillID, IHeroSkill* newSkill);
    bool CheckPlayerHasSkill(const std::string& skillID) const { return skills.ContainsKey(skillID); }
    // Zero-based level number of the owned skill, -1 when not owned.
    virtual int Get_Level_Skill(const std::string& skill_Id) const;
    // Every owned skill's type, in the order the skills were added.
    virtual std::vector<Type_Skill> Get_All_Type_Skill() const;
    void UpdateAllSkillCountDown();
    void UpdateAllSkillScale();
    void IncreaseExpPickRange(float percent);

    // [SECTION] Looks
    void UpdateHealthBar();
    void ShowHealEffect();

    // [SECTION] Joystick handlers
    // Between StartMove and StopMove the stick is held: the last direction Move
    // gave is the hero's velocity on every physics step, whatever bumped it.
    void StartMove();
    void Move(Vector2 direction);
    void StopMove();
    bool IsMoveHeld() const { return m_moveHeld; }

    // [SECTION] Targeting
    // Nearest collider of targetLayer within range, minus the hero's position;
    // toward a random on-screen point when there is none. Not normalised.
    Vector2 GetClosestDirection(uint32_t targetLayer, float range);
    Vector2 GetClosestDirection(float range) { return GetClosestDirection(enemyLayer, range); }
    // Nearest foe on screen; the hero's own position when there is none.
    Vector2 GetClosestTarget();
    Vector2 GetRamdomTargetPositionOnScreen();
    Vector2 GetRandomPositionOnScreen();
    // A point inside the unit circle (may be near zero).
    Vector2 GetRanddomDirection();
    // The next free follow slot, then the hero itself.
    Transform* GetFollowTransform();

    // [SECTION] Life-cycle steps
    void FixedUpdate() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    static inline Handle<PlayerBase> s_current;
    static inline bool s_undying = false;

    void ApplyMoveVelocity();
    void DoDie();
    void RaisePlayerDied();
    void SetFigureRotation(EulerAngles rotation);
    // The nearest of the colliders by the rule of the queries: the first of equally near ones wins.
    Collider2D* Nearest(const std::vector<Collider2D*>& colliders);
    bool ScreenCorners(Vector2& lowerLeft, Vector2& upperRight) const;

private:
    EulerAngles m_figureRotation;
    bool m_moveHeld = false; // the stick is held (StartMove or Move, until StopMove)
    double m_hurtAt = -1e9;  // game time of the last hurt
    bool m_figureTinted = false;
    Color m_figureColor; // the figure's own colour, kept while the hurt tint is on it
    Subscription m_space, m_levelUp;
    // What the targeting queries found, kept from shot to shot so a shot allocates nothing.
    std::vector<Collider2D*> m_targetHits;
};

} // namespace horde
