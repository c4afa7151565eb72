// The small boxes the commands open over the screen they leave behind: the
// notice and the yes/no question in the lower right, and the prompt boxes in
// the middle that read a file name or the threshold of the colour merge.
// Each runs its own loop and returns when answered; nothing behind the box
// is drawn again.
#pragma once

namespace app {

inline constexpr int FILE_NAME_MAX = 12;

// How the editor tells the user that a file could not be read or written:
// two Johab lines of at most 21 bytes each. Waits for the left button that
// chose the command to come up, then shows the box until either button is
// pressed and released.
void show_notice(const char* line1, const char* line2);

// The yes/no box; true for yes. The pointer is held inside the box while it
// is open.
bool confirm_box(const char* line1, const char* line2);

// The file-name box. name: a buffer of FILE_NAME_MAX + 1 bytes, upper case;
// empty after Esc or an empty Enter.
void prompt_file_name(char* name);

// The threshold box of the colour merge: at most two digits; 0 after Esc or
// an empty Enter.
int prompt_merge_threshold();

// The map's width or height (the map screen's S): the threshold box with its
// own title and four digits; 0 after Esc or an empty Enter.
int prompt_map_side(bool height);

}  // namespace app
