// The pieces the trading documents are built of: the half-page dot-matrix form (208 x 140 mm),
// the lines with their column header repeated on every page, the head with the shop's name, the
// title and the ticket's facts, and the header values every document prints the same way.
#pragma once
#include "tickets/ticketdocuments.h"
#include "ui/report/report.h"

#include <initializer_list>
#include <utility>

namespace documents {

// The form's pieces are the ticket kit's.
constexpr double L = ticketdocs::Line;
using ticketdocs::addFacts;
using ticketdocs::addHead;
using ticketdocs::addLines;
using ticketdocs::Column;
using ticketdocs::setUpPage;

// The facts of a head as the invoices print them, each after ": ".
extern const char *const DateValue;
extern const char *const NumberValue;
extern const char *const SalesValue;
extern const char *const OperatorValue;

// A header amount in the pattern "#0,.# ".
QString amount(const char *column);

} // namespace documents
