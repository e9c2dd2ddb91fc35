/*
 * Builds the plain work order: a count of 2 gives tasks 0, 1 and group starts 0, 1, 2.
 */
#include "cli/ordered_pool.h"

namespace dravlin::cli {

WorkOrder WorkOrder::InPlanOrder(size_t count) {
    WorkOrder order;
    order.tasks.resize(count);
    order.groupStarts.resize(count + 1);
    for (size_t i = 0; i < count; ++i) order.tasks[i] = order.groupStarts[i] = i;
    order.groupStarts[count] = count;
    return order;
}

}  // namespace dravlin::cli
