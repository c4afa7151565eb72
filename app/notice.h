// A short notice in the style of the yes/no box, closed by a click: how the
// editor tells the user that a file could not be read or written.
#pragma once

namespace app {

// Two Johab lines of at most 21 bytes each. Waits for the left button that
// chose the command to come up, then shows the box until either button is
// pressed and released.
void show_notice(const char* line1, const char* line2);

}  // namespace app
