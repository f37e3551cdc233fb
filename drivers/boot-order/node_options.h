// The changes that category nodes make to Boot#### variables.
#pragma once

#include "lib/boot-manager/load_option.h"
#include "qv/boot_devices.h"

namespace qv::boot_order {

// Makes the inactive option that holds the node's place, at the end of BootOrder.
Result<OptionNumber> AddNodeOption(const BootCategoryNode& node, OptionKind kind);

// Writes that option over whatever has the number now.
Status WriteNodeOption(const BootCategoryNode& node, OptionKind kind, OptionNumber number);

// Moves the option of a device that is present under the node's number, and so into the node's
// place. The node option that it replaces is backed up for when the device goes again, and the
// number that the option leaves goes with its backup. Whenever this fails or is cut short, the
// option is still listed under one of the two numbers.
Status AdoptOptionForNode(OptionNumber node_number, LoadOptionRecord option,
                          const BootCategoryNode& node);

// Gives the node an option that holds its place already, under its own number and in the state
// that it is in.
Status AdoptOptionInPlace(LoadOptionRecord option, const BootCategoryNode& node);

// Gives the node a loader that has taken over the node's device, as when an OS has deleted the
// device's option, under the node's number or its own. Its backup, the device's option that it
// displaced, is the node's too.
Status AdoptLoaderForNode(OptionNumber node_number, LoadOptionRecord loader,
                          const BootCategoryNode& node);

// Gives the option to a node that has its device already. It stays listed, but inactive.
Status MakeSpareOption(LoadOptionRecord option, const BootCategoryNode& node);

// Writes the option only when that changes its flag.
Status SetOptionDisabled(LoadOptionRecord& option, bool disabled);

}  // namespace qv::boot_order
