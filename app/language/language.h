// The interface's language, chosen once at start-up: --lang, else the
// environment as gettext programs read it (gfx/language.h). The original
// Korean needs no catalogue; any other language shows its catalogue's
// translations, or the originals (with one line on stderr) when its
// catalogue is missing or damaged.
#pragma once

#include <string>
#include <vector>

namespace app {

// The languages whose catalogues the build makes, one for each po/*.po.
const std::vector<std::string>& built_languages();

// True for a value --lang accepts: "ko" or a built language.
bool known_language(const std::string& language);

// Chooses the language and puts its catalogue in use, before any screen is
// drawn. forced: the value of --lang, or "" to read the environment.
void start_language(const std::string& forced);

}  // namespace app
