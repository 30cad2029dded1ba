#include "app/main/main_window_access.h"

#include "data/agency.h"
#include "data/company.h"
#include "data/customer.h"
#include "data/invoices.h"
#include "data/ksr.h"
#include "data/mail_log.h"
#include "data/newspaper.h"
#include "data/order.h"
#include "data/rli.h"
#include "data/seller.h"

// Out of line, where the records the state owns are complete.
MainWindowAccess::MainWindowAccess() = default;
MainWindowAccess::~MainWindowAccess() = default;
