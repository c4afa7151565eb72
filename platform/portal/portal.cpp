#include "platform/portal/portal.h"

#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/files/file_uri.h"

namespace platform::portal {

namespace {

constexpr const char* PORTAL = "org.freedesktop.portal.Desktop";
constexpr const char* PORTAL_PATH = "/org/freedesktop/portal/desktop";
constexpr const char* FILE_CHOOSER = "org.freedesktop.portal.FileChooser";
constexpr const char* REQUEST = "org.freedesktop.portal.Request";
constexpr const char* REQUESTS_PATH = "/org/freedesktop/portal/desktop/request/";

// The portal's responses: 0 chosen, 1 cancelled by the user, 2 ended
// otherwise (GTK's backend says so for a chooser closed with Escape or by
// its window's close button: a cancel too, to the user).
constexpr uint32_t RESPONSE_CHOSEN = 0, RESPONSE_CANCELLED = 1, RESPONSE_ENDED = 2;

bool valid_utf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t n = b < 0x80 ? 1 : (b >= 0xC2 && b <= 0xDF) ? 2 : (b >= 0xE0 && b <= 0xEF) ? 3 : (b >= 0xF0 && b <= 0xF4) ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        // No overlong forms, surrogates or code points past U+10FFFF.
        const auto b2 = n > 1 ? static_cast<unsigned char>(s[i + 1]) : 0;
        if ((b == 0xE0 && b2 < 0xA0) || (b == 0xED && b2 > 0x9F) || (b == 0xF0 && b2 < 0x90) || (b == 0xF4 && b2 > 0x8F))
            return false;
        i += n;
    }
    return true;
}

std::string error_text(int r) { return std::strerror(r < 0 ? -r : r); }

// One {sv} entry of the options.
int open_option(sd_bus_message* m, const char* key, const char* type) {
    int r = sd_bus_message_open_container(m, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append(m, "s", key);
    if (r >= 0) r = sd_bus_message_open_container(m, 'v', type);
    return r;
}
int close_option(sd_bus_message* m) {
    int r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_close_container(m);
    return r;
}

// A filter as the portal takes it: (sa(us)), 0 for a pattern, 1 for a type.
int append_filter(sd_bus_message* m, const ChooserFilter& f) {
    int r = sd_bus_message_open_container(m, 'r', "sa(us)");
    if (r >= 0) r = sd_bus_message_append(m, "s", f.name.c_str());
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "(us)");
    for (const std::string& p : f.patterns)
        if (r >= 0) r = sd_bus_message_append(m, "(us)", 0u, p.c_str());
    for (const std::string& t : f.mime_types)
        if (r >= 0) r = sd_bus_message_append(m, "(us)", 1u, t.c_str());
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_close_container(m);
    return r;
}

int append_options(sd_bus_message* m, const ChooserRequest& q, const std::string& token) {
    int r = sd_bus_message_open_container(m, 'a', "{sv}");
    if (r >= 0) r = open_option(m, "handle_token", "s");
    if (r >= 0) r = sd_bus_message_append(m, "s", token.c_str());
    if (r >= 0) r = close_option(m);
    if (r >= 0) r = open_option(m, "modal", "b");
    if (r >= 0) r = sd_bus_message_append(m, "b", 1);
    if (r >= 0) r = close_option(m);
    if (!q.filters.empty()) {
        if (r >= 0) r = open_option(m, "filters", "a(sa(us))");
        if (r >= 0) r = sd_bus_message_open_container(m, 'a', "(sa(us))");
        for (const ChooserFilter& f : q.filters)
            if (r >= 0) r = append_filter(m, f);
        if (r >= 0) r = sd_bus_message_close_container(m);
        if (r >= 0) r = close_option(m);
        if (r >= 0) r = open_option(m, "current_filter", "(sa(us))");
        if (r >= 0) r = append_filter(m, q.filters.front());
        if (r >= 0) r = close_option(m);
    }
    // A folder is bytes with a closing zero: any name the disk holds.
    if (!q.folder.empty()) {
        if (r >= 0) r = open_option(m, "current_folder", "ay");
        if (r >= 0) r = sd_bus_message_append_array(m, 'y', q.folder.c_str(), q.folder.size() + 1);
        if (r >= 0) r = close_option(m);
    }
    // A name is a string: one that is not UTF-8 is left for the user to type.
    if (q.action == ChooserAction::Save && !q.name.empty() && valid_utf8(q.name)) {
        if (r >= 0) r = open_option(m, "current_name", "s");
        if (r >= 0) r = sd_bus_message_append(m, "s", q.name.c_str());
        if (r >= 0) r = close_option(m);
    }
    if (r >= 0) r = sd_bus_message_close_container(m);
    return r;
}

