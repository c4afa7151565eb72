// The desktop program's command line.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::CommandLine;

CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "tilesmith");
    return app::parse_command_line(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, FileHelpVersionAndWhatIsWrong) {
    struct Case {
        std::vector<const char*> args;
        CommandLine::Action action;
        const char* file;
        const char* error;
    };
    const Case cases[] = {
        {{}, CommandLine::Run, "", ""},
        {{"level1.til"}, CommandLine::Run, "level1.til", ""},
        {{"/any/path/My Work.TIL"}, CommandLine::Run, "/any/path/My Work.TIL", ""},
        {{"-"}, CommandLine::Run, "-", ""},  // a file named "-", not an option
        {{"--", "--help"}, CommandLine::Run, "--help", ""},
        {{"--", "-x.til"}, CommandLine::Run, "-x.til", ""},
        {{"--help"}, CommandLine::Help, "", ""},
        {{"a.til", "--help"}, CommandLine::Help, "", ""},
        {{"--version"}, CommandLine::Version, "", ""},
        {{"--version", "--help"}, CommandLine::Version, "", ""},
        {{"-h"}, CommandLine::Wrong, "", "unknown option '-h'"},
        {{"--helpx"}, CommandLine::Wrong, "", "unknown option '--helpx'"},
        {{"--help", "--bogus"}, CommandLine::Wrong, "", "unknown option '--bogus'"},
        {{"a.til", "b.til"}, CommandLine::Wrong, "", "only one FILE may be given; 'b.til' is a second"},
        {{"--", "a.til", "--"}, CommandLine::Wrong, "", "only one FILE may be given; '--' is a second"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        SCOPED_TRACE(shown);
        const CommandLine line = parse(c.args);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.error, c.error);
    }
}

TEST(CommandLine, TheHelpBeginsWithTheUsageAndTellsTheRecoveryFolder) {
    const std::string help = app::help_text();
    EXPECT_EQ(help.rfind(app::usage_text(), 0), 0u);
    EXPECT_NE(help.find("$XDG_STATE_HOME/tilesmith/recovery/"), std::string::npos);
    EXPECT_EQ(app::version_text(), "tilesmith " TILESMITH_VERSION_EXPECTED "\n");
    for (size_t at = 0, end; at < help.size(); at = end + 1) {
        end = help.find('\n', at);
        EXPECT_LE(end - at, 80u) << help.substr(at, end - at);  // a terminal's width
    }
}

}  // namespace
