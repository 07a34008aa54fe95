/*
 * Pairs each timed effect's node with an action that plays it and then removes it. Attacks take
 * one of two paths: a particle preset with a fixed lifetime, or an effect layer that the action
 * itself starts and that reports its own length. runAttackEffect chooses between these by element
 * and target, and is the one function here that puts nodes into a scene and starts them. The other
 * builders hand back unstarted nodes or actions, and the caller must run an action on the node it
 * was built with, since some callbacks hold that node directly. Randomness is drawn while
 * building, so a looping action repeats the same values.
 */
#include "game/scenes/quest/effects/Effector.h"

#include "engine/actions/Actions.h"
#include "engine/actions/CurveActions.h"
#include "engine/actions/Ease.h"
#include "engine/render/ShaderProgram.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/particles/GachaParticles.h"
#include "game/scenes/particles/QuestParticles.h"
#include "game/scenes/quest/effects/DarknessAttackAllEffect.h"
#include "game/scenes/quest/effects/EarthAttackAllEffect.h"
#include "game/scenes/quest/effects/LightAttackAllEffect.h"
#include "game/scenes/quest/effects/WaterAttackAllEffect.h"
#include "game/scenes/quest/effects/WaterAttackEffect.h"
#include "keltra/services/RandomUtils.h"
#include "keltra/services/SoundManager.h"

