#pragma once
// Message boxes whose text comes from the translation table; every one has caption text 5.

#include <string>

#include "services/CTranslation.h"
#include "ui/Host.h"

namespace corvana {

inline constexpr int32_t kCaptionTextId = 5;

inline ui::Answer ShowMessageText(const CTranslation& translation, std::u16string text,
                                  ui::Buttons buttons = ui::Buttons::Ok,
                                  ui::Icon icon = ui::Icon::None) {
    return ui::CurrentHost().MessageBox(
        {std::move(text), translation.GetText(kCaptionTextId), buttons, icon});
}

inline ui::Answer ShowMessage(const CTranslation& translation, int32_t textId,
                              ui::Buttons buttons = ui::Buttons::Ok,
                              ui::Icon icon = ui::Icon::None) {
    return ShowMessageText(translation, translation.GetText(textId), buttons, icon);
}

}  // namespace corvana
