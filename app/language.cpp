#include "app/language.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/text_places.h"
#include "gfx/language.h"
#include "platform/files/supplied_files.h"

// "en;de": set by the build from the catalogues in po/.
#ifndef TILESMITH_LANGUAGES
#define TILESMITH_LANGUAGES ""
#endif

namespace app {

const std::vector<std::string>& built_languages() {
    static const std::vector<std::string> languages = [] {
        std::vector<std::string> v;
        std::stringstream list(TILESMITH_LANGUAGES);
        for (std::string l; std::getline(list, l, ';');)
            if (!l.empty()) v.push_back(l);
        return v;
    }();
    return languages;
}

bool known_language(const std::string& language) {
    if (language == "ko") return true;
    for (const std::string& l : built_languages())
        if (l == language) return true;
    return false;
}

namespace {

const char* environment(const char* name) { return std::getenv(name); }

void tell(const std::string& line) {
    std::fprintf(stderr, "%s: %s; the original texts are shown\n", program_invocation_short_name, line.c_str());
}

}  // namespace

void start_language(const std::string& forced) {
    gfx::use_originals();
    const std::string language = forced.empty() ? gfx::choose_language(environment, built_languages()) : forced;
    if (language.empty() || language == "ko") return;

    std::string searched;
    const std::string path = platform::catalogue_file(language, searched);
    if (path.empty()) return tell("no catalogue for '" + language + "' (searched " + searched + ")");
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gfx::Catalogue catalogue;
    std::string why;
    if (!in.good() && !in.eof()) return tell(path + ": cannot be read");
    if (!gfx::read_mo(bytes, catalogue, why)) return tell(path + ": " + why);
    const std::vector<std::string> undrawable = gfx::use_catalogue(catalogue);
    for (const std::string& id : undrawable)
        std::fprintf(stderr, "%s: %s: the translation of \"%s\" has characters the fonts lack; its original is shown\n",
                     program_invocation_short_name, path.c_str(), id.c_str());
    keep_texts_in_boxes();
}

}  // namespace app
