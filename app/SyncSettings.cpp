/*
 * Moves SyncSettings to and from the settings file, with the two flags packed into one
 * two-character value.
 */
#include "app/SyncSettings.h"

namespace corvana {

SyncSettings SyncSettings::Read(const PowerClass& settings) {
    SyncSettings read;
    read.server = settings.ReadSetting(kServerKey);
    read.user = settings.ReadSetting(kUserKey);
    read.book = settings.ReadSetting(kBookKey);
    const std::u16string when = settings.ReadSetting(kWhenKey);
    // A missing or short value reads as off. "1" alone means at start only.
    read.atStart = when.size() > 0 && when[0] == u'1';
    read.atClose = when.size() > 1 && when[1] == u'1';
    return read;
}

void SyncSettings::Write(const PowerClass& settings) const {
    settings.WriteSetting(kServerKey, server);
    settings.WriteSetting(kUserKey, user);
    settings.WriteSetting(kBookKey, book);
    settings.WriteSetting(kWhenKey,
                          std::u16string(atStart ? u"1" : u"0") + (atClose ? u"1" : u"0"));
}

}  // namespace corvana
