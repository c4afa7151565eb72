// The desktop program's command line.
#include "app/program/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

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
        bool file_given = false;
    };
    const Case cases[] = {
        {{}, CommandLine::Run, "", ""},
        {{""}, CommandLine::Run, "", "", true},  // an empty FILE is told, not taken for none
        {{"--", ""}, CommandLine::Run, "", "", true},
        {{"", "--help"}, CommandLine::Help, "", ""},
        {{"level1.til"}, CommandLine::Run, "level1.til", "", true},
        {{"/any/path/My Work.TIL"}, CommandLine::Run, "/any/path/My Work.TIL", "", true},
        {{"-"}, CommandLine::Run, "-", "", true},  // a file named "-", not an option
        {{"--", "--help"}, CommandLine::Run, "--help", "", true},
        {{"--", "-x.til"}, CommandLine::Run, "-x.til", "", true},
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
        EXPECT_EQ(line.file_given, c.file_given);
    }
}

// The help or the version written where it cannot go: the write error on
// stderr and status 1, as coreutils do; written whole, status 0.
TEST(CommandLine, AFailedWriteOfTheHelpIsToldAndFails) {
    struct Case {
        const char* what;
        std::FILE* (*open)();
        int status;
        const char* told;
    };
    const Case cases[] = {
        {"a full disk", [] { return std::fopen("/dev/full", "w"); }, 1, "tilesmith: write error: No space left on device\n"},
        {"a closed descriptor",
         [] {
             int fds[2];
             if (pipe(fds) != 0) return static_cast<std::FILE*>(nullptr);
             std::FILE* f = fdopen(fds[1], "w");
             close(fds[0]);
             close(fds[1]);  // the stream's descriptor is gone
             return f;
         },
         1, "tilesmith: write error: Bad file descriptor\n"},
        {"/dev/null", [] { return std::fopen("/dev/null", "w"); }, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::FILE* out = c.open();
        ASSERT_NE(out, nullptr);
        testing::internal::CaptureStderr();
        const int status = app::print_text(out, app::help_text());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.told);
        EXPECT_EQ(status, c.status);
        std::fclose(out);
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
