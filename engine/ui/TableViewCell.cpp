/*
 * Makes a bare cell that has no row until one is set.
 */
#include "engine/ui/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    return createWithInit<TableViewCell>();
}

}  // namespace engine
