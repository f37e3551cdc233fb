// Gives the platform's boot-device categories their boot options.
//
// A node that wants an option of its own gets a node option, which keeps its place in the order
// while the device is absent. When the device is there, its option is adopted under that number.
#pragma once

#include "drivers/boot-order/node_match.h"

namespace qv::boot_order {

// Copies of the nodes that no adopted option stands for, each with the number that holds its
// place, and no two with the same key.
using KeptNodes = PoolVector<BootCategoryNode>;

// One pass over the platform's nodes of a kind. It ends by deleting the platform options that no
// node has claimed. A write that fails is passed over; a lack of memory ends the pass before
// anything is deleted on account of it.
Status KeepCategoryNodes(OptionKind kind, BbsTable bbs_table, KeptNodes& kept_nodes);

}  // namespace qv::boot_order
