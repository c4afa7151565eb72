// The RGB editor: retyping the components of the left or right colour.
#pragma once

namespace app {

void edit_rgb(int which);  // 0: left_colour, 1: right_colour

}  // namespace app
