/*
 * Ties the hero's health, skills, movement and targeting together. A hit lowers health and redraws
 * the bar; at zero, death switches the owned skills off and schedules a notice that Revive can
 * cancel. Stick handlers store a direction, which each physics step turns into velocity again
 * while the stick is held. A chosen card ends as health, coins, an upgrade of an owned skill or a
 * request to the skill maker. The targeting queries share one hit buffer and the result fields, so
 * each overwrites what the last one found.
 */
#include "hero/PlayerBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "hero/Cheats.h"
#include "hero/PlayerHealthBar.h"
#include "hero/XPReceiver.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "platform/animation/Animator.h"
#include "platform/input/Joystick.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"
#include "profile/DataSaved.h"
#include "services/SoundController.h"

namespace horde {
namespace {
// DoDie schedules and Revive cancels under this one name, so both must use it.
constexpr InvokeName kRaisePlayerDied{"RaisePlayerDied"};
// Paid out by the Coin card; the share below belongs to the Restore_HP card.
constexpr int kRestoreCardCoins = 50;
constexpr float kRestoreCardShare = 0.3f;
// The figure blushes red when hurt: white is the enemies' hit flash, and the
// player must tell "I was hit" from "I hit something" at a glance.
constexpr Color kHurtTint{1.0f, 0.25f, 0.22f, 1};
} // namespace

// [SECTION] Skill dictionary

IHeroSkill* SkillDictionary::Find(const std::string& id) const {
    for (auto& e : m_entries)
        if (e.first == id) return e.second;
    return nullptr;
}

bool SkillDictionary::Add(const std::string& id, IHeroSkill* skill) {
    // An entry holding null would read as absent here, because ContainsKey goes through Find.
    // PlayerBase::AddSkill therefore turns null skills away.
    if (ContainsKey(id)) return false;
    m_entries.emplace_back(id, skill);
    return true;
}

bool SkillDictionary::Remove(const std::string& id) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == id; });
    if (it == m_entries.end()) return false;
    // Erasing shifts the later entries down, so the rest keep the order in which they were added.
    m_entries.erase(it);
    return true;
}

// [SECTION] Properties

void PlayerBase::SetCurrentHp(int value) {
    currentHp = value < 0 ? 0 : std::min(value, CeilToInt(maxHp.Value()));
    if (healthBar) healthBar->UpdateHealthBar(float(currentHp), maxHp.Value());
}

Vector2 PlayerBase::Center() const {
    if (_collider && _collider->hasShape()) return _collider->bounds().Center();
    return transform().position();
}

int PlayerBase::Level() const { return xPReceiver ? xPReceiver->Level() : 1; }

// [SECTION] Hits

void PlayerBase::DealDamage(int damageNumber) {
    if (isDied) return;
    // A hit of zero or less raises no hurt event and starts no flash, but still runs the steps
    // below; a negative one adds health up to the cap.
    if (damageNumber > 0) {
        m_hurtAt = Time::timeAsDouble();
        // Raised before health drops, so listeners reading CurrentHp see the value from before the
        // hit. The remainder is worked out afterwards and so includes any health change a listener
        // makes.
        OnPlayerHurt.Raise(damageNumber);
    }
    int left = currentHp - damageNumber;
    // With 5 health and a hit of 20, -15 becomes 1. Taking the smaller of current health and 1
    // keeps a hero already at 0 from being lifted to 1.
    if (s_undying && damageNumber > 0) left = std::max(left, std::min(currentHp, 1));
    SetCurrentHp(left);
    SoundController::Play_Sounds(Type_Sound::Player_Hit);
    if (Trace::Enabled()) Trace::Emit("hero_hit", {{"damage", damageNumber}, {"hp", currentHp}});
    if (currentHp <= 0) DoDie();
}

float PlayerBase::HurtFlashAmount() const {
    double since = Time::timeAsDouble() - m_hurtAt;
    // The starting value of m_hurtAt lies far in the past, so a hero never hurt shows no flash. A
    // tenth of a second after a hit the result is 1 - 0.1 / 0.25 = 0.6.
    if (since < 0 || since >= kHurtFlashSeconds) return 0;
    return 1 - float(since / kHurtFlashSeconds);
}

