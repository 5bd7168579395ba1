#pragma once

#include <vector>

namespace moxly {

// A stored holder of one list.
template <class T>
struct ZList {
    std::vector<T> DataList;
};

}  // namespace moxly
