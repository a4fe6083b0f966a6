#pragma once
// Message boxes whose text comes from the translation table; every one has caption text 5.

#include <string>

#include "services/CTranslation.h"
#include "services/PowerClass.h"
#include "ui/Host.h"

namespace corvana {

inline constexpr int32_t kCaptionTextId = 5;

inline ui::Answer ShowMessageText(const CTranslation& translation, std::u16string text,
                                  ui::Buttons buttons = ui::Buttons::Ok,
                                  ui::Icon icon = ui::Icon::None) {
    return ui::CurrentHost().MessageBox(
        {std::move(text), translation.GetText(kCaptionTextId), buttons, icon, false});
}

// A Yes/No question whose Yes destroys something: No is the default button.
inline ui::Answer AskDestructive(const CTranslation& translation, std::u16string text) {
    return ui::CurrentHost().MessageBox({std::move(text), translation.GetText(kCaptionTextId),
                                         ui::Buttons::YesNo, ui::Icon::Exclamation, true});
}

// The text textId with its "%d" replaced by number.
inline std::u16string TextWithNumber(const CTranslation& translation, int32_t textId,
                                     int64_t number) {
    std::u16string text = translation.GetText(textId);
    const size_t placeholder = text.find(u"%d");
    if (placeholder != std::u16string::npos)
        text.replace(placeholder, 2, PowerClass::IntToText(number));
    return text;
}

inline ui::Answer ShowMessage(const CTranslation& translation, int32_t textId,
                              ui::Buttons buttons = ui::Buttons::Ok,
                              ui::Icon icon = ui::Icon::None) {
    return ShowMessageText(translation, translation.GetText(textId), buttons, icon);
}

}  // namespace corvana
