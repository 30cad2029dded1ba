#include "documents/document_text.h"

#include <cstdio>

#include "data/company.h"
#include "data/order.h"
#include "documents/print_frame.h"
#include "xb_text.h"

std::string orderReference(const TOrder& order, const std::string& separator) {
    return std::to_string(order.Order) + separator + order.Color;
}

std::string moneyTrimmed(const Currency& amount) {
    char field[32];
    std::snprintf(field, sizeof field, "%10s", amount.toString(2).c_str());
    return xbTrimBoth(field);
}

std::string cityOfCityState(const std::string& cityState) {
    const auto comma = cityState.find(',');
    return comma == std::string::npos ? std::string() : cityState.substr(0, comma);
}

std::string stateOfCityState(const std::string& cityState) {
    const std::string t = xbTrimBoth(cityState);
    return t.size() <= 2 ? t : t.substr(t.size() - 2);
}

std::string characters(const std::string& text, int first, int last) {
    if (first < 1 || last < first || static_cast<size_t>(first) > text.size()) return {};
    return text.substr(first - 1, last - first + 1);
}

void printBoxes(TPrintFrame& frame, const std::string& text, int boxes, double x0, double step,
                double y, const PrintFont& font) {
    for (int i = 0; i < boxes; ++i)
        frame.PrintTextAt(0, characters(text, i + 1, i + 1), x0 + step * i, y, font);
}

std::string preparedBy(const TCompany& company) {
    return "Prepared by " + xbTrimBoth(company.CName);
}
