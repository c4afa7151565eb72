// The check of the catalogues against the program's own texts and boxes:
//
//   catalogue_check EFONT.FNT TEMPLATE.mo LANGUAGE=CATALOGUE.mo...
//
// TEMPLATE.mo holds every msgid of po/tilesmith.pot (msgen, msgfmt); each
// CATALOGUE.mo is a po/<language>.po as msgfmt makes it, which leaves out
// fuzzy and untranslated entries. Every text the program holds must be in
// the template and translated in every catalogue, with characters the fonts
// draw, and must lie inside the inner edges of its box where it is drawn,
// a translation with a blank pixel of the box round its own.
// Each fault is one line on stdout naming the msgid and the box; the status
// is 1 when there is any.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/language/text_places.h"
#include "gfx/language.h"
#include "gfx/text.h"

namespace {

std::string read_all(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool read_catalogue(const char* path, gfx::Catalogue& c, std::vector<std::string>& faults) {
    std::string why;
    if (gfx::read_mo(read_all(path), c, why)) return true;
    faults.push_back(std::string(path) + ": " + why);
    return false;
}

bool blank_glyph(unsigned char c) {
    for (int row = 0; row < 16; ++row)
        if (gfx::latin_font[c * 16 + row]) return false;
    return true;
}

void check_language(const std::string& language, const gfx::Catalogue& c, std::vector<std::string>& faults) {
    std::set<std::string, std::less<>> translated;
    for (const auto& [id, str] : c.entries)
        if (!str.empty()) translated.insert(std::string(id));
    const gfx::Refused refused = gfx::use_catalogue(c);
    for (const std::string& id : refused.undrawable)
        faults.push_back(language + ": msgid \"" + id + "\": its translation has characters the fonts lack");
    for (const std::string& id : refused.too_long)
        faults.push_back(language + ": msgid \"" + id + "\": its translation is longer than a line of the screen");
    for (gfx::TextSlot* s : gfx::all_texts()) {
        if (!translated.count(s->msgid)) {
            faults.push_back(language + ": msgid \"" + s->msgid + "\" is not translated (missing, empty or fuzzy)");
            continue;
        }
        for (const char* p = s->shown; *p; ++p) {
            const auto b = static_cast<unsigned char>(*p);
            if (b >= 0x80) {
                if (!p[1]) break;
                ++p;
            } else if (b != ' ' && blank_glyph(b)) {
                faults.push_back(language + ": msgid \"" + s->msgid + "\": the Latin font has no glyph for '" +
                                 std::string(1, static_cast<char>(b)) + "'");
            }
        }
    }
    for (const std::string& f : app::text_place_faults()) faults.push_back(language + ": " + f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: catalogue_check EFONT.FNT TEMPLATE.mo LANGUAGE=CATALOGUE.mo...\n");
        return 2;
    }
    gfx::load_fonts("/nonexistent", argv[1]);
    std::vector<std::string> faults;

    // The originals themselves fit their boxes, and each is in the template.
    for (const std::string& f : app::text_place_faults()) faults.push_back("original: " + f);
    gfx::Catalogue all;
    if (read_catalogue(argv[2], all, faults)) {
        std::set<std::string, std::less<>> ids;
        for (const auto& e : all.entries) ids.insert(std::string(e.first));
        for (gfx::TextSlot* s : gfx::all_texts())
            if (!ids.count(s->msgid))
                faults.push_back(std::string("msgid \"") + s->msgid + "\" is drawn but missing from po/tilesmith.pot");
    }

    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        gfx::Catalogue c;
        if (eq == std::string::npos || !read_catalogue(arg.c_str() + eq + 1, c, faults)) continue;
        check_language(arg.substr(0, eq), c, faults);
        gfx::use_originals();
    }
    for (const std::string& f : faults) std::printf("%s\n", f.c_str());
    std::printf("%zu texts, %d catalogues: %s\n", gfx::all_texts().size(), argc - 3,
                faults.empty() ? "all translated, drawable and inside their boxes" : "FAULTS above");
    return faults.empty() ? 0 : 1;
}
