#pragma once

#include "console/console.hpp"

// The gravestone that ends every death but the glue fight.
void showTombstone(Console& console);
