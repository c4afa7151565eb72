#include "platform/devices/desktop.h"

#include "platform/devices/devices.h"

namespace platform {

namespace {

// A desktop with nothing: a program that runs without one.
class NoDesktop final : public DesktopDevice {
public:
    ChooserAnswer ask_chooser(const ChooserRequest&, std::string& why) override {
        why = "this program has no desktop";
        return ChooserAnswer::Absent;
    }
    ChooserAnswer chooser_answer(std::string& text) override {
        text = "no request";
        return ChooserAnswer::Failed;
    }
    void close_chooser() override {}
    std::vector<std::string> take_dropped_files() override { return {}; }
    void add_recent_file(const std::string&, const std::string&) override {}
};

NoDesktop nothing;

}  // namespace

DesktopDevice& desktop() {
    DesktopDevice* d = devices().desktop;
    return d ? *d : nothing;
}

}  // namespace platform
