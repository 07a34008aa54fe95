// The particle presets one at a time, running as the scenes use them: tap or press space or return for
// the next, back for the one before. A preset that stops by itself starts again once its last particle
// has gone.

#include <string>
#include <vector>

#include "desktop/demos/DemoControls.h"
#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/scenes/particles/GachaParticles.h"
#include "game/scenes/particles/QuestParticles.h"

namespace demos {

namespace {

namespace G = Fenwaro::Scenes::Particles::Gacha;
namespace Q = Fenwaro::Scenes::Particles::Quest;

constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";

// Plain function pointers let presets of unrelated classes share one table, and a new preset needs
// just one more row.
struct Preset {
    const char* name;
    engine::ParticleSystem* (*create)();
    float y;  // where its users would put it, roughly: falling ones high, rising ones low
};

// Gives the create functions one common signature. A pointer to a function returning a derived
// pointer does not convert to one returning the base pointer, so the conversion has to happen
// inside this wrapper.
template <class T>
engine::ParticleSystem* make() {
    return T::create();
}

const Preset kPresets[] = {
    {"Gacha::Flash", make<G::Flash>, 640},
    {"Gacha::Smoke", make<G::Smoke>, 640},
    {"Gacha::Soul", make<G::Soul>, 480},
    {"Gacha::WideShine", make<G::WideShine>, 640},
    {"Quest::ClearSakura", make<Q::ClearSakura>, 1180},
    {"Quest::ClearShine", make<Q::ClearShine>, 640},
    {"Quest::Darkness", make<Q::Darkness>, 640},
    {"Quest::DropPower", make<Q::DropPower>, 560},
    {"Quest::Dust", make<Q::Dust>, 186},
    {"Quest::Earth01", make<Q::Earth01>, 640},
    {"Quest::Earth02", make<Q::Earth02>, 640},
    {"Quest::Fire", make<Q::Fire>, 560},
    {"Quest::FireAll", make<Q::FireAll>, 560},
    {"Quest::Fog", make<Q::Fog>, 236},
    {"Quest::Light", make<Q::Light>, 640},
    {"Quest::PoisonAttack", make<Q::PoisonAttack>, 640},
    {"Quest::PoisonState", make<Q::PoisonState>, 640},
    {"Quest::RecoveryShine", make<Q::RecoveryShine>, 400},
    {"Quest::WithstandShine", make<Q::WithstandShine>, 400},
};
// Kept as a signed int because show() takes the remainder of indices that can be negative; with an
// unsigned count, -1 would turn into a huge number before the division.
constexpr int kCount = static_cast<int>(std::size(kPresets));

class ParticleDemoScene final : public engine::Scene {
public:
    static ParticleDemoScene* create() { return engine::createWithInit<ParticleDemoScene>(); }

    bool init() override {
        if (!engine::Scene::init()) return false;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        mCentreX = win.width / 2;
        addChild(engine::LayerColor::create({24, 26, 40, 255}), -1);
        mTitle = engine::Label::createWithTTF("", kFont, 40);
        mTitle->setPosition(mCentreX, win.height - 80);
        addChild(mTitle, 10);
        auto* hint = engine::Label::createWithTTF("tap / space: next    back: previous", kFont, 24);
        hint->setPosition(mCentreX, 60);
        addChild(hint, 10);

        addStepControls(this, [this](int delta) { show(mIndex + delta); });

        schedule([this](float) { restartWhenDone(); }, 0, "restart");
        // Comes last because show() reads mCentreX and writes to mTitle, which must both be set by
        // then.
        show(0);
        return true;
    }

    int index() const { return mIndex; }
    engine::ParticleSystem* current() const { return mSystem.get(); }

private:
    // Accepts an index one step outside the table and wraps it. With 19 presets, back from the
    // first gives -1: -1 % 19 is -1, plus 19 is 18, the last preset; 19 gives 0 again.
    void show(int index) {
        mIndex = (index % kCount + kCount) % kCount;
        // Must run before mSystem is overwritten, or the old system would stay in the scene with
        // nothing here pointing to it.
        if (mSystem) mSystem->removeFromParent();
        const Preset& preset = kPresets[mIndex];
        mSystem = preset.create();
        // mIndex has already moved on, so the next step goes past a preset that could not be
        // created; the title keeps the former text meanwhile.
        if (!mSystem) return;
        mSystem->setPosition(mCentreX, preset.y);
        addChild(mSystem.get());
        mTitle->setString(std::to_string(mIndex + 1) + "/" + std::to_string(kCount) + "  " + preset.name);
    }

    void restartWhenDone() {
        // Both tests are needed: a system that has stopped emitting may still have live particles,
        // and a reset then would cut them off. A preset that emits without end does not pass the
        // first test.
        if (mSystem && !mSystem->isEmitting() && mSystem->getParticleCount() == 0) mSystem->resetSystem();
    }

    float mCentreX = 360;
    int mIndex = 0;
    engine::RefPtr<engine::ParticleSystem> mSystem;
    engine::Label* mTitle = nullptr;
};

}  // namespace

engine::Scene* makeParticleDemo() {
    return ParticleDemoScene::create();
}

}  // namespace demos
