/*
 * Builds the sync texts the user reads out of translated message ids: a failure text with optional
 * details, and a summary that joins a headline, a nothing-lost paragraph and per-direction counts.
 * Paragraphs are separated by a blank line and count lines by single newlines.
 */
#include "app/SyncMessages.h"

#include "platform/Text.h"
#include "services/Messages.h"

namespace corvana::sync_text {
namespace {

constexpr std::u16string_view kParagraph = u"\n\n";

// Unreachable, Unauthorized and Cancelled have texts of their own, and every other outcome shares
// the general server error text.
int32_t FailureText(ServerOutcome outcome) {
    switch (outcome) {
        case ServerOutcome::Unreachable:
            return kUnreachable;
        case ServerOutcome::Unauthorized:
            return kUnauthorized;
        case ServerOutcome::Cancelled:
            return kCancelled;
        default:
            return kServerError;
    }
}

// Only non-zero counts get a line. If every count is zero the text is empty, and Summary reads
// that as nothing changed. For example, cameIn 2 and conflicts 1 give two lines, in the fixed
// order of the table.
std::u16string Counts(const CTranslation& translation, const SyncReport& report) {
    const std::pair<int32_t, int> lines[] = {{kCameIn, report.cameIn},
                                             {kWentOut, report.wentOut},
                                             {kRemovedHere, report.removedHere},
                                             {kRemovedThere, report.removedThere},
                                             {kConflicts, report.conflicts}};
    std::u16string text;
    for (const auto& [id, count] : lines) {
        if (count == 0)
            continue;
        if (!text.empty())
            text += u"\n";
        text += TextWithNumber(translation, id, count);
    }
    return text;
}

}  // namespace

std::u16string ServerFailure(const CTranslation& translation, const ServerResult& result) {
    std::u16string text = translation.GetText(FailureText(result.outcome));
    // A cancelled request gets no details even when the result carries some.
    if (!result.detail.empty() && result.outcome != ServerOutcome::Cancelled) {
        text += std::u16string(kParagraph) + translation.GetText(kDetails) + u" " +
                FromUtf8(result.detail);
    }
    return text;
}

std::u16string Summary(const CTranslation& translation, const SyncReport& report) {
    const std::u16string counts = Counts(translation, report);
    std::u16string text;
    // Done returns early. So only a sync that stopped gets the nothing-lost paragraph, followed by
    // whatever partial counts it reached.
    switch (report.result) {
        case SyncReport::Result::Done:
            text = translation.GetText(kComplete) + std::u16string(kParagraph) +
                   (counts.empty() ? translation.GetText(kNothingChanged) : counts);
            return text;
        case SyncReport::Result::Cancelled:
            text = translation.GetText(kCancelled);
            break;
        case SyncReport::Result::ServerFailed:
            text = ServerFailure(translation, report.server);
            break;
        case SyncReport::Result::LocalFailed:
            text = translation.GetText(kLocalFailure) + std::u16string(kParagraph) +
                   translation.GetText(kDetails) + u" " + FromUtf8(report.localError);
            break;
    }
    text += std::u16string(kParagraph) + translation.GetText(kNothingLost);
    if (!counts.empty())
        text += std::u16string(kParagraph) + counts;
    return text;
}

}  // namespace corvana::sync_text
