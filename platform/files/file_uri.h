// Paths as file: URIs, the way the desktop hands files around (the file
// chooser's answers, the list of recent files): every byte of the path kept,
// escaped as GLib escapes it (all but letters, digits and !$&'()*+,-./:=@_~
// percent-encoded, in capitals).
#pragma once

#include <string>

namespace platform {

// file:///home/a/my%20tiles.til for /home/a/my tiles.til. The path must be
// absolute.
std::string file_uri(const std::string& absolute_path);

// The path of a local file: URI ("file:///p" or "file://localhost/p"), its
// escapes decoded byte for byte; "" for any other URI, a malformed escape,
// or an escaped NUL.
std::string path_of_file_uri(const std::string& uri);

// The path made absolute against the current directory, as given otherwise
// (no link is followed, no "." or ".." removed); "" when the current
// directory cannot be read.
std::string absolute_path(const std::string& path);

}  // namespace platform
