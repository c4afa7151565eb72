#include "app/commands/colour_commands.h"

#include "app/screens/dialogs.h"
#include "colour/reduce.h"
#include "state/state.h"

namespace app {

using namespace state;

// Esc and an empty Enter give 0: only identical colours merge.
void optimise_colours() { colour::remap_bank_colours(work, prompt_merge_threshold()); }

void shadow_tile() { colour::shadow_tile(work, current_tile); }

}  // namespace app
