#pragma once

#include "core/network/envelope.h"

#include <QList>

namespace orva::models {

using orva::core::PageMeta;

// One page of items in the service's order, with its paging.
template <class T> struct Paginated {
    QList<T> items;
    PageMeta meta;
};

} // namespace orva::models
