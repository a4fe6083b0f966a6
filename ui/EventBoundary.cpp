/*
 * Counts nested deliveries in one static counter. DeliverEvent checks whether the count is zero
 * before stepping in, so only the outermost delivery catches a FileError and shows it through the
 * host; nested ones pass it on. OutermostEventLevel saves the count, sets it to zero, and restores
 * it when destroyed.
 */
#include "ui/EventBoundary.h"

#include "platform/FileError.h"
#include "ui/Host.h"

namespace corvana::ui {
namespace {

// How many deliveries are running inside one another on the current level.
int& DeliveryDepth() {
    static int depth = 0;
    return depth;
}

class DepthStep {
public:
    DepthStep() { ++DeliveryDepth(); }
    ~DepthStep() { --DeliveryDepth(); }
    DepthStep(const DepthStep&) = delete;
    DepthStep& operator=(const DepthStep&) = delete;
};

}  // namespace

void DeliverEvent(const std::function<void()>& event) {
    const bool outermost = DeliveryDepth() == 0;
    try {
        // Destroyed on leaving the try block, so the count is back down before the catch runs.
        // Exceptions other than FileError pass through at every level.
        const DepthStep step;
        event();
    } catch (const FileError& error) {
        if (!outermost)
            throw;
        CurrentHost().ShowFileError(error);
    }
}

OutermostEventLevel::OutermostEventLevel() : m_enclosingDepth(DeliveryDepth()) {
    DeliveryDepth() = 0;
}

OutermostEventLevel::~OutermostEventLevel() {
    DeliveryDepth() = m_enclosingDepth;
}

}  // namespace corvana::ui
