#pragma once

// The main window lives with the start-up in app/main.
#include "app/main/frm_main.h"