namespace Fenwaro::Scenes::Quest {

namespace P = Particles::Quest;
namespace SE = ResourcesPath::SE;
using engine::Action;
using engine::Node;

namespace {

float rand01() {
    return static_cast<float>(Keltra::getRand());
}

// The time counts from when the action starts on its node, not from this call. Removal has to be
// the last step because it takes away the node that runs the sequence.
engine::Action* waitThenRemove(float seconds) {
    return engine::Sequence::create({engine::DelayTime::create(seconds), engine::RemoveSelf::create()});
}

// `seconds` is how long the node stays in the scene; the preset's own emission time is not
// consulted. The preset is passed on unchecked, and runAttackEffect skips a pair whose node is
// null.
template <class Preset>
EffectWithAction particleAttack(float seconds) {
    return {waitThenRemove(seconds), Preset::create()};
}

// An effect layer: run, wait its length and a little more, remove. Empty when it cannot be built.
template <class LayerT>
EffectWithAction layerAttack() {
    // run() is put in the action's first step rather than called here, so the layer starts after
    // it has been placed and added. The callback's raw pointer holds because the layer is the node
    // running this action. The wait comes from the layer type's getAnimTime(), so a change of
    // length there carries over by itself.
    LayerT* layer = LayerT::create();
    if (!layer) return {};
    return {engine::Sequence::create({engine::CallFunc::create([layer] { layer->run(); }),
                                      engine::DelayTime::create(LayerT::getAnimTime() + Effector::kLayerTail),
                                      engine::RemoveSelf::create()}),
            layer};
}

void playSE(const char* name) {
    Keltra::SoundManager::getInstance()->playSE(name);
}

}  // namespace

EffectWithAction Effector::createFireAttack() {
    return particleAttack<P::Fire>(1.0f);
}
EffectWithAction Effector::createFireAttackAll() {
    return particleAttack<P::FireAll>(1.5f);
}
EffectWithAction Effector::createWaterAttack() {
    return layerAttack<WaterAttackEffect>();
}
EffectWithAction Effector::createWaterAttackAll() {
    return layerAttack<WaterAttackAllEffect>();
}
// Two particle nodes make up one attack, each with its own removal action because they are run
// separately. Earth02 comes first and is therefore also added first by runAttackEffect.
EarthAttack Effector::createEarthAttack() {
    return {waitThenRemove(1.0f), P::Earth02::create(), waitThenRemove(1.0f), P::Earth01::create()};
}
EffectWithAction Effector::createEarthAttackAll() {
    return layerAttack<EarthAttackAllEffect>();
}
EffectWithAction Effector::createLightAttack() {
    return particleAttack<P::Light>(1.0f);
}
EffectWithAction Effector::createLightAttackAll() {
    return layerAttack<LightAttackAllEffect>();
}
EffectWithAction Effector::createDarknessAttack() {
    return particleAttack<P::Darkness>(1.0f);
}
EffectWithAction Effector::createDarknessAttackAll() {
    return layerAttack<DarknessAttackAllEffect>();
}

// Only the sign of `targetIndex` matters here; where the effect lands comes from `position` alone,
// in the parent's coordinates. Sounds are played here for the attacks built from particles (fire,
// fire on all, earth, light, darkness), while for those built as layers this function plays none.
// The returned pointers are not owning: once an effect's action has removed its node, a caller
// that did not retain it must not touch it.
std::vector<Node*> Effector::runAttackEffect(Node* parent, const engine::Vec2& position, int element,
                                             int targetIndex) {
    std::vector<Node*> added;
    if (!parent) return added;
    // Takes the pair by reference while the caller's struct still holds it; after addChild the
    // parent keeps the node alive. A pair with either half missing is dropped whole, so no node is
    // left in the scene without the action that would remove it.
    auto start = [&](const engine::RefPtr<Node>& node, const engine::RefPtr<Action>& action) {
        if (!node || !action) return;
        node->setPosition(position);
        node->setGlobalZOrder(kAttackZ);
        parent->addChild(node.get());
        // Restarts emission at the moment the node enters the scene, not when it was built. Layers
        // are not particle systems and are started by the first step of their own action instead.
        if (auto* particles = dynamic_cast<engine::ParticleSystem*>(node.get())) particles->resetSystem();
        node->runAction(action.get());
        added.push_back(node.get());
    };
    if (targetIndex < 0) {
        EffectWithAction e;
        switch (element) {
            case 0:
                e = createFireAttackAll();
                playSE(SE::Puzzle_EntireAttackFire);
                break;
            case 1:
                e = createWaterAttackAll();
                break;
            case 2:
                e = createEarthAttackAll();
                break;
            case 3:
                e = createLightAttackAll();
                break;
            case 4:
                e = createDarknessAttackAll();
                break;
            default:
                return added;
        }
        // A layer that could not be built arrives here as an empty pair, and the result is then an
        // empty list.
        start(e.node, e.action);
        return added;
    }
    switch (element) {
        case 0: {
            EffectWithAction e = createFireAttack();
            playSE(SE::Puzzle_AttackFire);
            start(e.node, e.action);
            break;
        }
        case 1: {
            EffectWithAction e = createWaterAttack();
            start(e.node, e.action);
            break;
        }
        case 2: {
            EarthAttack e = createEarthAttack();
            // One sound covers both halves of the attack.
            playSE(SE::Puzzle_AttackEarth);
            start(e.node1, e.action1);
            start(e.node2, e.action2);
            break;
        }
        case 3: {
            EffectWithAction e = createLightAttack();
            playSE(SE::Puzzle_AttackLight);
            start(e.node, e.action);
            break;
        }
        case 4: {
            EffectWithAction e = createDarknessAttack();
            playSE(SE::Puzzle_AttackDarkness);
            start(e.node, e.action);
            break;
        }
        default:
            break;
    }
    return added;
}

// Returns null when the label cannot be created, so callers have to check before using it.
QuestNumericLabel* Effector::createEffectNumericLabel(int value, int element) {
    QuestNumericLabel* label = QuestNumericLabel::create(value);
    if (!label) return nullptr;
    label->setColorWithElement(element);
    label->setScale(1.2f);
    return label;
}

// Two draws keep numbers shown together from following the same path. For draws between 0 and 1
// the label settles 0 to 72 higher than it began, over an arc 24 to 54 high. The 0.25 s jump and
// the 0.5 s hold make up the 0.75 s returned, so these must change together.
TimedSprite Effector::createJumpNumericLabelAction(int value, int element) {
    const float r1 = rand01(), r2 = rand01();
    QuestNumericLabel* label = createEffectNumericLabel(value, element);
    Action* action = engine::Sequence::create({
        engine::JumpBy::create(0.25f, {0, 72 * r2}, 24 + 30 * r1, 1),
        engine::DelayTime::create(0.5f),
        engine::RemoveSelf::create(),
    });
    return {0.75f, action, label};
}

// Spreads the base by up to an eighth either way, so enemies of one size do not hop in unison: 6 s
// becomes 5.25 to 6.75 s, and 12 s becomes 10.5 to 13.5 s. A size other than the two named gets
// the 12 s base.
float Effector::createEnemyStandingActionInterval(Constants::Zelvak::DisplaySize size) {
    const float base = size == Constants::Zelvak::Size140   ? 6.0f
                       : size == Constants::Zelvak::Size230 ? 10.0f
                                                            : 12.0f;
    return base + base * (rand01() - 0.5f) * 0.25f;
}

Action* Effector::createEnemyStandingAction(Constants::Zelvak::DisplaySize size, float interval) {
    // Zero or less asks for a random interval; a positive one lets the caller fix the rhythm. It
    // is settled once for the whole loop, so the enemy hops every interval + 0.25 s.
    if (interval <= 0) interval = createEnemyStandingActionInterval(size);
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(interval), engine::JumpBy::create(0.25f, {0, 0}, 7.5f, 1)}));
}

