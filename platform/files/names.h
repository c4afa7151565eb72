// Names as a Linux disk holds them. The editor's file-name box turns every
// name to capitals, as the original's case-insensitive disk did, so a file
// that another program saved as work.til or Level1.PCX could never be typed.
// When nothing has the name as typed, the one entry of its folder whose
// name matches it without regard to case (ASCII letters only) stands for
// it. Only the last part of the name is matched; the folders on its way are
// taken as typed.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class NameFound {
    AsTyped,  // something has the name as typed (or its folder cannot be read)
    Matched,  // nothing has it, one entry of the folder matches: path is that entry
    Several,  // nothing has it and more than one entry matches: use none
    Missing,  // nothing has it or matches it: path is the name as typed
};

struct FoundName {
    NameFound found;
    std::string path;
};

// What a load, a picture or a save should open for the name typed. A save
// writes a Missing name as typed (a new file, in capitals).
FoundName find_name(const std::string& typed);

// The entries that equal name without regard to ASCII case, in their order.
std::vector<std::string> names_matching(const std::string& name, const std::vector<std::string>& entries);

}  // namespace platform
