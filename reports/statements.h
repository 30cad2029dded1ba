#pragma once

#include <string>
#include <vector>

struct DocumentContext;

// The billing terms a customer's BLOCKSTR stands for (its first character).
std::string termsText(const std::string& blockStr);

// The statement of one customer: its open ledger rows with the total due (also a total of 0 or
// below), pages numbered from 1. A code CUSTOMER.DBF lacks prints as "<code>: Code Not Found".
// A customer without open rows prints nothing and says so.
void PrintSingleStatement(DocumentContext& c, const std::string& code);

// The statements of every customer with open rows, each from a new page numbered from 1. A
// statement whose total is above 0 ends with "Total Due" and the message lines; one of 0 or
// below ends with its last row. No open row at all prints nothing and says so.
void PrintStatement(DocumentContext& c, const std::vector<std::string>& message);