// The moves are +8.75, -17.5 and +8.75, which cancel out, and the quarter, half and quarter times
// add up to `p`. The enemy thus returns to its starting height each period however long the loop
// runs. Any change to one step has to keep both sums.
Action* Effector::createEnemyFloatingMovement(float p) {
    constexpr float a = 140 * 0.125f;
    return engine::RepeatForever::create(engine::Sequence::create({
        engine::EaseOut(engine::MoveBy::create(p / 4, {0, a / 2}), 1.25f),
        engine::EaseInOut(engine::MoveBy::create(p / 2, {0, -a}), 1.25f),
        engine::EaseIn(engine::MoveBy::create(p / 4, {0, a / 2}), 1.75f),
    }));
}

EnemyFloat Effector::createEnemyFloatingAction(Constants::Zelvak::DisplaySize size) {
    // The period is 2 to 3.5 s, or 6 to 10.5 s for the largest size, which so bobs more slowly
    // over the same distance.
    float p = 2 + 1.5f * rand01();
    if (size == Constants::Zelvak::Size350) p *= 3;
    // With r2 = 0.1 the factors below are 1.1, about 0.864 and about 1.053, taking the shadow to
    // 1.1, then 0.95, then back to 1. It is widest when the body is highest.
    const float r2 = 0.15f * rand01();
    Action* movement = createEnemyFloatingMovement(p);
    // Relative steps whose product is exactly 1, so the shadow comes back to its own scale (whatever the
    // enemy gave it) every period, as the body does.
    const float s1 = 1 + r2, s2 = (1 - r2 / 2) / s1, s3 = 1 / (1 - r2 / 2);
    // Uses the same quarter, half and quarter times and the same easing as the body's movement, so
    // the two stay in step if started together.
    Action* shadow = engine::RepeatForever::create(engine::Sequence::create({
        engine::EaseOut(engine::ScaleBy::create(p / 4, s1), 1.25f),
        engine::EaseInOut(engine::ScaleBy::create(p / 2, s2), 1.25f),
        engine::EaseIn(engine::ScaleBy::create(p / 4, s3), 1.75f),
    }));
    return {shadow, movement, p};
}

// The pause is 0.75 to 1.75 s and the hop lasts 0.1 to 0.25 s; its height scales with the icon, 10
// to 35 for an icon 100 high. Separate draws per icon keep a row from dancing in time.
Action* Effector::createZelvakIconDanceAnimation(float iconHeight) {
    const float r1 = rand01(), r2 = rand01(), r3 = rand01();
    return engine::RepeatForever::create(engine::Sequence::create({
        engine::DelayTime::create(0.75f + r1),
        engine::JumpBy::create(0.1f + 0.15f * r2, {0, 0}, 0.1f * iconHeight + 0.25f * iconHeight * r3, 1),
    }));
}

// Leaves the label in place at opacity 0; removing it is up to the caller.
Action* Effector::createTitleLabelFadeOutAnimation() {
    return engine::FadeTo::create(0.3333f, 0);
}

// Sound and emission wait for the action's first step, so building the effect early is silent. The
// action must run on the particle node returned with it.
TimedSprite Effector::createPoisonAttackSkillActionEffect() {
    P::PoisonAttack* particles = P::PoisonAttack::create();
    Action* action = engine::Sequence::create({
        engine::CallFunc::create([particles] {
            playSE(SE::Puzzle_AttackPoison);
            particles->resetSystem();
        }),
        engine::DelayTime::create(1.5f),
        engine::RemoveSelf::create(),
    });
    return {1.5f, action, particles};
}

