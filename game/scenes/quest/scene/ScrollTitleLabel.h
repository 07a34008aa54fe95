#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"

namespace Fenwaro::Scenes::Quest {

// A one-line name on the stage-start scroll, one TrueType label per letter so that the letters can be
// shown one by one as the scroll opens past them. Centred on its position; its opacity reaches every
// letter, so a fade of the node fades the name.
class ScrollTitleLabel : public engine::Node {
public:
    struct Style {
        float fontSize = 30;
        engine::Color3B color{255, 255, 255};
        engine::Color4B shadowColor{0, 0, 0, 128};
        engine::Vec2 shadowOffset{2, -2};
        float outline = 0;
    };
    static constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";

    static ScrollTitleLabel* create(const Style& style);

    void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    // Shows the letters lying wholly left of `x` (in this node's space) and hides the rest.
    void revealLettersBefore(float x);
    void hideLetters();
    int getLetterCount() const { return static_cast<int>(mLetters.size()); }
    int getVisibleLetterCount() const;
    const std::vector<engine::RefPtr<engine::Label>>& getLetters() const { return mLetters; }

    void setOpacity(std::uint8_t opacity) override;

    ScrollTitleLabel() = default;

private:
    Style mStyle;
    std::string mText;
    std::vector<engine::RefPtr<engine::Label>> mLetters;
};

}  // namespace Fenwaro::Scenes::Quest
