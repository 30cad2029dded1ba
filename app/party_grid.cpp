/*
 * Lists the column fields and the captions the party grids show over them, one shared list built
 * once.
 */
#include "app/party_grid.h"

const std::vector<GridColumn>& partyGridColumns() {
    static const std::vector<GridColumn> columns = {
        {"TYPE", "Ty"},         {"NAME", "Name"},   {"NAME2", "Name2"},
        {"ADDRESS", "Address"}, {"CITY", "City"},   {"STATE", "St"},
        {"ZIP", "Zip"},         {"RECNO", "Recno"}, {"ORDER", "Order"}};
    return columns;
}
