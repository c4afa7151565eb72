// Texts in the user's language. Every text a screen shows is written in the
// source as its Korean original inside TR, the one keyword xgettext extracts
// into po/tilesmith.pot:
//
//     gfx::draw_text(544, 354, TR("메뉴"), WHITE, 0, frame);
//
// TR gives a Text: the original's Johab bytes, converted at compile time,
// until a catalogue is put in use at start-up; then the translation's. The
// language is resolved once for all texts, so a draw reads one pointer, as
// it read the literal's address before.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/johab.h"

namespace gfx {

struct TextSlot {
    const char* msgid;     // the original in UTF-8, as written in the source
    const char* original;  // its Johab bytes
    const char* shown;     // what draws: the original or its translation
    TextSlot* next;        // every slot the program holds, in one list
};

// A text as the screens use it: it turns into the bytes to draw.
struct Text {
    TextSlot* slot;
    constexpr operator const char*() const { return slot->shown; }
    const char* msgid() const { return slot->msgid; }
    const char* original() const { return slot->original; }
};

namespace text_detail {

// Puts a slot in the list of all texts; run before main for every TR the
// program holds.
bool list_slot(TextSlot& slot);

template <johab_detail::Utf8Text S>
struct Entry {
    static inline TextSlot slot{S.bytes, johab_detail::johab_text<S>.bytes,
                                johab_detail::johab_text<S>.bytes, nullptr};
    static inline const bool listed = list_slot(slot);
};

template <johab_detail::Utf8Text S>
constexpr Text text() {
    (void)&Entry<S>::listed;
    return Text{&Entry<S>::slot};
}

}  // namespace text_detail

#define TR(utf8) (::gfx::text_detail::text<utf8>())

// Every text the program holds (each distinct original once).
std::vector<TextSlot*> all_texts();

// A catalogue: translations by msgid, in UTF-8, as a .mo file holds them.
// The entries are views into `bytes`, the file as read: a catalogue takes
// the file's size and 32 bytes an entry, however its entries share their
// strings. It is not copied (the views would point into the copy's source).
struct Catalogue {
    std::string bytes;
    std::vector<std::pair<std::string_view, std::string_view>> entries;
    Catalogue() = default;
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;
};

// The largest catalogue read: a hundred texts take a few kilobytes.
inline constexpr size_t CATALOGUE_MAX_BYTES = 1 << 20;
// The longest translation shown: one line of the screen, 640 pixels of
// 8-pixel bytes.
inline constexpr size_t TRANSLATION_MAX_BYTES = 80;

// Reads the bytes of a GNU .mo file (either byte order), taking them over.
// False, with the reason, for anything that is not a whole, well-formed
// catalogue, or that is larger than CATALOGUE_MAX_BYTES.
bool read_mo(std::string bytes, Catalogue& out, std::string& why);

// The Johab bytes of a UTF-8 text, or false for a character the fonts
// cannot draw (anything but printable ASCII and the modern syllables).
bool drawable_johab(std::string_view utf8, std::string& johab);

// What use_catalogue left out: the msgids of the program's texts whose
// translation the fonts cannot draw, and of those longer than a screen line
// (TRANSLATION_MAX_BYTES once drawn).
struct Refused {
    std::vector<std::string> undrawable, too_long;
};

// Every text shows its translation from the catalogue where it has one
// that the fonts can draw and a line can hold, else its original.
Refused use_catalogue(const Catalogue& catalogue);
// True while a catalogue gives at least one text its translation.
bool interface_translated();
// Back to the originals everywhere.
void use_originals();
// One text back to its original (a translation that does not fit its box).
void show_original(TextSlot& slot);

// The language the environment asks for, as gettext programs choose it:
// the locale from LC_ALL, else LC_MESSAGES, else LANG; "C", "POSIX" (also
// with a codeset), unset or empty give the original. Otherwise the
// languages of LANGUAGE in turn, then the locale itself: the first whose
// language is Korean gives the original, the first with a catalogue among
// `available` gives that catalogue's name. "" stands for the original.
// Each name is tried whole, without codeset, and as language alone
// (en_GB.UTF-8@x: en_GB@x, en_GB, en).
std::string choose_language(const char* (*env)(const char*), const std::vector<std::string>& available);

}  // namespace gfx
