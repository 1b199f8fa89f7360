#pragma once
// Giving memory the process freed back to the system.

namespace Vantor {

// Returns the free pages of the allocator's heaps to the system. After a level change the
// left level's storage (its entities, the images only it used, the driver's copies of them)
// is free but, scattered between live blocks, would otherwise stay resident for the rest of
// the run. Costs a walk over the heaps: call it at such a change, not every frame.
void ReturnFreedMemory();

}  // namespace Vantor