void PlayerBase::DoDie() {
    // From here DealDamage, Move and FixedUpdate return early, so a second hit cannot run the
    // death again.
    isDied = true;
    // The skills are switched off but stay in the dictionary, where Revive finds them to switch
    // them on again.
    for (auto& [id, skill] : skills)
        if (skill) skill->DeactiveSkill();
    if (skeletonAnimator) skeletonAnimator->SetBool(diedParamAnimator, true);
    SoundController::Play_Sounds(Type_Sound::Player_Die);
    Trace::Emit("hero_died");
    Invoke(kRaisePlayerDied, 2.0f, &PlayerBase::RaisePlayerDied);
}

void PlayerBase::RaisePlayerDied() { OnPlayerDied.Raise(); }

void PlayerBase::Revive() {
    // A notice still pending would report a death that revive has undone.
    CancelInvoke(kRaisePlayerDied);
    isDied = false;
    if (skeletonAnimator) skeletonAnimator->SetBool(diedParamAnimator, false);
    SetCurrentHp(CeilToInt(maxHp.Value()));
    // Covers what the dictionary holds now: a spell replaced by its super skill was taken out and
    // stays off.
    for (auto& [id, skill] : skills)
        if (skill) skill->ActiveSkill();
}

// [SECTION] Levels and skills

void PlayerBase::LevelUpPlayer() {
    if (xPReceiver) xPReceiver->ReceiveXP(xPReceiver->MissingXP());
}

void PlayerBase::Upgrade_Skill(Type_Skill type_Skill) {
    if (type_Skill == Type_Skill::Restore_HP) {
        // With a maximum of 105 the share is 31.5, so the card gives 32; SetCurrentHp cuts off
        // whatever passes the cap.
        SetCurrentHp(currentHp + CeilToInt(maxHp.Value() * kRestoreCardShare));
        return;
    }
    if (type_Skill == Type_Skill::Coin) {
        DataSaved::Increase_Coin_In_Game(kRestoreCardCoins, true);
        return;
    }
    std::string id = Type_SkillName(type_Skill);
    // Owning the skill already settles the case: it gains a level and the maker is not asked for a
    // second one.
    if (IHeroSkill* owned = skills.Find(id)) {
        owned->UpgradeSkill();
        return;
    }
    // SSA03 is 202, so its spell is 2, SA003. Taking the spell out of the dictionary keeps the
    // loops over all skills, Revive's included, from reaching it.
    if (IsSuperSkill(type_Skill)) {
        std::string spell = Type_SkillName(SpellOfSuperSkill(type_Skill));
        if (IHeroSkill* grown = skills.Find(spell)) {
            // Its object stays, inactive, below the hero.
            grown->DeactiveSkill();
            skills.Remove(spell);
        }
    }
    // A maker set on the hero wins over the current one; with neither, no skill is added.
    ISkillMaker* maker = skillSystem ? skillSystem : ISkillMaker::Current();
    if (maker) maker->AddSkill(id, this);
}

void PlayerBase::AddSkill(const std::string& skillID, IHeroSkill* newSkill) {
    // Add's result is dropped: for an id already present the first skill stays and the new one is
    // not registered.
    if (newSkill) skills.Add(skillID, newSkill);
}

int PlayerBase::Get_Level_Skill(const std::string& skill_Id) const {
    IHeroSkill* s = skills.Find(skill_Id);
    return s ? s->LevelNumber() : -1;
}

std::vector<Type_Skill> PlayerBase::Get_All_Type_Skill() const {
    std::vector<Type_Skill> out;
    out.reserve(skills.Count());
    for (auto& [id, skill] : skills)
        if (skill) out.push_back(skill->SkillType());
    return out;
}

void PlayerBase::UpdateAllSkillCountDown() {
    for (auto& [id, skill] : skills)
        if (skill) skill->UpdateCountDown();
}

void PlayerBase::UpdateAllSkillScale() {
    for (auto& [id, skill] : skills)
        if (skill) skill->UpdateScale();
}

