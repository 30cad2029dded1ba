#pragma once

// The index layer as a whole: what it sees of its table, keys, nodes, tags, the bottom-up
// level builder and index files.
#include "xb_indx_file.h"
#include "xb_indx_key.h"
#include "xb_indx_levels.h"
#include "xb_indx_node.h"
#include "xb_indx_table.h"
#include "xb_indx_tag.h"
