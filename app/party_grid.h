#pragma once

#include <vector>

#include "platform/ui/dataset_model.h"

// The columns of the party grids of the Orders and Review tabs (RPI.DBF rows); RECNO and ORDER
// are there for the program and hidden.
const std::vector<GridColumn>& partyGridColumns();