void PlayerBase::IncreaseExpPickRange(float percent) {
    if (itemPicker) itemPicker->IncreaseExpPickRange(percent);
}

// [SECTION] Looks

void PlayerBase::UpdateHealthBar() {
    if (healthBar) healthBar->UpdateHealthBar(float(currentHp), maxHp.Value());
}

void PlayerBase::ShowHealEffect() {
    if (healEffect) healEffect->Play();
}

// [SECTION] Joystick handlers

void PlayerBase::StartMove() {
    m_moveHeld = true;
    if (skeletonAnimator) skeletonAnimator->SetBool(movingParamAnimator, true);
}

void PlayerBase::Move(Vector2 direction) {
    if (isDied) return;
    m_moveHeld = true;
    moveDirection = direction;
    ApplyMoveVelocity();
    // A purely vertical push faces left too.
    SetFigureRotation(direction.x > 0 ? EulerAngles{0, 0, 0} : flipLeftVector);
}

// Normalising drops how far the stick is pushed, so only its direction counts. A speed of 150 with
// a step of 0.02 s sets a velocity of length 3.
void PlayerBase::ApplyMoveVelocity() {
    // Speed is a distance per physics step; read each time, so a speed charm taken mid-stride counts at once.
    if (_rigidbody2D) _rigidbody2D->SetVelocity(moveDirection.Normalized() * (speed.Value() * Time::fixedDeltaTime()));
}

void PlayerBase::StopMove() {
    // moveDirection keeps the last push; it is this flag that makes FixedUpdate hold the hero
    // still.
    m_moveHeld = false;
    if (_rigidbody2D) _rigidbody2D->SetVelocity({0, 0});
    if (skeletonAnimator) skeletonAnimator->SetBool(movingParamAnimator, false);
}

void PlayerBase::SetFigureRotation(EulerAngles rotation) {
    // Must be stored before the sprite is flipped, since FacingLeft compares this field with
    // flipLeftVector.
    m_figureRotation = rotation;
    // A flat figure turned half way round about y is its mirror image.
    if (figureSprite) figureSprite->SetFlipX(FacingLeft());
}

// [SECTION] Targeting

Collider2D* PlayerBase::Nearest(const std::vector<Collider2D*>& colliders) {
    // Starting from the largest float lets the first collider at any ordinary distance win. An
    // empty list leaves this value and index 0 behind, and the return below gives null instead of
    // indexing.
    nearestDistance = std::numeric_limits<float>::max();
    nearestIndex = 0;
    Vector2 here = transform().position();
    for (size_t i = 0; i < colliders.size(); ++i) {
        distanceToObject = Vector2::Distance(colliders[i]->transform().position(), here);
        if (distanceToObject < nearestDistance) {
            nearestDistance = distanceToObject;
            nearestIndex = int32_t(i);
        }
    }
    return colliders.empty() ? nullptr : colliders[size_t(nearestIndex)];
}

bool PlayerBase::ScreenCorners(Vector2& lowerLeft, Vector2& upperRight) const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vector2 a = cam->ScreenToWorldPoint({0, 0});
    Vector2 b = cam->ScreenToWorldPoint({float(cam->pixelWidth()), float(cam->pixelHeight())});
    // The two converted points are opposite corners in either order; sorting each axis keeps the
    // lower bound below the upper one.
    lowerLeft = {std::min(a.x, b.x), std::min(a.y, b.y)};
    upperRight = {std::max(a.x, b.x), std::max(a.y, b.y)};
    return true;
}

Vector2 PlayerBase::GetClosestDirection(uint32_t targetLayer, float range) {
    Vector2 here = transform().position();
    std::vector<Collider2D*>& hits = m_targetHits;
    Physics2D::OverlapCircleAll(here, range, targetLayer, hits);
    if (hits.empty()) return GetRandomPositionOnScreen() - here;
    return Nearest(hits)->transform().position() - here;
}

Vector2 PlayerBase::GetClosestTarget() {
    Vector2 lo, hi;
    if (!ScreenCorners(lo, hi)) return transform().position();
    std::vector<Collider2D*>& hits = m_targetHits;
    Physics2D::OverlapAreaAll(lo, hi, enemyLayer, hits);
    // Falling back to the hero's own position means a caller that subtracts it gets a zero vector,
    // unlike GetClosestDirection, which aims at a random point.
    if (hits.empty()) return transform().position();
    return Nearest(hits)->transform().position();
}

