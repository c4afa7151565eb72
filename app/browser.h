// The tile browser: all 1000 places of the bank at true size.
#pragma once

namespace app {

void browse_tiles();

}  // namespace app
