#pragma once

// What happens to the dragged node once its floating copy has flown back. Any other value leaves
// the node as it is.
enum DROP_NODE_VISIBLE : int {
    DROP_NODE_SHOW = 0,  // shown again, with its shadows
    DROP_NODE_HIDE = 1,  // hidden
    DROP_NODE_KEEP = 2,  // left unchanged
};