Vector2 PlayerBase::GetRamdomTargetPositionOnScreen() {
    Vector2 lo, hi;
    if (!ScreenCorners(lo, hi)) return GetRandomPositionOnScreen();
    std::vector<Collider2D*>& hits = m_targetHits;
    Physics2D::OverlapAreaAll(lo, hi, enemyLayer, hits);
    if (hits.empty()) return GetRandomPositionOnScreen();
    // Three hits allow indices 0 to 2, so this relies on Range leaving out its upper bound.
    randomIndex = Random::Global().Range(0, int(hits.size()));
    return hits[size_t(randomIndex)]->transform().position();
}

Vector2 PlayerBase::GetRandomPositionOnScreen() {
    Vector2 lo, hi;
    if (!ScreenCorners(lo, hi)) lo = hi = transform().position(); // no camera: the hero's own spot
    // y is drawn before x; swapping the two would hand each axis the other's number from the
    // shared random sequence.
    float y = Random::Global().Range(lo.y, hi.y);
    float x = Random::Global().Range(lo.x, hi.x);
    randomPositionOnScreen = {x, y};
    return randomPositionOnScreen;
}

Vector2 PlayerBase::GetRanddomDirection() { return Random::Global().InsideUnitCircle(); }

Transform* PlayerBase::GetFollowTransform() {
    // The index starts at -1 and only moves forward here: with two targets the calls give slot 0,
    // slot 1, then the hero's own transform.
    if (currentFollowTransformIndex + 1 >= 0 && size_t(currentFollowTransformIndex + 1) < followTargets.size()) {
        ++currentFollowTransformIndex;
        return followTargets[size_t(currentFollowTransformIndex)];
    }
    return &transform();
}

// [SECTION] Life-cycle steps

void PlayerBase::FixedUpdate() {
    // The stick reports a direction only when it changes, but every foe the hero
    // brushes against changes its velocity in the world step. Setting the held
    // direction again before each step keeps a held stick a held move.
    if (isDied) return;
    if (m_moveHeld) {
        ApplyMoveVelocity();
    } else if (_rigidbody2D) {
        // A released stick stands its ground: without this the crowd's shoves add up
        // and carry a hero that stands still kilometres away, out of the horde's reach.
        _rigidbody2D->SetVelocity({0, 0});
    }
}

void PlayerBase::Update() {
    if (!figureSprite) return;
    float amount = HurtFlashAmount();
    // Once the flash ends, one more pass runs because m_figureTinted is still set; with amount 0
    // it writes the saved colour back.
    if (amount <= 0 && !m_figureTinted) return;
    // Saved only when a flash begins, so a second hit during the flash does not take the reddened
    // colour for the figure's own.
    if (!m_figureTinted) m_figureColor = figureSprite->color();
    m_figureTinted = amount > 0;
    Color c = m_figureColor;
    c.r += (kHurtTint.r * c.r - c.r) * amount;
    // For a white figure at half strength, green becomes 1 + (0.25 - 1) x 0.5 = 0.625.
    c.g += (kHurtTint.g * c.g - c.g) * amount;
    c.b += (kHurtTint.b * c.b - c.b) * amount;
    c.a = figureSprite->alpha(); // the figure's pose owns the alpha
    figureSprite->SetColor(c);
}

void PlayerBase::OnEnable() {
    // Space levels up only for a developer who asked for cheats.
    if (Cheats::Enabled()) m_space = Joystick::OnSpace.Subscribe([this] { LevelUpPlayer(); });
    if (xPReceiver)
        m_levelUp = xPReceiver->OnLevelUp().Subscribe([this] {
            if (Trace::Enabled()) Trace::Emit("level_up", {{"level", Level()}});
        });
}

void PlayerBase::OnDisable() {
    // Both handlers capture this, so they last only while the hero is enabled.
    m_space.Reset();
    m_levelUp.Reset();
}

} // namespace horde
