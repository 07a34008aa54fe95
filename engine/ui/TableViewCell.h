#pragma once

#include "engine/scene/Node.h"

namespace engine {

// One row of a TableView: a plain node the data source fills, placed by the table with its bottom-left
// corner at the row's origin. A cell scrolled out of sight is taken out of the table and kept for
// reuse; its index is then kInvalidIndex until the data source hands it out again.
class TableViewCell : public Node {
public:
    static constexpr long kInvalidIndex = -1;

    static TableViewCell* create();

    long getIdx() const { return mIdx; }
    void setIdx(long idx) { mIdx = idx; }
    // Called when the cell leaves the table for the reuse queue.
    virtual void reset() { mIdx = kInvalidIndex; }

    TableViewCell() = default;

private:
    long mIdx = kInvalidIndex;
};

}  // namespace engine
