/*
 * Turns a POSIX locale name into a four-digit hex language identifier through a fixed table,
 * trying the full language_territory first and then the bare language. The other functions pick
 * which locale variable governs messages, list the locale spellings to try for one of the
 * program's languages, switch LC_MESSAGES to the first installed one, and read a text from another
 * domain's gettext catalogue in whatever messages language is then set.
 */
#include "platform/LocaleLanguage.h"

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <libintl.h>

namespace corvana {
namespace {

// One table row; several names can share an id, as de, de_DE, de_BE and de_IT all give 0x0407.
struct LocaleId {
    std::string_view locale;  // "de_AT", or a bare language for its main identifier
    unsigned id;
};

// The six interface languages with their regional variants, and the main identifiers of other
// common languages (so that they can be listed in a dialects setting by the user).
constexpr std::array kLocaleIds = {
    LocaleId{"de", 0x0407},    LocaleId{"de_DE", 0x0407}, LocaleId{"de_CH", 0x0807},
    LocaleId{"de_AT", 0x0c07}, LocaleId{"de_LU", 0x1007}, LocaleId{"de_LI", 0x1407},
    LocaleId{"de_BE", 0x0407}, LocaleId{"de_IT", 0x0407}, LocaleId{"en", 0x0409},
    LocaleId{"en_US", 0x0409}, LocaleId{"en_GB", 0x0809}, LocaleId{"en_AU", 0x0c09},
    LocaleId{"en_CA", 0x1009}, LocaleId{"en_NZ", 0x1409}, LocaleId{"en_IE", 0x1809},
    LocaleId{"en_ZA", 0x1c09}, LocaleId{"en_JM", 0x2009}, LocaleId{"en_BZ", 0x2809},
    LocaleId{"en_TT", 0x2c09}, LocaleId{"en_ZW", 0x3009}, LocaleId{"en_PH", 0x3409},
    LocaleId{"en_IN", 0x4009}, LocaleId{"en_MY", 0x4409}, LocaleId{"en_SG", 0x4809},
    LocaleId{"fr", 0x040c},    LocaleId{"fr_FR", 0x040c}, LocaleId{"fr_BE", 0x080c},
    LocaleId{"fr_CA", 0x0c0c}, LocaleId{"fr_CH", 0x100c}, LocaleId{"fr_LU", 0x140c},
    LocaleId{"fr_MC", 0x180c}, LocaleId{"es", 0x0c0a},    LocaleId{"es_ES", 0x0c0a},
    LocaleId{"es_MX", 0x080a}, LocaleId{"es_GT", 0x100a}, LocaleId{"es_CR", 0x140a},
    LocaleId{"es_PA", 0x180a}, LocaleId{"es_DO", 0x1c0a}, LocaleId{"es_VE", 0x200a},
    LocaleId{"es_CO", 0x240a}, LocaleId{"es_PE", 0x280a}, LocaleId{"es_AR", 0x2c0a},
    LocaleId{"es_EC", 0x300a}, LocaleId{"es_CL", 0x340a}, LocaleId{"es_UY", 0x380a},
    LocaleId{"es_PY", 0x3c0a}, LocaleId{"es_BO", 0x400a}, LocaleId{"es_SV", 0x440a},
    LocaleId{"es_HN", 0x480a}, LocaleId{"es_NI", 0x4c0a}, LocaleId{"es_PR", 0x500a},
    LocaleId{"es_US", 0x540a}, LocaleId{"nl", 0x0413},    LocaleId{"nl_NL", 0x0413},
    LocaleId{"nl_BE", 0x0813}, LocaleId{"pt", 0x0816},    LocaleId{"pt_PT", 0x0816},
    LocaleId{"pt_BR", 0x0416}, LocaleId{"it", 0x0410},    LocaleId{"it_IT", 0x0410},
    LocaleId{"it_CH", 0x0810}, LocaleId{"da", 0x0406},    LocaleId{"sv", 0x041d},
    LocaleId{"nb", 0x0414},    LocaleId{"fi", 0x040b},    LocaleId{"pl", 0x0415},
    LocaleId{"cs", 0x0405},    LocaleId{"hu", 0x040e},    LocaleId{"el", 0x0408},
    LocaleId{"tr", 0x041f},    LocaleId{"ru", 0x0419},    LocaleId{"ja", 0x0411},
    LocaleId{"ko", 0x0412},    LocaleId{"zh_CN", 0x0804}, LocaleId{"zh_TW", 0x0404},
};

// Linear search for an exact, case-sensitive match; the first row with that name wins.
std::optional<unsigned> Lookup(std::string_view locale) {
    for (const auto& entry : kLocaleIds) {
        if (entry.locale == locale)
            return entry.id;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> WindowsLanguageId(std::string_view localeName) {
    // language[_territory][.codeset][@modifier]
    std::string_view name = localeName.substr(0, localeName.find_first_of(".@"));
    // The C and POSIX locales name no language.
    if (name.empty() || name == "C" || name == "POSIX")
        return std::nullopt;
    std::optional<unsigned> id = Lookup(name);
    // Retries with the part before '_': "de_XX" has no row, so "de" gives 0x0407; a bare language
    // with no row, such as "zh", gives nothing.
    if (!id)
        id = Lookup(name.substr(0, name.find('_')));
    if (!id)
        return std::nullopt;
    // Every table id is below 0x10000, so %04x writes exactly four digits and the terminator fits,
    // e.g. 0x0c07 becomes "0c07".
    char text[8];
    std::snprintf(text, sizeof text, "%04x", *id);
    return std::string(text);
}

std::string_view MessagesLocale(std::string_view all, std::string_view messages,
                                std::string_view lang) {
    // The first non-empty value wins; when all three are empty the result is empty too.
    if (!all.empty())
        return all;
    if (!messages.empty())
        return messages;
    return lang;
}

namespace {

// The locale of each program language: language and territory.
constexpr std::array<std::pair<unsigned, std::string_view>, 6> kProgramLanguageLocales = {{
    {1031, "de_DE"},
    {1033, "en_US"},
    {1036, "fr_FR"},
    {1034, "es_ES"},
    {1043, "nl_NL"},
    {1046, "pt_BR"},
}};

// Cuts at the first '_', '.' or '@': "pt_BR.UTF-8" gives "pt".
std::string_view LanguageOf(std::string_view localeName) {
    return localeName.substr(0, localeName.find_first_of("_.@"));
}

}  // namespace

std::vector<std::string> MessagesLocaleCandidates(unsigned windowsLanguageId) {
    for (const auto& [id, locale] : kProgramLanguageLocales) {
        if (id != windowsLanguageId)
            continue;
        const std::string name(locale);
        // Both spellings of the UTF-8 codeset are tried before the bare name, e.g. 1046 gives
        // pt_BR.UTF-8, pt_BR.utf8, pt_BR.
        return {name + ".UTF-8", name + ".utf8", name};
    }
    return {};
}

bool UseMessagesLanguage(unsigned windowsLanguageId) {
    const std::vector<std::string> candidates = MessagesLocaleCandidates(windowsLanguageId);
    if (candidates.empty())
        return false;
    const std::string_view language = LanguageOf(candidates.front());
    // A null locale only queries the present setting, so a messages locale already in that
    // language, such as de_AT for German, is kept unchanged.
    const char* present = std::setlocale(LC_MESSAGES, nullptr);
    bool switched = present && LanguageOf(present) == language;
    // setlocale returns null for a locale that is not installed, so the loop stops at the first
    // one that is.
    for (size_t i = 0; !switched && i < candidates.size(); ++i)
        switched = std::setlocale(LC_MESSAGES, candidates[i].c_str()) != nullptr;
    if (!switched)
        return false;
    // A language list the user set would otherwise still decide which catalogue is read.
    const char* list = std::getenv("LANGUAGE");
    // Only a non-empty list whose leading language differs is replaced, and then by the bare
    // language alone.
    if (list && *list && LanguageOf(list) != language)
        ::setenv("LANGUAGE", std::string(language).c_str(), 1);
    return true;
}

std::string CatalogueText(const char* domain, const char* text) {
    // dgettext hands back the given text itself when the domain has no translation; the result is
    // copied into the returned string.
    return ::dgettext(domain, text);
}

}  // namespace corvana
