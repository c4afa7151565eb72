#include "app/language/language.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/language/text_places.h"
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
        const std::string list = TILESMITH_LANGUAGES;
        for (size_t from = 0; from < list.size();) {
            const size_t end = std::min(list.find(';', from), list.size());
            if (end > from) v.push_back(list.substr(from, end - from));
            from = end + 1;
        }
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

// A catalogue is small: a few kilobytes.
bool read_whole(const std::string& path, std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

void start_language(const std::string& forced) {
    gfx::use_originals();
    const std::string language = forced.empty() ? gfx::choose_language(environment, built_languages()) : forced;
    if (language.empty() || language == "ko") return;

    std::string searched;
    const std::string path = platform::catalogue_file(language, searched);
    if (path.empty()) return tell("no catalogue for '" + language + "' (searched " + searched + ")");
    std::string bytes;
    if (!read_whole(path, bytes)) return tell(path + ": cannot be read");
    gfx::Catalogue catalogue;
    std::string why;
    if (!gfx::read_mo(bytes, catalogue, why)) return tell(path + ": " + why);
    const std::vector<std::string> undrawable = gfx::use_catalogue(catalogue);
    for (const std::string& id : undrawable)
        std::fprintf(stderr, "%s: %s: the translation of \"%s\" has characters the fonts lack; its original is shown\n",
                     program_invocation_short_name, path.c_str(), id.c_str());
    keep_texts_in_boxes();
}

}  // namespace app
