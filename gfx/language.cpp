#include "gfx/language.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <deque>
#include <unordered_map>

namespace gfx {

namespace {

// Constant-initialized, so that it stands before any slot is listed.
TextSlot* first_slot = nullptr;

// The translations in use; slots point into it.
std::deque<std::string> translations;

uint32_t word(const std::string& b, size_t at, bool swapped) {
    const auto u = [&](size_t k) { return static_cast<uint32_t>(static_cast<uint8_t>(b[at + k])); };
    return swapped ? (u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3)
                   : u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}

// The string at entry i of the table at `table`: length and offset, and a
// zero byte after it, all inside the file. A view into the file's bytes,
// never a copy: entries may all name one long string.
bool string_at(const std::string& b, uint32_t table, uint32_t i, bool swapped, std::string_view& out) {
    const uint64_t at = uint64_t{table} + uint64_t{i} * 8;
    if (at + 8 > b.size()) return false;
    const uint32_t length = word(b, at, swapped), offset = word(b, at + 4, swapped);
    if (uint64_t{offset} + length + 1 > b.size() || b[offset + length] != 0) return false;
    out = std::string_view(b).substr(offset, length);
    return true;
}

}  // namespace

namespace text_detail {

bool list_slot(TextSlot& slot) {
    slot.next = first_slot;
    first_slot = &slot;
    return true;
}

}  // namespace text_detail

std::vector<TextSlot*> all_texts() {
    std::vector<TextSlot*> slots;
    for (TextSlot* s = first_slot; s; s = s->next) slots.push_back(s);
    return slots;
}

bool read_mo(std::string bytes, Catalogue& out, std::string& why) {
    out.entries.clear();
    out.bytes.clear();
    if (bytes.size() > CATALOGUE_MAX_BYTES) {
        why = "larger than a catalogue can be (" + std::to_string(CATALOGUE_MAX_BYTES / 1024) + " KB)";
        return false;
    }
    if (bytes.size() < 28) {
        why = "too short for a catalogue";
        return false;
    }
    bool swapped;
    if (word(bytes, 0, false) == 0x950412DEu) swapped = false;
    else if (word(bytes, 0, true) == 0x950412DEu) swapped = true;
    else {
        why = "not a .mo catalogue (wrong magic number)";
        return false;
    }
    if ((word(bytes, 4, swapped) >> 16) > 1) {
        why = "a .mo revision this program does not know";
        return false;
    }
    const uint32_t count = word(bytes, 8, swapped);
    const uint32_t originals = word(bytes, 12, swapped), translated = word(bytes, 16, swapped);
    if (uint64_t{count} * 8 > bytes.size()) {
        why = "damaged: more entries than the file holds";
        return false;
    }
    // The views point into the catalogue's own copy of the bytes.
    out.bytes = std::move(bytes);
    const std::string& b = out.bytes;
    out.entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view id, str;
        if (!string_at(b, originals, i, swapped, id) || !string_at(b, translated, i, swapped, str)) {
            why = "damaged: entry " + std::to_string(i) + " lies outside the file";
            out.entries.clear();
            out.bytes.clear();
            return false;
        }
        // The header (empty msgid) and plural forms are no texts of a screen.
        if (id.empty() || id.find('\0') != std::string_view::npos) continue;
        out.entries.emplace_back(id, str);
    }
    return true;
}

bool drawable_johab(std::string_view utf8, std::string& johab) {
    johab.assign(utf8.size(), 0);
    size_t length = 0;
    if (!johab_detail::to_johab(utf8.data(), utf8.size(), johab.data(), length)) return false;
    johab.resize(length);
    for (size_t i = 0; i < johab.size(); ++i) {
        const auto b = static_cast<uint8_t>(johab[i]);
        if (b >= 0x80) {
            ++i;  // the syllable's second byte
            continue;
        }
        if (b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

Refused use_catalogue(const Catalogue& catalogue) {
    use_originals();
    // Each entry is looked at once, whatever the catalogue's size.
    std::unordered_map<std::string_view, std::pair<TextSlot*, std::string_view>> wanted;
    for (TextSlot* s = first_slot; s; s = s->next) wanted[s->msgid] = {s, {}};
    for (const auto& [id, str] : catalogue.entries)
        if (const auto it = wanted.find(id); it != wanted.end()) it->second.second = str;  // the last one holds
    Refused refused;
    for (TextSlot* s = first_slot; s; s = s->next) {
        const std::string_view str = wanted[s->msgid].second;
        if (str.empty()) continue;
        // A UTF-8 character takes at most 3 bytes for 2 once drawn (a
        // syllable), so a longer translation needs no converting to be
        // found too long.
        if (str.size() > TRANSLATION_MAX_BYTES * 3 / 2) {
            refused.too_long.push_back(s->msgid);
            continue;
        }
        std::string johab;
        if (!drawable_johab(str, johab)) {
            refused.undrawable.push_back(s->msgid);
            continue;
        }
        if (johab.size() > TRANSLATION_MAX_BYTES) {
            refused.too_long.push_back(s->msgid);
            continue;
        }
        translations.push_back(std::move(johab));
        s->shown = translations.back().c_str();
    }
    return refused;
}

bool interface_translated() {
    for (TextSlot* s = first_slot; s; s = s->next)
        if (s->shown != s->original) return true;
    return false;
}

void use_originals() {
    for (TextSlot* s = first_slot; s; s = s->next) s->shown = s->original;
    translations.clear();
}

void show_original(TextSlot& slot) { slot.shown = slot.original; }

namespace {

bool is_c_locale(const std::string& v) {
    return v.empty() || v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0 || v.rfind("POSIX.", 0) == 0;
}

// en_GB.UTF-8@x: en_GB.UTF-8@x, en_GB@x, en_GB, en@x, en.
std::vector<std::string> variants(const std::string& name) {
    std::string base = name, modifier;
    if (const size_t at = base.find('@'); at != std::string::npos) {
        modifier = base.substr(at);
        base.resize(at);
    }
    if (const size_t dot = base.find('.'); dot != std::string::npos) base.resize(dot);
    std::vector<std::string> v{name};
    auto add = [&v](const std::string& s) {
        for (const std::string& e : v)
            if (e == s) return;
        v.push_back(s);
    };
    if (!modifier.empty()) add(base + modifier);
    add(base);
    const std::string language = base.substr(0, base.find('_'));
    if (!modifier.empty()) add(language + modifier);
    add(language);
    return v;
}

}  // namespace

std::string choose_language(const char* (*env)(const char*), const std::vector<std::string>& available) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = env(name);
        if (v && v[0]) {
            locale = v;
            break;
        }
    }
    if (is_c_locale(locale)) return "";
    std::vector<std::string> wanted;
    if (const char* list = env("LANGUAGE")) {
        std::string l = list;
        for (size_t from = 0; from <= l.size();) {
            const size_t colon = std::min(l.find(':', from), l.size());
            if (colon > from) wanted.push_back(l.substr(from, colon - from));
            from = colon + 1;
        }
    }
    wanted.push_back(locale);
    for (const std::string& name : wanted) {
        if (name.rfind("ko", 0) == 0 && (name.size() == 2 || !std::isalpha(static_cast<unsigned char>(name[2]))))
            return "";
        for (const std::string& v : variants(name))
            for (const std::string& a : available)
                if (v == a) return a;
    }
    return "";
}

}  // namespace gfx
