// The entry lists of the ten preset templates, as data.
#pragma once

#include <cstddef>

#include "Templates.h"

struct TemplateList {
    const TemplateEntry* entries;
    std::size_t count;
};

// The list of template `number` (1 to 10), in the order its entries are written.
TemplateList GetTemplateList(int number);
