#pragma once
// The words the user reads about a sync: the summary after it and what went wrong.

#include <string>

#include "list/CardSync.h"
#include "services/CTranslation.h"

namespace corvana::sync_text {

inline constexpr int32_t kMenuEntry = 1160;
inline constexpr int32_t kGroup = 1161;
inline constexpr int32_t kServerLabel = 1162;
inline constexpr int32_t kUserLabel = 1163;
inline constexpr int32_t kPasswordLabel = 1164;
inline constexpr int32_t kBookLabel = 1165;
inline constexpr int32_t kFindBooks = 1166;
inline constexpr int32_t kAtStart = 1167;
inline constexpr int32_t kAtClose = 1168;
inline constexpr int32_t kProgressTitle = 1169;
inline constexpr int32_t kComplete = 1170;
inline constexpr int32_t kCameIn = 1171;
inline constexpr int32_t kWentOut = 1172;
inline constexpr int32_t kRemovedHere = 1173;
inline constexpr int32_t kRemovedThere = 1174;
inline constexpr int32_t kConflicts = 1175;
inline constexpr int32_t kNothingChanged = 1176;
inline constexpr int32_t kUnreachable = 1177;
inline constexpr int32_t kUnauthorized = 1178;
inline constexpr int32_t kServerError = 1179;
inline constexpr int32_t kCancelled = 1180;
inline constexpr int32_t kLocalFailure = 1181;
inline constexpr int32_t kNothingLost = 1182;
inline constexpr int32_t kDetails = 1183;
inline constexpr int32_t kConflictNote = 1184;
inline constexpr int32_t kNotConfigured = 1185;
inline constexpr int32_t kPasswordPrompt = 1186;
inline constexpr int32_t kLookingForBooks = 1187;
inline constexpr int32_t kNoBookFound = 1188;
inline constexpr int32_t kNoKeyring = 1189;
inline constexpr int32_t kPasswordKept = 1190;
inline constexpr int32_t kPasswordNotKept = 1191;

// Why a request to the server failed, in plain words, with the transport's or server's own
// words as details.
std::u16string ServerFailure(const CTranslation& translation, const ServerResult& result);

// The whole message after a sync: what travelled which way, or what stopped it and that nothing
// was lost.
std::u16string Summary(const CTranslation& translation, const SyncReport& report);

}  // namespace corvana::sync_text