// This and the particle builders after it return a bare system with no timing or removal action,
// so the caller decides how long it stays.
engine::ParticleSystem* Effector::createPoisonStateEffect() {
    return P::PoisonState::create();
}
engine::ParticleSystem* Effector::createRecoveryHPParticle() {
    return P::RecoveryShine::create();
}
engine::ParticleSystem* Effector::createWithstandEffect() {
    return P::WithstandShine::create();
}
engine::ParticleSystem* Effector::createBossStageFogEffects() {
    return P::Fog::create();
}
engine::ParticleSystem* Effector::createBossStageDustEffects() {
    return P::Dust::create();
}
engine::ParticleSystem* Effector::createStardustParticle() {
    return P::ClearShine::create();
}
engine::ParticleSystem* Effector::createSakuraFallParticle() {
    return P::ClearSakura::create();
}
engine::ParticleSystem* Effector::createClearShineParticle() {
    return Particles::Gacha::Flash::create();
}

// Elements 0 to 4 index the tint table in the same order as the cases of runAttackEffect. Any
// other value returns the preset in its own colours.
engine::ParticleSystem* Effector::createDropPower(int element) {
    static constexpr engine::Color3B kTints[] = {
        {227, 0, 17}, {1, 157, 229}, {98, 185, 41}, {255, 243, 7}, {174, 10, 171}};
    P::DropPower* power = P::DropPower::create();
    if (!power || element < 0 || element > 4) return power;
    const engine::Color3B c = kTints[element];
    const engine::Color4F tint{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 0.7f};
    // Equal start and end colours with zero variance hold every particle at exactly this tint for
    // its whole life; leaving out either would let the preset's colours show through.
    power->setStartColor(tint);
    power->setEndColor(tint);
    power->setStartColorVar({0, 0, 0, 0});
    power->setEndColorVar({0, 0, 0, 0});
    return power;
}

// An unknown element falls back to the fire ball, whereas runAttackEffect does nothing for one.
const char* Effector::attackBallFrame(int element) {
    switch (element) {
        case 1:
            return "eff_attackwater.png";
        case 2:
            return "eff_attackground.png";
        case 3:
            return "eff_attacklight.png";
        case 4:
            return "eff_attackdark.png";
        default:
            return "eff_attackfire.png";
    }
}

engine::Sprite* Effector::createAttackBall(int element) {
    return engine::Sprite::createWithSpriteFrameName(attackBallFrame(element));
}

bool Effector::setBossStageBGShader(engine::Sprite* sprite, Constants::Dungeon::EffectElement tint) {
    static constexpr engine::Color3B kTints[] = {
        {255, 0, 0}, {0, 204, 255}, {0, 255, 0}, {255, 255, 0}, {191, 0, 255}};
    // Tints count from 1, the table from 0: tint 2 reads entry 1, {0, 204, 255}, and passes 0, 0.8
    // and 1 to the shader.
    if (!sprite || tint < 1 || tint > 5) return false;
    const engine::Color3B c = kTints[tint - 1];
    const ShaderSources sources =
        ShaderHelper::createSoftlightShader(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 0.4f);
    engine::ShaderProgram* program =
        engine::ShaderProgram::createWithSources(sources.vertex, sources.fragment);
    if (!program) return false;
    // Attribute slots take effect only when the program is linked, so these calls must come before
    // link(). Uniform locations exist only afterwards, which is why updateUniforms() follows it.
    program->bindAttribLocation(engine::ShaderProgram::kAttributeNamePosition, 0);
    program->bindAttribLocation(engine::ShaderProgram::kAttributeNameColor, 1);
    program->bindAttribLocation(engine::ShaderProgram::kAttributeNameTexCoord, 2);
    if (!program->link()) return false;
    program->updateUniforms();
    // Reached only with a linked program, so a failure above leaves the sprite with the shader it
    // had.
    sprite->setShaderProgram(program);
    return true;
}

}  // namespace Fenwaro::Scenes::Quest