// The first of the "uris" among a Response's results; "" for none.
std::string first_uri(sd_bus_message* m) {
    std::string uri;
    if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return uri;
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char* key = nullptr;
        if (sd_bus_message_read(m, "s", &key) < 0) break;
        if (std::strcmp(key, "uris") == 0 && sd_bus_message_enter_container(m, 'v', "as") > 0) {
            const char* first = nullptr;
            if (sd_bus_message_enter_container(m, 'a', "s") > 0 && sd_bus_message_read(m, "s", &first) > 0 && first)
                uri = first;
            return uri;
        }
        if (sd_bus_message_skip(m, "v") < 0 || sd_bus_message_exit_container(m) < 0) break;
    }
    return uri;
}

}  // namespace

bool means_no_chooser(const std::string& name) {
    static const char* const NONE[] = {
        "org.freedesktop.DBus.Error.ServiceUnknown",  "org.freedesktop.DBus.Error.NameHasNoOwner",
        "org.freedesktop.DBus.Error.UnknownMethod",   "org.freedesktop.DBus.Error.UnknownInterface",
        "org.freedesktop.DBus.Error.UnknownObject",
    };
    for (const char* n : NONE)
        if (name == n) return true;
    // The bus could not start the portal.
    return name.compare(0, 33, "org.freedesktop.DBus.Error.Spawn.") == 0;
}

struct FileChooser::Bus {
    sd_bus* bus = nullptr;
};

struct FileChooser::Request {
    sd_bus_slot* call = nullptr;
    sd_bus_slot* match = nullptr;
    std::string token;
    std::string handle;  // the request's object, once the call answered
    ChooserAnswer answer = ChooserAnswer::Waiting;
    std::string text;

    void answered(ChooserAnswer a, std::string t) {
        if (answer != ChooserAnswer::Waiting) return;
        answer = a;
        text = std::move(t);
    }

    static int on_reply(sd_bus_message* m, void* self, sd_bus_error*) {
        Request& q = *static_cast<Request*>(self);
        if (sd_bus_message_is_method_error(m, nullptr)) {
            const sd_bus_error* e = sd_bus_message_get_error(m);
            const std::string name = e && e->name ? e->name : "";
            const std::string message = e && e->message ? e->message : name;
            if (means_no_chooser(name))
                q.answered(ChooserAnswer::Absent, "the portal answered: " + message);
            else if (name == "org.freedesktop.DBus.Error.NoReply" || name == "org.freedesktop.DBus.Error.Timeout")
                q.answered(ChooserAnswer::Failed, "the portal did not answer");
            else
                q.answered(ChooserAnswer::Failed, "the portal answered: " + message);
            return 0;
        }
        const char* handle = nullptr;
        if (sd_bus_message_read(m, "o", &handle) > 0 && handle) q.handle = handle;
        return 0;
    }

    // Every Response of the portal's requests passes here; only this one's
    // counts: its object is the handle the call gave, or ends in its token
    // (when the signal comes before the call's answer).
    static int on_response(sd_bus_message* m, void* self, sd_bus_error*) {
        Request& q = *static_cast<Request*>(self);
        const char* path = sd_bus_message_get_path(m);
        const std::string p = path ? path : "";
        const std::string tail = "/" + q.token;
        const bool ours = q.handle.empty() ? p.size() > tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0
                                           : p == q.handle;
        if (!ours) return 0;
        uint32_t response = 2;
        if (sd_bus_message_read(m, "u", &response) < 0) {
            q.answered(ChooserAnswer::Failed, "the portal's answer could not be read");
            return 0;
        }
        if (response == RESPONSE_CANCELLED || response == RESPONSE_ENDED) {
            q.answered(ChooserAnswer::Cancelled, "");
        } else if (response != RESPONSE_CHOSEN) {
            q.answered(ChooserAnswer::Failed, "the chooser answered " + std::to_string(response));
        } else {
            const std::string uri = first_uri(m);
            const std::string chosen = path_of_file_uri(uri);
            if (chosen.empty())
                q.answered(ChooserAnswer::Failed, uri.empty() ? "the chooser gave no file" : "not a local file: " + uri);
            else
                q.answered(ChooserAnswer::Chosen, chosen);
        }
        return 0;
    }
};

