#pragma once

#include <memory>
#include <vector>

#include "engine/base/Value.h"

namespace Fenwaro::Data::Server {

// Appends the record `make` builds from each element of a server array, taken as a map (another kind
// reads as an empty one); an element it builds nothing from is skipped, so no empty entry is stored.
template <class T, class Make>
void appendRecords(std::vector<std::unique_ptr<T>>& list, const engine::ValueVector& elements, Make make) {
    list.reserve(list.size() + elements.size());
    for (const engine::Value& element : elements)
        if (std::unique_ptr<T> record = make(element.asValueMap())) list.push_back(std::move(record));
}

// The plain builder of records constructed from a map.
template <class T>
std::unique_ptr<T> constructRecord(const engine::ValueMap& map) {
    return std::make_unique<T>(map);
}

}  // namespace Fenwaro::Data::Server
