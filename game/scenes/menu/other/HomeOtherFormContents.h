#pragma once

#include "engine/ui/EditBox.h"
#include "game/scenes/menu/other/OtherLayoutContents.h"

namespace Fenwaro::Scenes::Menu {

// The base of the one-field forms (name, introduction, serial code): the panel with a hint, the input
// plate holding the edit box, and one button. Emoji never stay in the box, so they never reach a request.
class HomeOtherFormContents : public OtherLayoutContents, public engine::EditBoxDelegate {
public:
    static constexpr int kHintTag = 6, kPlateTag = 7, kPlaceholderTag = 9, kButtonTag = 10;
    static constexpr int kMaxLength = 13;

    struct Form {
        const char* header;  // null: no header
        std::string hint;
        const char* buttonText;
    };

    virtual void startAPI() = 0;
    // The button's action: the "Select" sound, then the request.
    void onTapButton();

    void editBoxTextWillChange(engine::EditBox* box, const std::string& incoming,
                               std::string& textToUse) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox*) override {}

    engine::EditBox* getEditBox() const { return mEditBox; }

    // The form's box over the plate's placeholder: transparent, black text, "done" key, 13 characters.
    static engine::EditBox* createEditBox(engine::Node* placeholder, engine::EditBoxDelegate* delegate);

protected:
    void initForm(const Form& form, const std::string& text);
    // Every form's failure: data sync on maintenance or a version-up, else the failure dialog; the text
    // stays.
    void onAPIRequestFailed(int, engine::HttpResponse* response) override { failRequest(response); }

private:
    engine::EditBox* mEditBox = nullptr;
};

}  // namespace Fenwaro::Scenes::Menu