FileChooser::~FileChooser() {
    end_request();
    if (bus_) sd_bus_close_unref(bus_->bus);
    delete bus_;
}

void FileChooser::end_request() {
    if (!request_) return;
    sd_bus_slot_unref(request_->call);
    sd_bus_slot_unref(request_->match);
    delete request_;
    request_ = nullptr;
}

ChooserAnswer FileChooser::ask(const ChooserRequest& q, const std::string& parent_window, std::string& why) {
    end_request();
    if (bus_ && !sd_bus_is_open(bus_->bus)) {
        sd_bus_unref(bus_->bus);
        delete bus_;
        bus_ = nullptr;
    }
    if (!bus_) {
        sd_bus* bus = nullptr;
        if (const int r = sd_bus_open_user(&bus); r < 0) {
            why = "no session bus: " + error_text(r);
            return ChooserAnswer::Absent;
        }
        bus_ = new Bus{bus};
    }
    static unsigned serial = 0;
    request_ = new Request;
    request_->token = "tilesmith_" + std::to_string(::getpid()) + "_" + std::to_string(++serial);

    const std::string match = std::string("type='signal',sender='") + PORTAL + "',interface='" + REQUEST +
                              "',member='Response',path_namespace='" +
                              std::string(REQUESTS_PATH, std::strlen(REQUESTS_PATH) - 1) + "'";
    sd_bus_message* m = nullptr;
    int r = sd_bus_add_match_async(bus_->bus, &request_->match, match.c_str(), Request::on_response, nullptr, request_);
    if (r >= 0)
        r = sd_bus_message_new_method_call(bus_->bus, &m, PORTAL, PORTAL_PATH, FILE_CHOOSER,
                                           q.action == ChooserAction::Save ? "SaveFile" : "OpenFile");
    if (r >= 0) r = sd_bus_message_append(m, "ss", parent_window.c_str(), q.title.c_str());
    if (r >= 0) r = append_options(m, q, request_->token);
    if (r >= 0) r = sd_bus_call_async(bus_->bus, &request_->call, m, Request::on_reply, request_, CALL_TIMEOUT_US);
    sd_bus_message_unref(m);
    if (r < 0) {
        end_request();
        why = "the request could not be sent: " + error_text(r);
        return ChooserAnswer::Failed;
    }
    return answer(why);
}

ChooserAnswer FileChooser::answer(std::string& text) {
    if (!request_) {
        text = "no request";
        return ChooserAnswer::Failed;
    }
    int r;
    while ((r = sd_bus_process(bus_->bus, nullptr)) > 0 && request_->answer == ChooserAnswer::Waiting) {
    }
    if (r < 0) request_->answered(ChooserAnswer::Failed, "the session bus went away: " + error_text(r));
    const ChooserAnswer a = request_->answer;
    if (a == ChooserAnswer::Waiting) return a;
    text = request_->text;
    end_request();
    return a;
}

void FileChooser::close() {
    if (!request_) return;
    std::string handle = request_->handle;
    const char* unique = nullptr;
    // Before the call's answer the object is known from the token, once the
    // bus has given this connection its name.
    if (handle.empty() && sd_bus_is_ready(bus_->bus) > 0 && sd_bus_get_unique_name(bus_->bus, &unique) >= 0 && unique) {
        std::string sender = unique + 1;  // ":1.42" as "1_42"
        for (char& c : sender)
            if (c == '.') c = '_';
        handle = REQUESTS_PATH + sender + "/" + request_->token;
    }
    if (!handle.empty())
        sd_bus_call_method_async(bus_->bus, nullptr, PORTAL, handle.c_str(), REQUEST, "Close", nullptr, nullptr, "");
    // Sent as far as the socket takes it now; the rest goes with the next
    // request's polls.
    end_request();
}

}  // namespace platform::portal
