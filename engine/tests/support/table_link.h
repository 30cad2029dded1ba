#pragma once

class GSO_dBaseFld;

// Gives a table an expression link whose field variables read the table's current record
// (character, number, date and logical fields), unless the table already has a link. Tests
// use it to compile filters and index keys over the table's fields.
void AttachFieldLink(GSO_dBaseFld& table);
