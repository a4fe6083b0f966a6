/*
 * Turns a list of entry numbers into DELETE and UPDATE statements by following the table as it
 * shrinks: each removal lowers rowCount and asks RenumberAfterRemoval which entry moves into the
 * freed number.
 */
#include "list/EntryRemoval.h"

#include <algorithm>

namespace corvana {

RemovalPlan PlanRemoval(std::vector<int32_t> ids, int32_t rowCount) {
    RemovalPlan plan;
    for (size_t i = 0; i < ids.size(); ++i) {
        const int32_t id = ids[i];
        plan.statements.push_back(u"DELETE FROM Addresses WHERE " + IdEqualsQuoted(id) + u";");
        // An out-of-range number keeps its DELETE, but it gets no step and moves nothing.
        if (id < 1 || id > rowCount)
            continue;
        rowCount -= 1;
        RemovalStep step{i, id, RenumberAfterRemoval(id, rowCount)};
        // For example, removing 2 and then 5 from five entries: entry 5 takes number 2, so the
        // second id becomes 2 and removes that moved entry.
        if (step.moved) {
            plan.statements.push_back(u"UPDATE Addresses SET " + step.moved->SetText() +
                                      u" WHERE " + step.moved->WhereText() + u";");
            // An entry still to be removed may be the one that moved.
            std::replace(ids.begin() + static_cast<std::ptrdiff_t>(i) + 1, ids.end(),
                         step.moved->fromId, step.moved->toId);
        }
        plan.steps.push_back(step);
    }
    plan.rowCountAfter = rowCount;
    return plan;
}

}  // namespace corvana
